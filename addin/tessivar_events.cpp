// Tessivar: the browser's events, and the moment at which a document is checked.

#include <exdispid.h>

#include "addin/filter_state.h"
#include "addin/tessivar.h"
#include "platform/ignore_exceptions.h"

namespace {

// The window or frame that an event is about, or null. Arguments arrive last first.
IDispatch* BrowserNamedIn(const DISPPARAMS& arguments) {
  if (arguments.cArgs == 0 || !arguments.rgvarg) return nullptr;
  const VARIANT& first = arguments.rgvarg[arguments.cArgs - 1];
  if (first.vt == (VT_DISPATCH | VT_BYREF) && first.ppdispVal) return *first.ppdispVal;
  return first.vt == VT_DISPATCH ? first.pdispVal : nullptr;
}

}  // namespace

STDMETHODIMP Tessivar::Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*,
                              EXCEPINFO*, UINT*) {
  // Disconnecting, or a window that closes behind a dialog, may drop every other reference.
  const ComPtr<Tessivar> kept_alive(this);
  if (!g_FilteringEnabled) return HandleUnfilteredEvent(event, arguments);
  if (!arguments) return E_INVALIDARG;
  IgnoreExceptions([&] { HandleEvent(event, *arguments); });
  return S_OK;
}

// No page is checked, but the trainer's page fetch must still hear of a page that failed to load:
// it would otherwise learn the browser's error page.
HRESULT Tessivar::HandleUnfilteredEvent(DISPID event, const DISPPARAMS* arguments) {
  switch (event) {
    case DISPID_ONQUIT:
      return Disconnect();
    case DISPID_BEFORENAVIGATE:
    case DISPID_BEFORENAVIGATE2:
      navigation_error_ = false;
      break;
    case DISPID_NAVIGATEERROR:
      if (arguments && IsTopBrowser(BrowserNamedIn(*arguments))) navigation_error_ = true;
      break;
  }
  return S_OK;
}

void Tessivar::HandleEvent(DISPID event, const DISPPARAMS& arguments) {
  switch (event) {
    case DISPID_BEFORENAVIGATE:
    case DISPID_BEFORENAVIGATE2:
      navigation_error_ = false;
      break;
    case DISPID_DOWNLOADBEGIN:
      OnDownloadBegin();
      break;
    case DISPID_DOWNLOADCOMPLETE:
    case DISPID_DOCUMENTCOMPLETE:
      OnLoadComplete();
      break;
    case DISPID_NAVIGATEERROR:
      OnNavigateError(BrowserNamedIn(arguments));
      break;
    case DISPID_ONQUIT:
      Disconnect();
      break;
  }
}

void Tessivar::OnDownloadBegin() {
  block_page_written_ = false;
  page_checked_ = false;
  if (!g_ShowInterval) BrowserPage().FreezeScreen(Painting::kHold);
}

// After a failed load the page that the browser shows is checked too: it may be the server's own.
void Tessivar::OnLoadComplete() {
  if (page_checked_) return;
  if (BrowserPage().AllFramesLoaded(Frames::kAll)) CheckDocumentOnce();
}

// A dead frame must not let the page around it through unchecked.
bool Tessivar::IsTopBrowser(IDispatch* browser) const {
  return !browser || IsSameObject(browser, browser_.Get());
}

// What the failed load shows has not arrived yet, so it is checked when it has.
void Tessivar::OnNavigateError(IDispatch* failed_browser) {
  if (IsTopBrowser(failed_browser)) navigation_error_ = true;
}

// Events go on arriving while the override dialog is open. They must find this document marked;
// and when they begin another, its mark and its painting are no longer ours to touch.
void Tessivar::CheckDocumentOnce() {
  page_checked_ = true;
  IgnoreExceptions([this] { CheckPage(); });
  if (page_checked_) BrowserPage().FreezeScreen(Painting::kRestore);
}

bool Tessivar::HasNavigationError() const {
  const Tessivar* const peer = FindPeer();
  return navigation_error_ || (peer && peer->navigation_error_);
}
