#pragma once

#include <windows.h>

#include <ocidl.h>

#include "platform/win32/com_ptr.h"

// Answers GetSite from the site that the derived class's SetSite has kept.
class CObjectWithSite : public IObjectWithSite {
 public:
  STDMETHODIMP GetSite(REFIID iid, void** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    return site_ ? site_->QueryInterface(iid, result) : E_FAIL;
  }

 protected:
  // Releases the site before it.
  void KeepSite(IUnknown& site) { site_ = &site; }

 private:
  ComPtr<IUnknown> site_;
};
