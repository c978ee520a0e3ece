#pragma once

#include <windows.h>

#include <ole2.h>
#include <servprov.h>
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

// Null when there is no object, or it does not provide the service.
template <typename Interface>
ComPtr<Interface> QueryServiceOf(IUnknown* object, REFGUID service) {
  const ComPtr<IServiceProvider> provider = QueryAs<IServiceProvider>(object);
  ComPtr<Interface> result;
  if (!provider || FAILED(provider->QueryService(service, IID_PPV_ARGS(result.GetAddressOf())))) {
    return {};
  }
  return result;
}

// One object may have many interface pointers, but has only one IUnknown.
inline bool IsSameObject(IUnknown* a, IUnknown* b) {
  return QueryAs<IUnknown>(a).Get() == QueryAs<IUnknown>(b).Get();
}
