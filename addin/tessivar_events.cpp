// Tessivar: the browser's events, and the moves that they make a page go through.
//
// The browser loads a page's frames side by side while the top document is still arriving, each
// from its DownloadBegin to its DocumentComplete, and completes the top document last; a server
// may take its time, or never finish. So a page is checked first once every frame that has begun
// has loaded, or when the wait after its beginning has passed, whatever has arrived by then; again
// at that interval while it loads; and a last time once every part of it has completed. A reload
// brings a DownloadBegin and a DownloadComplete alone, and a new document between them. A page
// that has completed goes on firing download pairs of its own, for what its scripts fetch; the
// browser's Stop ends each download with its DownloadComplete, and then nothing more comes.

#include <exdispid.h>

#include <algorithm>
#include <utility>
#include <vector>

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
  // Whatever the browser reports, the page does not lie still.
  if (event != DISPID_ONQUIT) still_ticks_ = 0;
  switch (event) {
    case DISPID_BEFORENAVIGATE:
      navigation_error_ = false;
      break;
    case DISPID_BEFORENAVIGATE2:
      navigation_error_ = false;
      if (IDispatch* const browser = BrowserNamedIn(arguments); IsTopBrowser(browser)) {
        OnTopNavigation(UrlNamedIn(arguments));
      } else {
        OnFrameNavigation(browser);
      }
      break;
    case DISPID_DOWNLOADBEGIN:
      OnDownloadBegin();
      break;
    case DISPID_DOWNLOADCOMPLETE:
      OnDownloadComplete();
      break;
    case DISPID_DOCUMENTCOMPLETE: {
      const bool is_top_document = IsTopBrowser(BrowserNamedIn(arguments));
      if (!is_top_document) OnFrameLoadEnded();
      OnDocumentComplete(is_top_document);
      break;
    }
    case DISPID_NAVIGATEERROR:
      // What the failed load shows has not arrived yet, so it is checked when it has.
      if (IsTopBrowser(BrowserNamedIn(arguments))) {
        navigation_error_ = true;
      } else {
        OnFrameLoadEnded();
      }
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
// the same address, is judged anew. The browser drops what it was fetching for the page before.
void Tessivar::OnTopNavigation(std::wstring_view url) {
  open_downloads_ = 0;
  if (phase_ == PagePhase::kAwaitingBlank && url == kBlankUrl) return;
  CarryUnblockOver(url);
  BeginPage();
  left_document_ = BrowserPage().ShownDocument();
}

// Unblock lets its own load through, and that page's reloads, which begin no load of the top
// level; the first other load of the top level ends it.
void Tessivar::CarryUnblockOver(std::wstring_view url) {
  if (!unblocked_page_) return;
  const bool is_awaited = std::exchange(unblocked_page_->is_awaited, false);
  if (!is_awaited || unblocked_page_->reported_url != url) unblocked_page_.reset();
}

// Every load of a frame follows a link, whatever address it names, but the first load of a frame
// that the page itself brings. A link followed in a page that is over begins a page; a blocked page
// stays blocked. A page that seemed stopped and loads a frame of its own was not. The frame goes on
// showing the document that it leaves until the link's own arrives, and the page waits for that.
void Tessivar::OnFrameNavigation(IDispatch* frame) {
  const auto browser = QueryAs<IWebBrowser2>(frame);
  if (!browser || IsOwnFrameLoad(*browser.Get())) {
    if (phase_ == PagePhase::kStopped) WatchAgain();
    return;
  }
  if (unblocked_page_) unblocked_page_->has_frame_moved = true;
  if (phase_ == PagePhase::kBlocked || phase_ == PagePhase::kAwaitingBlank) return;
  if (phase_ == PagePhase::kAllowed || phase_ == PagePhase::kStopped) BeginPage();
  if (ComPtr<IUnknown> left = CBrowserPage(browser).ShownDocument()) {
    link_left_documents_.push_back(std::move(left));
  }
  if (!g_ShowInterval) HoldForLink();
}

// A page brings its frames while it is under way, and each of them loads for the first time before
// it has shown anything; a page that has completed has all of its frames. A frame is known by its
// browser, or by the document that it showed at its first load, which it shows until another comes.
bool Tessivar::IsOwnFrameLoad(IWebBrowser2& frame) {
  const ComPtr<IUnknown> top_document = BrowserPage().ShownDocument();
  if (top_document.Get() != frames_top_document_.Get()) {
    frames_top_document_ = top_document;
    loaded_frames_.clear();
  }
  const ComPtr<IUnknown> identities[] = {
      QueryAs<IUnknown>(&frame), CBrowserPage(ComPtr<IWebBrowser2>(&frame)).ShownDocument()};
  bool has_loaded = CBrowserPage::IsBrowserLoaded(&frame, Frames::kTopOnly);
  for (const ComPtr<IUnknown>& identity : identities) {
    if (!identity) continue;
    const auto seen = std::ranges::find(loaded_frames_, identity.Get(), &ComPtr<IUnknown>::Get);
    has_loaded = has_loaded || seen != loaded_frames_.end();
    loaded_frames_.push_back(identity);
  }
  const bool is_under_way = phase_ == PagePhase::kLoading || phase_ == PagePhase::kWatching ||
                            phase_ == PagePhase::kStopped;
  return is_under_way && !has_loaded;
}

// A download of a page that has been checked, watched or over, or whose wait has passed before it
// could be, is its own, a script's or an advertisement's, or a reload: only the document that the
// browser then shows tells which. Until then it holds painting, since a reload must not show before
// its check, and moves no wait; the timer watches for the new document, and lets painting go when
// the download never ends. Writing the block page is no download.
void Tessivar::OnDownloadBegin() {
  if (is_blocking_) return;
  ++open_downloads_;
  switch (phase_) {
    case PagePhase::kLoading:
      if (g_ShowInterval) return;
      if (painting_ == PaintingHold::kOver) return HoldAgain();
      return HoldPainting();
    case PagePhase::kWatching:
      if (!g_ShowInterval) HoldAgain();
      return;
    case PagePhase::kAllowed:
    case PagePhase::kStopped:
    case PagePhase::kBlocked:
      if (!g_ShowInterval) HoldAgain();
      if (!is_timer_running_) StartPageTimer();
      return;
    case PagePhase::kAwaitingBlank:
      return;
  }
}

void Tessivar::OnDownloadComplete() {
  if (is_blocking_) return;
  const bool ends_the_last = open_downloads_ == 1;
  if (open_downloads_ > 0) --open_downloads_;
  if (phase_ != PagePhase::kAwaitingBlank) return OnLoadProgress();
  if (ends_the_last) OnBlankLoadEnded();
}

// A frame's load has ended, maybe a link's: the documents that links left and no frame shows any
// more have given way to the links' own.
void Tessivar::OnFrameLoadEnded() {
  if (link_left_documents_.empty()) return;
  const CBrowserPage page = BrowserPage();
  std::erase_if(link_left_documents_,
                [&](const ComPtr<IUnknown>& left) { return !page.ShowsDocument(left.Get()); });
}

// A page that seemed stopped and completes a part of its own was not: it is checked as it goes on,
// or at once when it is whole.
void Tessivar::OnDocumentComplete(bool is_top_document) {
  if (is_blocking_) return;
  switch (phase_) {
    case PagePhase::kStopped:
      if (IsComplete()) return Check();
      return WatchAgain();
    case PagePhase::kAwaitingBlank:
      if (is_top_document) WritePendingBlock(BlankPage::kHasCome);
      return;
    default:
      return OnLoadProgress();
  }
}

// After a failed load the page that the browser shows is checked too: it may be the server's own.
void Tessivar::OnLoadProgress() {
  switch (phase_) {
    case PagePhase::kLoading:
      if (HasLoaded()) return Check();
      // A download after the wait held painting. The new top document that it brought, a reload's
      // or the page's own at last, stays held until its check, or until the next tick; the same
      // document is shown again at once.
      if (painting_ == PaintingHold::kHeld && held_for_download_) {
        if (BrowserPage().ShownDocument().Get() == held_document_.Get()) return RestorePainting();
        held_for_download_ = false;
      }
      return;
    case PagePhase::kWatching:
      if (WasReloaded()) {
        BeginPage(HeldPainting::kKept);
        return OnLoadProgress();
      }
      // Painting held meanwhile comes back through a check, which keeps it held while links
      // followed in frames have not brought their documents.
      if (IsComplete() || painting_ == PaintingHold::kHeld) Check();
      return;
    case PagePhase::kAllowed:
    case PagePhase::kStopped:
    case PagePhase::kBlocked:
      if (WasReloaded()) {
        BeginPage(HeldPainting::kKept);
        return OnLoadProgress();
      }
      // What it fetched changes nothing that shows.
      if (painting_ == PaintingHold::kHeld) RestorePainting();
      return;
    case PagePhase::kAwaitingBlank:
      return;
  }
}

// Whatever has arrived when the wait is over is checked, without the frames that have not loaded.
// Painting is held for the wait at most: also for a page whose links have not brought their
// documents yet, and for a window whose page has not answered yet, which shows the one before.
void Tessivar::OnPageTimerTick() {
  const unsigned page = page_serial_;
  OnWaitOver();
  if (page == page_serial_ && painting_ == PaintingHold::kHeld) RestorePainting();
}

// A page that lies still for a whole tick with nothing on its way was stopped short, and is checked
// a last time.
void Tessivar::OnWaitOver() {
  if (open_downloads_ == 0) ++still_ticks_;
  const bool is_still = still_ticks_ >= kStillTicks;
  switch (phase_) {
    case PagePhase::kLoading:
      if (is_still) return OnStopped();
      if (CanBeRead()) Check();
      return;
    case PagePhase::kWatching:
      return is_still ? OnStopped() : Check();
    case PagePhase::kAllowed:
    case PagePhase::kStopped:
    case PagePhase::kBlocked:
      if (WasReloaded()) {
        BeginPage(HeldPainting::kKept);
        if (CanBeRead()) return Check();
        if (painting_ == PaintingHold::kHeld) RestorePainting();
      } else if (open_downloads_ == 0) {
        StopPageTimer();
      }
      return;
    case PagePhase::kAwaitingBlank:
      return OnBlankMissing();
  }
}

// Checked once more with what it has, and then no more.
void Tessivar::OnStopped() {
  if (CanBeRead()) return Check(PagePhase::kStopped);
  EndPage(PagePhase::kStopped);
}

// It is no new page: nothing is held or offered again.
void Tessivar::WatchAgain() {
  phase_ = PagePhase::kWatching;
  still_ticks_ = 0;
  StartPageTimer();
}

// The block page goes into whatever is shown, if it can. An empty page that has not come while the
// window lay still was stopped before it began, or never began: it is asked for again.
void Tessivar::OnBlankMissing() {
  if (WritePendingBlock(BlankPage::kMayHaveCome)) return;
  if (still_ticks_ >= kStillTicksForBlank) AskForBlank();
}

// What the window fetched has all ended. A window that does not show the empty page by then has
// lost it: it was stopped or failed before it arrived, or a reload took its place.
void Tessivar::OnBlankLoadEnded() {
  const std::optional<std::wstring> shown = BrowserPage().GetReportedLocationURL();
  if (shown != kBlankUrl) AskForBlank();
}

// A few times at most; after that, or when the browser refuses, the block page is given up. What
// the window is fetching is stopped first, so that each time is one load.
void Tessivar::AskForBlank() {
  still_ticks_ = 0;
  StopQuietly();
  if (++pending_block_->loads > kMostBlankLoads || FAILED(BrowserPage().ShowBlankPage())) {
    if (phase_ == PagePhase::kAwaitingBlank) WritePendingBlock(BlankPage::kNeverCame);
  }
}

bool Tessivar::WasReloaded() const {
  const ComPtr<IUnknown> shown = BrowserPage().ShownDocument();
  return shown && checked_document_ && shown.Get() != checked_document_.Get();
}

// The top's own document may stay "loading" while its frames arrive; their texts and addresses can
// be read then. The frames of the page before, which the window shows until the page's own document
// arrives, are not the page's.
bool Tessivar::CanBeRead() const {
  const CBrowserPage page = BrowserPage();
  return page.CanBeRead() || ShowsOwnFrames();
}

bool Tessivar::HasLoaded() const {
  const CBrowserPage page = BrowserPage();
  return (page.AllFramesLoaded(Frames::kTopOnly) || ShowsOwnFrames()) && page.AllOwnFramesLoaded();
}

// Every part has completed, and every link followed in a frame has brought its own document.
bool Tessivar::IsComplete() const {
  return link_left_documents_.empty() && BrowserPage().AllFramesComplete(Frames::kAll);
}

bool Tessivar::ShowsOwnFrames() const {
  const CBrowserPage page = BrowserPage();
  return page.ShowsLoadedFrame() && page.ShownDocument().Get() != left_document_.Get();
}

// A hold is counted from the beginning of its own page, so a page that begins ends the one before;
// but a reload keeps the hold of the download that brought it.
void Tessivar::BeginPage(HeldPainting held) {
  ++page_serial_;
  phase_ = PagePhase::kLoading;
  pending_block_.reset();
  left_document_.Reset();
  link_left_documents_.clear();
  still_ticks_ = 0;
  blocked_url_.clear();
  if (held == HeldPainting::kReleased && painting_ == PaintingHold::kHeld) RestorePainting();
  if (painting_ != PaintingHold::kHeld) painting_ = PaintingHold::kNone;
  held_for_download_ = false;
  StartPageTimer();
}

// Not while the dialog is open: the user must see what it is about. A document that is not HTML,
// which the window may show until the page's own arrives, has no screen to hold: the next download
// holds the page's.
void Tessivar::HoldPainting() {
  if (painting_ != PaintingHold::kNone || is_offering_override_) return;
  ComPtr<IUnknown> shown = BrowserPage().ShownDocument();
  if (FAILED(CBrowserPage::FreezeScreenOf(shown.Get(), Painting::kHold))) return;
  painting_ = PaintingHold::kHeld;
  held_document_ = std::move(shown);
}

// For a download after the page is over, which may be a reload.
void Tessivar::HoldAgain() {
  if (painting_ == PaintingHold::kHeld) return;
  painting_ = PaintingHold::kNone;
  HoldPainting();
  held_for_download_ = painting_ == PaintingHold::kHeld;
}

// A link is a load that someone asked for: its document is held until a check has read it, or
// until the wait passes, also when a download holds painting already.
void Tessivar::HoldForLink() {
  HoldAgain();
  held_for_download_ = false;
}

// Through the document that it was held on, which may have given way to one that is not HTML
// meanwhile; else through the one shown.
void Tessivar::RestorePainting() {
  painting_ = PaintingHold::kOver;
  held_for_download_ = false;
  const ComPtr<IUnknown> held = std::exchange(held_document_, nullptr);
  if (!held || FAILED(CBrowserPage::FreezeScreenOf(held.Get(), Painting::kRestore))) {
    BrowserPage().FreezeScreen(Painting::kRestore);
  }
}

// Events go on arriving while the override dialog is open. They must find the page's phase
// moved on; and when they begin another page, its phase, painting and timer are no longer ours to
// touch. A page that passes and has not completed moves to the phase given: watched, or stopped.
// A check that fails passes the page, as one that read nothing would. Painting comes back at the
// first check that reads what the page's links have brought, and a later download's hold at any
// check.
void Tessivar::Check(PagePhase unfinished) {
  const unsigned page = page_serial_;
  const bool is_first = phase_ == PagePhase::kLoading;
  checked_document_ = BrowserPage().ShownDocument();
  PageCheck check = PageCheck::kPassed;
  IgnoreExceptions([&] { check = CheckPage(); });
  if (page != page_serial_) return;
  const bool waits_for_links = !link_left_documents_.empty() && !held_for_download_;
  if (!waits_for_links && (is_first || painting_ == PaintingHold::kHeld)) RestorePainting();
  if (check == PageCheck::kBlocked) return;  // The block has moved it.
  if (IsComplete()) return EndPage(PagePhase::kAllowed);
  if (unfinished != PagePhase::kWatching) return EndPage(unfinished);
  phase_ = PagePhase::kWatching;
}

// What the window shows now is what a reload would replace; the page before's document is no longer
// needed to tell the page's own frames.
void Tessivar::EndPage(PagePhase phase) {
  phase_ = phase;
  pending_block_.reset();
  left_document_.Reset();
  link_left_documents_.clear();
  checked_document_ = BrowserPage().ShownDocument();
  StopPageTimer();
}

// The one move into kAwaitingBlank, with the block page that it carries. The timer watches for an
// empty page that never comes.
void Tessivar::AwaitBlank(CPendingBlock block) {
  phase_ = PagePhase::kAwaitingBlank;
  pending_block_ = std::move(block);
  StartPageTimer();
}

// The timer window is made on the thread of the browser's events, which its ticks then come on.
void Tessivar::StartPageTimer() {
  is_timer_running_ = true;
  const auto interval_ms = static_cast<UINT>(page_wait_.count());
  if (page_timer_) {
    page_timer_->Restart(interval_ms);
  } else if (page_clock_) {
    page_timer_ = page_clock_->MakeTicker([this] { OnPageTimer(this); });
    page_timer_->Restart(interval_ms);
  } else {
    page_timer_ = std::make_unique<CCallbackTimerWnd>(
        interval_ms, this, [](void* self, CCallbackTimerWnd&) { OnPageTimer(self); });
  }
}

void Tessivar::StopPageTimer() {
  is_timer_running_ = false;
  if (page_timer_) page_timer_->Stop();
}

// A tick may open the override dialog, and so come again while that is open.
void Tessivar::OnPageTimer(void* self) {
  const ComPtr<Tessivar> kept_alive(static_cast<Tessivar*>(self));
  IgnoreExceptions([&] { kept_alive->OnPageTimerTick(); });
}

bool Tessivar::HasNavigationError() const {
  const Tessivar* const peer = FindPeer();
  return navigation_error_ || (peer && peer->navigation_error_);
}
