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

// Hands a failed call's HRESULT on to the caller.
#define RETURN_IF_FAILED(call)                                                       \
  do {                                                                               \
    if (const HRESULT call_result = (call); FAILED(call_result)) return call_result; \
  } while (false)

// For the steps of a task that goes on after one of them has failed.
constexpr HRESULT FirstFailure(HRESULT earlier, HRESULT later) {
  return FAILED(earlier) ? earlier : later;
}
