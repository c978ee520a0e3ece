#pragma once

#include <windows.h>

#include <ole2.h>
#include <wrl/client.h>

// Owns one reference to a COM object.
using Microsoft::WRL::ComPtr;

// Null when there is no object, or it lacks the interface.
template <typename Interface>
ComPtr<Interface> QueryAs(IUnknown* object) {
  ComPtr<Interface> result;
  if (!object || FAILED(object->QueryInterface(IID_PPV_ARGS(result.GetAddressOf())))) return {};
  return result;
}
