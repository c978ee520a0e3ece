#include "platform/win32/com_object.h"

STDMETHODIMP CComIdentity::CInnerUnknown::QueryInterface(REFIID iid, void** result) {
  if (!result) return E_POINTER;
  IUnknown* const found = iid == __uuidof(IUnknown) ? this : object_.FindInterface(iid);
  *result = found;
  if (!found) return E_NOINTERFACE;
  found->AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CComIdentity::CInnerUnknown::AddRef() { return ++references_; }

STDMETHODIMP_(ULONG) CComIdentity::CInnerUnknown::Release() {
  const ULONG remaining = --references_;
  if (remaining == 0) {
    const CModuleLock until_freed;
    references_ = 1;  // A reference taken and dropped by the destructor must not delete it again.
    delete &object_;
  }
  return remaining;
}
