/*
 * Builds the COM browsers, documents and connection points that a window's clients call, all of
 * them thin views of one shared CWindowState. A property read goes through Answer, and an action
 * of the top browser goes to a function stored in the state, which is empty once the window is
 * gone. Both ask AdmitCall first, which may refuse the call. A document is made when first asked
 * for, and its frame remembers it without owning it until the document is destroyed.
 */
#include "tests/browser/web_browser.h"

#include <olectl.h>

#include "platform/win32/com_values.h"
#include "refusing_bases.h"
#include "tests/browser/document_model.h"
#include "tests/browser/html/encoding.h"

namespace {

class CEventConnectionPoint : public RefusingIConnectionPoint<CWindowObject<IConnectionPoint>> {
 public:
  using RefusingIConnectionPoint::RefusingIConnectionPoint;

  // The events interface is asked for first, and plain IDispatch is the fallback. Cookies are
  // counted up before use, so the first is 1 and not 0, which by COM custom means no connection.
  // Sinks are kept in the window's state, so a cookie is good at any connection point object of
  // that window.
  STDMETHODIMP Advise(IUnknown* object, DWORD* cookie) override {
    ComPtr<IDispatch> sink = QueryAs<DWebBrowserEvents2>(object);
    if (!sink) sink = QueryAs<IDispatch>(object);
    if (!sink) return CONNECT_E_CANNOTCONNECT;
    *cookie = ++State()->last_cookie;
    State()->sinks[*cookie] = sink;
    return S_OK;
  }

  STDMETHODIMP Unadvise(DWORD cookie) override {
    // Extracted, since the sink's last release may come back here.
    return State()->sinks.extract(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
  }

 private:
  IUnknown* FindInterface(REFIID iid) override {
    return InterfaceAmong<IConnectionPoint>(*this, iid);
  }
};

// What a browser shows in place of a document that is not HTML: it has none of the document
// model's interfaces.
class CForeignDocument : public CWindowObject<IDispatch> {
 public:
  CForeignDocument(std::shared_ptr<CWindowState> state, std::shared_ptr<CFrame> frame)
      : CWindowObject(std::move(state)), frame_(std::move(frame)) {}
  ~CForeignDocument() override {
    // By now the frame may remember a newer document, which must not be forgotten along with this
    // one.
    if (frame_->document_object == this) frame_->document_object = nullptr;
  }

  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return E_NOTIMPL;
  }

 private:
  IUnknown* FindInterface(REFIID iid) override {
    // Asking for an interface counts as a call as well, and a refused one finds none.
    if (!State()->AdmitCall()) return nullptr;
    return InterfaceAmong<IDispatch>(*this, iid);
  }

  std::shared_ptr<CFrame> frame_;
};

// The frame's live document, or a new one.
IDispatch* DocumentOf(const std::shared_ptr<CWindowState>& state,
                      const std::shared_ptr<CFrame>& frame) {
  // A caller gets the same object for as long as somebody holds it, with a reference of its own.
  if (IDispatch* const live = frame->document_object) {
    live->AddRef();
    return live;
  }
  // Detach hands the only reference to the caller. The frame's pointer does not count, or the
  // document would never be destroyed and could never clear it.
  IDispatch* const made =
      frame->source.is_html
          ? static_cast<IDispatch*>(MakeDocument(state, frame).Detach())
          : static_cast<IDispatch*>(MakeComObject<CForeignDocument>(state, frame).Detach());
  frame->document_object = made;
  return made;
}

template <typename... Others>
class CBrowser : public RefusingIWebBrowser2<CWindowObject<IWebBrowser2, Others...>> {
 public:
  using CBrowser::RefusingIWebBrowser2::RefusingIWebBrowser2;

  STDMETHODIMP get_LocationURL(BSTR* url) override {
    return this->Answer(url, [&] { return CBstr(FromUtf8(Frame()->url)).Detach(); });
  }

  STDMETHODIMP get_ReadyState(READYSTATE* state) override {
    return this->Answer(state, [&] { return Frame()->ready_state; });
  }

  STDMETHODIMP get_Document(IDispatch** document) override {
    return this->Answer(document, [&] { return DocumentOf(this->State(), Frame()); });
  }

 private:
  virtual std::shared_ptr<CFrame> Frame() const = 0;

  IUnknown* FindInterface(REFIID iid) override {
    return InterfaceAmong<IDispatch, IWebBrowser, IWebBrowserApp, IWebBrowser2, Others...>(*this,
                                                                                           iid);
  }
};

class CFrameBrowser : public CBrowser<> {
 public:
  CFrameBrowser(std::shared_ptr<CWindowState> state, std::shared_ptr<CFrame> frame)
      : CBrowser(std::move(state)), frame_(std::move(frame)) {}

 private:
  std::shared_ptr<CFrame> Frame() const override { return frame_; }

  std::shared_ptr<CFrame> frame_;
};

class CTopBrowser : public CBrowser<IConnectionPointContainer, IServiceProvider> {
 public:
  using CBrowser::CBrowser;

  STDMETHODIMP Navigate(BSTR url, VARIANT* flags, VARIANT*, VARIANT*, VARIANT*) override {
    if (SysStringLen(url) == 0) return E_INVALIDARG;
    // After the window is gone the attempt is only counted, and it does not use up a call of
    // AdmitCall's countdown.
    if (!State()->navigate) {
      ++State()->navigations_after_close;
      return E_FAIL;
    }
    if (!State()->AdmitCall()) return E_FAIL;
    State()->navigate(ToUtf8(url), EntryFor(flags));
    return S_OK;
  }

  STDMETHODIMP Navigate2(VARIANT* url, VARIANT* flags, VARIANT* target, VARIANT* post_data,
                         VARIANT* headers) override {
    // Automation callers may wrap the address in a reference to another VARIANT; one such level is
    // unwrapped.
    if (url && url->vt == (VT_BYREF | VT_VARIANT)) url = url->pvarVal;
    if (!url || url->vt != VT_BSTR) return E_INVALIDARG;
    return Navigate(url->bstrVal, flags, target, post_data, headers);
  }

  // What has not arrived yet never comes, and the ready states stay as they are. Each download
  // that has begun ends at once with its DownloadComplete.
  STDMETHODIMP Stop() override {
    if (!State()->stop || !State()->AdmitCall()) return E_FAIL;
    State()->stop();
    return S_OK;
  }

  // Every level reloads the whole page from the web.
  STDMETHODIMP Refresh() override {
    if (!State()->refresh || !State()->AdmitCall()) return E_FAIL;
    State()->refresh();
    return S_OK;
  }
  STDMETHODIMP Refresh2(VARIANT*) override { return Refresh(); }

  STDMETHODIMP GoBack() override { return Travel(-1); }
  STDMETHODIMP GoForward() override { return Travel(1); }

  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }

  STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override {
    *point = iid == __uuidof(DWebBrowserEvents2) ? NewObject<CEventConnectionPoint>() : nullptr;
    return *point ? S_OK : CONNECT_E_NOCONNECTION;
  }

  STDMETHODIMP QueryService(REFGUID service, REFIID iid, void** result) override {
    *result = nullptr;
    const bool is_offered = service == SID_STopLevelBrowser || service == SID_SWebBrowserApp;
    return is_offered ? QueryInterface(iid, result) : E_NOINTERFACE;
  }

 private:
  // Read anew at each call, so the browser follows the window when another frame becomes the top.
  std::shared_ptr<CFrame> Frame() const override { return State()->top; }

  static HistoryEntry EntryFor(const VARIANT* flags) {
    if (flags && flags->vt == (VT_BYREF | VT_VARIANT)) flags = flags->pvarVal;
    // Flags that are missing or of another type than a 32-bit integer mean a new entry. With a
    // VT_I4 of 3 the bit navNoHistory, which is 2, is set, so the page takes the current entry's
    // place; with 1 it gets a new one.
    const bool has_flags = flags && (flags->vt == VT_I4 || flags->vt == VT_INT);
    return has_flags && (flags->lVal & navNoHistory) ? HistoryEntry::kCurrent : HistoryEntry::kNew;
  }

  HRESULT Travel(int offset) {
    // The function is tested before AdmitCall, so a call after the window is gone leaves the
    // countdown alone. An offset beyond either end of the history also fails.
    if (!State()->travel || !State()->AdmitCall()) return E_FAIL;
    return State()->travel(offset) ? S_OK : E_FAIL;
  }
};

}  // namespace

ComPtr<IWebBrowser2> MakeTopBrowser(std::shared_ptr<CWindowState> state) {
  return MakeComObject<CTopBrowser>(std::move(state));
}

ComPtr<IWebBrowser2> MakeFrameBrowser(std::shared_ptr<CWindowState> state,
                                      std::shared_ptr<CFrame> frame) {
  return MakeComObject<CFrameBrowser>(std::move(state), std::move(frame));
}
