#pragma once

#include <windows.h>

#include <new>

// Runs the body of a COM method or an export, so that no exception unwinds into the caller.
template <typename Body>
HRESULT GuardComCall(Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
