#pragma once

#include <windows.h>

#include <exdisp.h>
#include <shlobj.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addin/browser_page.h"
#include "addin/com_server.h"
#include "addin/resources/morlaven.h"
#include "addin/trainer/trainer_bar.h"
#include "classifier/category_model.h"
#include "classifier/training.h"
#include "classifier/training_files.h"
#include "classifier/verdict.h"
#include "platform/win32/com_object.h"
#include "platform/win32/dual_interface.h"
#include "platform/win32/no_connection_points.h"
#include "platform/win32/object_with_site.h"
#include "util/win32/timer_window.h"

// The browser helper object. The browser makes one for each window and calls it on that window's
// thread; it hears the window's events and checks each page that has loaded.
//
// A second object on the same browser, its peer, may carry the trainer band. While that is shown,
// verdicts appear there and no page is blocked.
class Tessivar final : public CComObject<CDualInterface<ITessivar, g_Module>, CNoConnectionPoints,
                                         CObjectWithSite, IDeskBand> {
 public:
  enum class PageSource { kBrowser, kCache };
  enum class Fetch { kAnew, kCachedIfPossible };
  enum class CategorizeChoice { kGoOn, kStop, kExit };

  // Life and site (tessivar.cpp)

  // Reads the settings into the state that all windows share, and turns filtering on.
  Tessivar();
  ~Tessivar() override;

  // The process's first site loads the content file. A null site changes nothing.
  STDMETHODIMP SetSite(IUnknown* site) override;

  HRESULT AdviseBrowserEvents();
  HRESULT UnadviseBrowserEvents();
  HRESULT Disconnect();

  // The list of live objects, in which peers find each other.
  void RegisterInstance();
  void UnregisterInstance();
  Tessivar* FindPeer() const;

  // Browser events (tessivar_events.cpp)

  STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                      UINT*) override;

  // Whether this object or its peer has heard that the current page failed to load.
  bool HasNavigationError() const;

  // A page is checked at the latest this long after it began, and then again at this interval
  // until it has completed. Tests shorten it; nothing outside the library can.
  static constexpr std::chrono::milliseconds kPageWait{3000};
  void SetPageWait(std::chrono::milliseconds wait) { page_wait_ = wait; }

  // The page timer is a timer window of the system's, unless a test hands over a clock of its own,
  // which then decides when each tick comes. Before the first page. Nothing outside the library
  // can.
  void SetPageClock(std::shared_ptr<CTickerClock> clock) { page_clock_ = std::move(clock); }

  // Checking a page (tessivar_check.cpp). Blocking one may open the override dialog.

  // What a check did with the page that the window shows.
  enum class PageCheck {
    kPassed,   // Allowed, let through unchecked, or blocked on the trainer band alone.
    kBlocked,  // Shown blocked, or about to be: the block has made the page's move.
  };

  // Reads and decides the browser's current page, unless filtering is off, and blocks it when it
  // is to be blocked.
  PageCheck CheckPage();

  // Reaches the verdict and carries it out. Nothing for a page that is let through unchecked.
  std::optional<CVerdict> DecidePage(const CPageDocument& page, PageSource source);

  // The same for what the browser shows: the frames' addresses count for the blacklist, and a load
  // that failed excuses the page only while it is the browser's own error page. A page that was
  // unblocked passes, with its reloads, until the next load of the top level, even of the same
  // address; but a frame that goes to a blacklisted address that the page did not have blocks it.
  std::optional<CVerdict> DecideShownPage(const CShownPage& shown);

  // The trainer band (trainer/tessivar_band.cpp)

  HRESULT CreateBarWindow(IUnknown* site);

  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP ShowDW(BOOL show) override;
  STDMETHODIMP CloseDW(DWORD) override { return ShowDW(FALSE); }
  STDMETHODIMP ResizeBorderDW(const RECT*, IUnknown*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetBandInfo(DWORD band_id, DWORD view_mode, DESKBANDINFO* info) override;

  // The band's tools for single pages (trainer/tessivar_pages.cpp)

  void LogCurrentPage();  // Checks it into the log file, also with logging off.
  void SaveCurrentPage() const;
  void CategorizeCurrentPage() const;
  CategorizeChoice ShowCategorizeDialog(const std::string& url) const;
  void AddCurrentUrlToTrainingList(const std::string& category, PageClass side) const;
  void AddCurrentUrlToTestList(const std::string& category, PageClass side) const;

  // Fills the page from the cache, or through the browser and into the cache, and decides it.
  // Nothing for one that failed to load or is let through unchecked. Dispatches messages, and
  // throws std::runtime_error when the window closes meanwhile, or when the band is hidden before
  // the page has been read: a hidden band is no peer, so the window's helper object blocks the page
  // and writes its block page into it. That ends the command, which says so in the log.
  std::optional<CVerdict> FetchPage(CPageDocument& page, Fetch fetch);
  void SetFetchTimeLimit(std::chrono::milliseconds limit) { fetch_time_limit_ = limit; }

  // Training (trainer/tessivar_training.cpp)

  // Trains the category anew from its lists, and writes its files. With nothing to train on, both
  // stay as they were.
  void Retrain(const std::string& category);

  // These train a private copy of a category. False when there was nothing to train on.
  bool RetrainSimple(CCategoryModel& model);
  bool RetrainOnErrors(CCategoryModel& model);

  // Testing (trainer/tessivar_testing.cpp). The report is empty after Exit, and for no category.

  std::string TestCategory(const std::string& category);
  std::string TestAll();

 private:
  IUnknown* FindInterface(REFIID iid) override;

  static void LoadContent();
  HRESULT Connect(IUnknown& site);
  void SetBrowser(ComPtr<IWebBrowser2> browser);
  CBrowserPage BrowserPage() const { return CBrowserPage(browser_); }

  // Where the current page stands. A page begins at a load that someone asked for: one of the top
  // level (also Back, Forward, and what the override asks for), a reload, or a link followed in a
  // frame. What the page fetches once it has completed is part of it, and begins no page. Each
  // event makes at most one move: BeginPage into kLoading, a check into kWatching or kAllowed,
  // Block into kBlocked or kAwaitingBlank, EndPage into any phase in which the page is over.
  enum class PagePhase {
    kLoading,        // Begun, and not checked yet. Its painting may be held.
    kWatching,       // Allowed so far, and checked again at each tick until every part completes.
    kAllowed,        // Complete, and allowed at its last check.
    kStopped,        // Stopped before it completed, and allowed at its one check after that.
    kAwaitingBlank,  // Blocked, though not HTML: an empty page is coming to carry the block page.
    kBlocked,        // Shown blocked, and nothing more of it is checked.
  };

  // No phase, but the block page that kAwaitingBlank carries: the move into that phase sets it,
  // every move out of it drops it.
  struct CPendingBlock {
    CVerdict verdict;
    CShownPage shown;
    int loads = 0;  // Asked for so far: again when it is stopped, a few times, then no more.
  };

  // What Unblock lets through: the one load of the page's address that it asks for, with that
  // page's reloads, and the frames that the page itself brings, until a frame follows a link. No
  // phase of a page, since it outlives one: granted while the blocked page is shown, it passes to
  // the load that it asked for and to each reload after that, each a page with phases of its own,
  // and ends at any other load of the top level.
  struct CUnblockedPage {
    std::wstring reported_url;
    CStringList frame_urls;
    bool is_awaited = true;        // Granted, and its load has not begun yet.
    bool has_frame_moved = false;  // A frame has followed a link: only its own frames pass now.
  };

  // A page's painting is held at most once, from its first download to its first check, or to the
  // end of its wait: not yet, now, or no more. Once the page is checked, or its wait has passed,
  // each download holds it again until it ends, or its wait passes; a reload that it brings keeps
  // it until the reload's check, as a link followed in a frame does until a check reads the link's
  // document.
  enum class PaintingHold { kNone, kHeld, kOver };
  enum class HeldPainting { kReleased, kKept };  // What a page that begins does with a hold.

  void HandleEvent(DISPID event, const DISPPARAMS& arguments);
  HRESULT HandleUnfilteredEvent(DISPID event, const DISPPARAMS* arguments);
  bool IsTopBrowser(IDispatch* browser) const;
  bool IsConnected() const { return advise_cookie_.has_value(); }

  // The moves of a page, one for each thing that can happen to it.
  void OnTopNavigation(std::wstring_view url);
  void OnFrameNavigation(IDispatch* frame);
  bool IsOwnFrameLoad(IWebBrowser2& frame);
  void OnDownloadBegin();
  void OnDownloadComplete();
  void OnFrameLoadEnded();
  void OnDocumentComplete(bool is_top_document);
  void OnPageTimerTick();
  void OnWaitOver();
  void OnLoadProgress();
  void OnStopped();
  void WatchAgain();
  void OnBlankMissing();
  void OnBlankLoadEnded();
  void AskForBlank();
  void CarryUnblockOver(std::wstring_view url);
  bool WasReloaded() const;
  bool CanBeRead() const;
  bool HasLoaded() const;
  bool IsComplete() const;
  bool ShowsOwnFrames() const;
  void BeginPage(HeldPainting held = HeldPainting::kReleased);
  void HoldPainting();
  void HoldAgain();
  void HoldForLink();
  void RestorePainting();
  void Check(PagePhase unfinished = PagePhase::kWatching);
  void EndPage(PagePhase phase);
  void AwaitBlank(CPendingBlock block);

  static void OnPageTimer(void* self);
  void StartPageTimer();
  void StopPageTimer();

  CShownPage ReadCurrentPage() const;
  std::optional<CVerdict> Judge(const CShownPage& shown);
  PageCheck CarryOut(const std::optional<CVerdict>& verdict, const CShownPage& shown);
  void Block(const CVerdict& verdict, const CShownPage& shown);
  bool StopAndWrite(const CVerdict& verdict, const CShownPage& shown);
  void StopQuietly();
  bool WriteBlockPage(const CVerdict& verdict, const CShownPage& shown);
  // The empty page has come, or may have, or never came: then the block page is given up.
  enum class BlankPage { kHasCome, kMayHaveCome, kNeverCame };
  static constexpr int kMostBlankLoads = 4;  // The first, and three more.
  // A page that lies still for this many ticks in a row was stopped short. The empty page, which a
  // false alarm would load again from its start, is given a tick more.
  static constexpr int kStillTicks = 2;
  static constexpr int kStillTicksForBlank = 3;
  bool WritePendingBlock(BlankPage blank);
  void ShowBlock(const CVerdict& verdict, const CShownPage& shown);
  void OfferOverride(const CVerdict& verdict, const CShownPage& shown);

  std::optional<CVerdict> FetchThroughBrowser(CPageDocument& page);
  CTrainingPages FetchTrainingPages(const std::string& category);

  // Other threads compare it, so it changes only under g_FilterLock.
  ComPtr<IWebBrowser2> browser_;
  ComPtr<IConnectionPointContainer> event_source_;
  std::optional<DWORD> advise_cookie_;

  // The current page.
  PagePhase phase_ = PagePhase::kLoading;
  unsigned page_serial_ = 0;  // Tells a check that another page began while it ran.
  PaintingHold painting_ = PaintingHold::kNone;
  ComPtr<IUnknown> held_document_;     // What painting is held on.
  bool held_for_download_ = false;     // Held again, by a download that may be a reload.
  bool navigation_error_ = false;      // The top level's last load failed.
  ComPtr<IUnknown> checked_document_;  // What the last check read, or the block page went into.
  // What the window showed when the top level began to load this page, until the page is over: the
  // page before's, which it goes on showing, frames and all, until the page's own arrives. None for
  // a page that a reload or a frame's link began, whose top document is its own.
  ComPtr<IUnknown> left_document_;
  // What frames showed when they followed links of this page, while they still show it: until the
  // link's own document arrives, a frame's ready state is that of the document that it leaves.
  std::vector<ComPtr<IUnknown>> link_left_documents_;
  // The frames of the top document that have begun to load, by their browsers and first documents.
  ComPtr<IUnknown> frames_top_document_;
  std::vector<ComPtr<IUnknown>> loaded_frames_;
  int open_downloads_ = 0;  // Begun, and not completed.
  // Ticks that found no download open and heard nothing of the page: a page that stopped short of
  // completing, the user's Stop or a failure, lies still.
  int still_ticks_ = 0;
  std::optional<CPendingBlock> pending_block_;  // Only in kAwaitingBlank.
  std::optional<CUnblockedPage> unblocked_page_;
  std::wstring blocked_url_;  // The address whose block page the window shows, or is to show.
  // The page is being stopped, or its block page written: the browser's events meanwhile are the
  // block's own.
  bool is_blocking_ = false;
  bool is_offering_override_ = false;         // The dialog is open.
  std::shared_ptr<CTickerClock> page_clock_;  // None: the system's timer.
  std::unique_ptr<CTicker> page_timer_;
  bool is_timer_running_ = false;  // Ticking: the page is loading, or its window may be reloaded.
  std::chrono::milliseconds page_wait_ = kPageWait;

  CTrainingFiles training_files_;
  std::chrono::milliseconds fetch_time_limit_ = kPageTimeLimit;
  bool is_band_shown_ = false;
  int band_hidings_ = 0;  // Tells a fetch that the band was hidden, if only for a while.
  CTrainerBar bar_;
  CTrainerBarContainer bar_container_{bar_};
};
