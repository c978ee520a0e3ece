/*
 * Connects a COM event sink to a browser's DWebBrowserEvents2 connection point, and passes each
 * event on to a callback. The connection is made in the constructor, so events can arrive from
 * then on.
 */
#pragma once

#include <windows.h>

#include <exdisp.h>

#include <functional>
#include <utility>

#include "platform/win32/com_object.h"

// Hears the window's events after the add-ins have, and acts on them. The window keeps it for as
// long as it lives.
class CEventHook : public CComObject<IDispatch> {
 public:
  using OnEvent = std::function<void(DISPID event, const DISPPARAMS& arguments)>;

  // The callback is stored before Advise is called, so it is in place for the first event.
  CEventHook(IWebBrowser2* browser, OnEvent on_event) : on_event_(std::move(on_event)) {
    ComPtr<IConnectionPoint> point;
    QueryAs<IConnectionPointContainer>(browser)->FindConnectionPoint(__uuidof(DWebBrowserEvents2),
                                                                     &point);
    DWORD cookie = 0;
    point->Advise(this, &cookie);
  }

  // The source calls Invoke with fixed event ids, so neither type information nor a lookup of
  // names is needed.
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // COM passes the arguments in reverse order, so a callback finds the last one at index 0.
  STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    on_event_(event, *arguments);
    return S_OK;
  }

 private:
  IUnknown* FindInterface(REFIID iid) override { return InterfaceAmong<IDispatch>(*this, iid); }

  OnEvent on_event_;
};
