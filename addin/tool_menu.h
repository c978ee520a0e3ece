#pragma once

#include <windows.h>

#include <docobj.h>
#include <exdisp.h>

#include "addin/com_server.h"
#include "addin/resources/morlaven.h"
#include "platform/win32/com_object.h"
#include "platform/win32/dual_interface.h"
#include "platform/win32/object_with_site.h"

// The command in the browser's Tools menu that opens the filter's settings. It reports no failure.
class ToolMenu final
    : public CComObject<CDualInterface<IToolMenu, g_Module>, CObjectWithSite, IOleCommandTarget> {
 public:
  STDMETHODIMP SetSite(IUnknown* site) override;

  STDMETHODIMP QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) override { return S_OK; }
  STDMETHODIMP Exec(const GUID* group, DWORD command, DWORD options, VARIANT* in,
                    VARIANT* out) override;

 private:
  IUnknown* FindInterface(REFIID iid) override {
    return InterfaceAmong<IToolMenu, IDispatch, IObjectWithSite, IOleCommandTarget>(*this, iid);
  }

  ComPtr<IWebBrowser2> browser_;  // Null when the site names none.
};
