#pragma once

#include "platform/win32/com_object.h"

// Makes the objects of one COM class. The module owns it; a client's reference locks the module.
class CClassFactory final : public IClassFactory {
 public:
  // Makes an object, inside the aggregate `outer` unless that is null; returns its inner IUnknown.
  using Creator = ComPtr<IUnknown> (*)(IUnknown* outer);

  explicit CClassFactory(Creator create) : create_(create) {}

  STDMETHODIMP QueryInterface(REFIID iid, void** result) override;
  STDMETHODIMP_(ULONG) AddRef() override { return CModuleLock::Take(); }
  STDMETHODIMP_(ULONG) Release() override { return CModuleLock::Drop(); }

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** result) override;
  STDMETHODIMP LockServer(BOOL lock) override;

 private:
  Creator create_;
};
