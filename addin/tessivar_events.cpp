// Tessivar: the browser's events, and the moments at which a page is checked.
//
// The browser loads a page's frames one by one while the top document is still arriving, each
// from its DownloadBegin to its DocumentComplete, and completes the top document last. So a page
// is checked first once every frame that has begun has loaded, or once a frame has kept it waiting
// for the time limit; then again at intervals, and a last time when the top document completes.

#include <exdispid.h>

#include "addin/filter_state.h"
#include "addin/tessivar.h"
#include "platform/ignore_exceptions.h"

namespace {

// How long a frame that has not loaded holds the first check back, and how often a page whose
// text may still grow is read again.
constexpr UINT kFrameWaitLimitMs = 3000;
constexpr UINT kRecheckIntervalMs = 3000;

constexpr std::wstring_view kBlankUrl = L"about:blank";

// The window or frame that an event is about, or null. Arguments arrive last first.
IDispatch* BrowserNamedIn(const DISPPARAMS& arguments) {
  if (arguments.cArgs == 0 || !arguments.rgvarg) return nullptr;
  const VARIANT& first = arguments.rgvarg[arguments.cArgs - 1];
  if (first.vt == (VT_DISPATCH | VT_BYREF) && first.ppdispVal) return *first.ppdispVal;
  return first.vt == VT_DISPATCH ? first.pdispVal : nullptr;
}

// The address that an event names after its browser, or an empty one.
std::wstring_view UrlNamedIn(const DISPPARAMS& arguments) {
  if (arguments.cArgs < 2 || !arguments.rgvarg) return {};
  const VARIANT* url = &arguments.rgvarg[arguments.cArgs - 2];
  if (url->vt == (VT_VARIANT | VT_BYREF) && url->pvarVal) url = url->pvarVal;
  if (url->vt != VT_BSTR || !url->bstrVal) return {};
  return {url->bstrVal, SysStringLen(url->bstrVal)};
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
      navigation_error_ = false;
      break;
    case DISPID_BEFORENAVIGATE2:
      navigation_error_ = false;
      if (IsTopBrowser(BrowserNamedIn(arguments))) OnTopNavigation(UrlNamedIn(arguments));
      break;
    case DISPID_DOWNLOADBEGIN:
      OnDownloadBegin();
      break;
    case DISPID_DOWNLOADCOMPLETE:
      OnLoadComplete(false);
      break;
    case DISPID_DOCUMENTCOMPLETE:
      OnLoadComplete(IsTopBrowser(BrowserNamedIn(arguments)));
      break;
    case DISPID_NAVIGATEERROR:
      OnNavigateError(BrowserNamedIn(arguments));
      break;
    case DISPID_ONQUIT:
      Disconnect();
      break;
  }
}

// The empty page that is loaded to carry a block page belongs to the blocked one. After Unblock,
// the page that the browser loads again passes with all its loads, until it goes elsewhere.
void Tessivar::OnTopNavigation(std::wstring_view url) {
  if (pending_block_ && url == kBlankUrl) return;
  pending_block_.reset();
  BeginPage();
  is_excused_ = std::exchange(unblock_once_, false);
}

void Tessivar::BeginPage() {
  ++page_serial_;
  page_checked_ = false;
  block_page_written_ = false;
  painting_held_ = false;
  StopWait();
}

// A frame's download in the middle of its page's load is part of that page. Once the page has
// completed, a download is a link followed in a frame, or the page loaded again: it is checked
// anew, whole.
void Tessivar::OnDownloadBegin() {
  if (pending_block_) return;
  if (BrowserPage().AllFramesComplete(Frames::kTopOnly)) BeginPage();
  if (page_checked_ || painting_held_ || g_ShowInterval) return;
  painting_held_ = true;
  BrowserPage().FreezeScreen(Painting::kHold);
}

// After a failed load the page that the browser shows is checked too: it may be the server's own.
void Tessivar::OnLoadComplete(bool ends_page) {
  if (pending_block_) {
    if (ends_page) WritePendingBlock();
  } else if (block_page_written_) {
    return;
  } else if (page_checked_) {
    if (ends_page) CheckAgain();
  } else if (BrowserPage().AllFramesLoaded(Frames::kAll)) {
    CheckDocumentOnce();
  } else if (wait_ != PageWait::kForFrames) {
    StartWait(PageWait::kForFrames, kFrameWaitLimitMs);
  }
}

// A dead frame must not let the page around it through unchecked.
bool Tessivar::IsTopBrowser(IDispatch* browser) const {
  return !browser || IsSameObject(browser, browser_.Get());
}

// What the failed load shows has not arrived yet, so it is checked when it has.
void Tessivar::OnNavigateError(IDispatch* failed_browser) {
  if (IsTopBrowser(failed_browser)) navigation_error_ = true;
}

// Events go on arriving while the override dialog is open. They must find this page marked; and
// when they begin another, its marks, its painting and its timer are no longer ours to touch.
void Tessivar::CheckDocumentOnce() {
  const unsigned page = page_serial_;
  page_checked_ = true;
  StopWait();
  IgnoreExceptions([this] { CheckPage(); });
  if (page != page_serial_) return;
  BrowserPage().FreezeScreen(Painting::kRestore);
  WaitForMoreText();
}

void Tessivar::CheckAgain() {
  if (block_page_written_) return StopWait();
  const unsigned page = page_serial_;
  IgnoreExceptions([this] { CheckPage(); });
  if (page == page_serial_) WaitForMoreText();
}

// Until the top document is complete, more of its text or its frames' may arrive.
void Tessivar::WaitForMoreText() {
  if (block_page_written_ || pending_block_ || BrowserPage().AllFramesComplete(Frames::kTopOnly)) {
    StopWait();
  } else {
    StartWait(PageWait::kForText, kRecheckIntervalMs);
  }
}

// The timer window is made on the thread of the browser's events, which its ticks then come on.
void Tessivar::StartWait(PageWait wait, UINT interval_ms) {
  wait_ = wait;
  if (!page_timer_) {
    page_timer_ = std::make_unique<CCallbackTimerWnd>(interval_ms, this, &Tessivar::OnPageTimer);
  } else {
    page_timer_->Restart(interval_ms);
  }
}

void Tessivar::StopWait() {
  wait_ = PageWait::kNone;
  if (page_timer_) page_timer_->Stop();
}

void Tessivar::OnPageTimer(void* self, CCallbackTimerWnd&) {
  static_cast<Tessivar*>(self)->OnPageTimerTick();
}

// A tick may open the override dialog, and so come again while that is open.
void Tessivar::OnPageTimerTick() {
  const ComPtr<Tessivar> kept_alive(this);
  IgnoreExceptions([this] {
    switch (wait_) {
      case PageWait::kNone:
        return StopWait();
      case PageWait::kForFrames:
        return CheckDocumentOnce();  // The frames that have not loaded are left out.
      case PageWait::kForText:
        return CheckAgain();
    }
  });
}

bool Tessivar::HasNavigationError() const {
  const Tessivar* const peer = FindPeer();
  return navigation_error_ || (peer && peer->navigation_error_);
}
