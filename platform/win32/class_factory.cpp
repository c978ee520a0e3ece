#include "platform/win32/class_factory.h"

#include "platform/win32/com_guard.h"

STDMETHODIMP CClassFactory::QueryInterface(REFIID iid, void** result) {
  if (!result) return E_POINTER;
  *result = InterfaceAmong<IUnknown, IClassFactory>(*this, iid);
  if (!*result) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP CClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  if (outer && iid != __uuidof(IUnknown)) return CLASS_E_NOAGGREGATION;
  return GuardComCall([&] { return create_(outer)->QueryInterface(iid, result); });
}

STDMETHODIMP CClassFactory::LockServer(BOOL lock) {
  lock ? CModuleLock::Take() : CModuleLock::Drop();
  return S_OK;
}
