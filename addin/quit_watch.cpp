#include "addin/quit_watch.h"

#include <exdispid.h>

#include "platform/win32/com_object.h"

class CQuitWatch::CListener final : public CComObject<DWebBrowserEvents2> {
 public:
  bool HasQuit() const { return has_quit_; }

  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

  STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    if (event == DISPID_ONQUIT) has_quit_ = true;
    return S_OK;
  }

 private:
  IUnknown* FindInterface(REFIID iid) override {
    return InterfaceAmong<IDispatch, DWebBrowserEvents2>(*this, iid);
  }

  bool has_quit_ = false;
};

CQuitWatch::CQuitWatch(IWebBrowser2* browser) : listener_(MakeComObject<CListener>()) {
  const auto source = QueryAs<IConnectionPointContainer>(browser);
  DWORD cookie = 0;
  if (!source ||
      FAILED(source->FindConnectionPoint(__uuidof(DWebBrowserEvents2), events_.GetAddressOf())) ||
      FAILED(events_->Advise(listener_.Get(), &cookie))) {
    return;
  }
  cookie_ = cookie;
}

CQuitWatch::~CQuitWatch() {
  if (cookie_) events_->Unadvise(*cookie_);
}

bool CQuitWatch::HasQuit() const { return listener_->HasQuit(); }
