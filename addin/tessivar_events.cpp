// Tessivar: the browser's events, and the moves that they make a page go through.
//
// The browser loads a page's frames side by side while the top document is still arriving, each
// from its DownloadBegin to its DocumentComplete, and completes the top document last; a server
// may take its time, or never finish. So a page is checked first once every frame that has begun
// has loaded, or when the wait after its beginning has passed, whatever has arrived by then; again
// at that interval while it loads; and a last time once every part of it has completed. A reload
// brings a DownloadBegin and a DownloadComplete alone.

#include <exdispid.h>

#include "addin/filter_state.h"
#include "addin/tessivar.h"
#include "platform/ignore_exceptions.h"

namespace {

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
      if (IDispatch* const browser = BrowserNamedIn(arguments); IsTopBrowser(browser)) {
        OnTopNavigation(UrlNamedIn(arguments));
      } else {
        OnFrameNavigation(browser, UrlNamedIn(arguments));
      }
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
      // What the failed load shows has not arrived yet, so it is checked when it has.
      if (IsTopBrowser(BrowserNamedIn(arguments))) navigation_error_ = true;
      break;
    case DISPID_ONQUIT:
      Disconnect();
      break;
  }
}

// A dead frame must not let the page around it through unchecked.
bool Tessivar::IsTopBrowser(IDispatch* browser) const {
  return !browser || IsSameObject(browser, browser_.Get());
}

// The empty page that is loaded to carry a block page belongs to the blocked one. A page that was
// unblocked is let through while the window stays at it; any other load of the top level, also of
// the same address, is judged anew.
void Tessivar::OnTopNavigation(std::wstring_view url) {
  if (phase_ == PagePhase::kAwaitingBlank && url == kBlankUrl) return;
  pending_block_.reset();
  const bool is_unblocked_load = unblocked_page_ &&
                                 std::exchange(unblocked_page_->is_awaited, false) &&
                                 unblocked_page_->reported_url == url;
  if (!is_unblocked_load) unblocked_page_.reset();
  BeginPage();
}

// A frame that shows a document and goes to another address follows a link; a frame of the page
// that is loading shows none yet, or the address that it goes to.
void Tessivar::OnFrameNavigation(IDispatch* frame, std::wstring_view url) {
  if (!unblocked_page_ || unblocked_page_->has_frame_moved) return;
  const std::optional<std::wstring> shown =
      CBrowserPage(QueryAs<IWebBrowser2>(frame)).GetReportedLocationURL();
  if (shown && !shown->empty() && *shown != url) unblocked_page_->has_frame_moved = true;
}

// A frame's download in the middle of its page's load is part of that page. Once the page has
// completed, a download is a link followed in a frame, or the page loaded again: it is checked
// anew, whole. So is a blocked page that is loaded again, however far it had got; but writing the
// block page is no new load.
void Tessivar::OnDownloadBegin() {
  if (is_writing_block_page_ || phase_ == PagePhase::kAwaitingBlank) return;
  if (phase_ == PagePhase::kBlocked || BrowserPage().AllFramesComplete(Frames::kTopOnly)) {
    BeginPage();
  }
  if (phase_ == PagePhase::kLoading && !g_ShowInterval) HoldPainting();
}

// After a failed load the page that the browser shows is checked too: it may be the server's own.
void Tessivar::OnLoadComplete(bool is_top_document) {
  switch (phase_) {
    case PagePhase::kLoading:
      if (BrowserPage().AllFramesLoaded(Frames::kAll)) Check();
      return;
    case PagePhase::kWatching:
      if (BrowserPage().AllFramesComplete(Frames::kAll)) Check();
      return;
    case PagePhase::kAwaitingBlank:
      if (is_top_document) WritePendingBlock();
      return;
    case PagePhase::kAllowed:
    case PagePhase::kBlocked:
      return;
  }
}

// Whatever has arrived when the wait is over is checked, without the frames that have not loaded.
// A window whose page has not answered yet shows the one before, which must not stay frozen.
void Tessivar::OnPageTimerTick() {
  switch (phase_) {
    case PagePhase::kLoading:
      if (BrowserPage().CanBeRead()) return Check();
      if (painting_ == PaintingHold::kHeld) RestorePainting();
      return;
    case PagePhase::kWatching:
      return Check();
    case PagePhase::kAllowed:
    case PagePhase::kAwaitingBlank:
    case PagePhase::kBlocked:
      return StopPageTimer();
  }
}

// The painting belongs to the window, so a hold outlives the page that began it.
void Tessivar::BeginPage() {
  ++page_serial_;
  phase_ = PagePhase::kLoading;
  if (painting_ == PaintingHold::kOver) painting_ = PaintingHold::kNone;
  StartPageTimer();
}

void Tessivar::HoldPainting() {
  if (painting_ != PaintingHold::kNone) return;
  painting_ = PaintingHold::kHeld;
  BrowserPage().FreezeScreen(Painting::kHold);
}

void Tessivar::RestorePainting() {
  painting_ = PaintingHold::kOver;
  BrowserPage().FreezeScreen(Painting::kRestore);
}

// Events go on arriving while the override dialog is open. They must find the page's phase
// moved on; and when they begin another page, its phase, painting and timer are no longer ours to
// touch.
void Tessivar::Check() {
  const unsigned page = page_serial_;
  const bool is_first = phase_ == PagePhase::kLoading;
  IgnoreExceptions([this] { CheckPage(); });
  if (page != page_serial_) return;
  if (is_first) RestorePainting();
  if (phase_ != PagePhase::kLoading && phase_ != PagePhase::kWatching) return;
  if (BrowserPage().AllFramesComplete(Frames::kAll)) return EndPage(PagePhase::kAllowed);
  phase_ = PagePhase::kWatching;
}

void Tessivar::EndPage(PagePhase phase) {
  phase_ = phase;
  StopPageTimer();
}

// The timer window is made on the thread of the browser's events, which its ticks then come on.
void Tessivar::StartPageTimer() {
  const auto interval_ms = static_cast<UINT>(page_wait_.count());
  if (!page_timer_) {
    page_timer_ = std::make_unique<CCallbackTimerWnd>(interval_ms, this, &Tessivar::OnPageTimer);
  } else {
    page_timer_->Restart(interval_ms);
  }
}

void Tessivar::StopPageTimer() {
  if (page_timer_) page_timer_->Stop();
}

// A tick may open the override dialog, and so come again while that is open.
void Tessivar::OnPageTimer(void* self, CCallbackTimerWnd&) {
  const ComPtr<Tessivar> kept_alive(static_cast<Tessivar*>(self));
  IgnoreExceptions([&] { kept_alive->OnPageTimerTick(); });
}

bool Tessivar::HasNavigationError() const {
  const Tessivar* const peer = FindPeer();
  return navigation_error_ || (peer && peer->navigation_error_);
}
