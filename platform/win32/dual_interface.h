#pragma once

#include "platform/win32/com_guard.h"
#include "platform/win32/com_module.h"

// The IDispatch half of a dual interface, answered from the module's type library.
template <typename Interface, const CComModule& kModule>
class CDualInterface : public Interface {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }

  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return GuardComCall([&] { return kModule.GetTypeInfo(__uuidof(Interface), result); });
  }

  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override {
    ComPtr<ITypeInfo> type;
    RETURN_IF_FAILED(GetTypeInfo(0, locale, &type));
    return type->GetIDsOfNames(names, count, ids);
  }

  STDMETHODIMP Invoke(DISPID id, REFIID, LCID locale, WORD flags, DISPPARAMS* arguments,
                      VARIANT* result, EXCEPINFO* exception, UINT* faulty_argument) override {
    ComPtr<ITypeInfo> type;
    RETURN_IF_FAILED(GetTypeInfo(0, locale, &type));
    return type->Invoke(static_cast<Interface*>(this), id, flags, arguments, result, exception,
                        faulty_argument);
  }
};
