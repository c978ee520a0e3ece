#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/window.h"
#include "tests/browser/load_plan.h"
#include "tests/browser/virtual_clock.h"
#include "tests/browser/web.h"
#include "tests/browser/window_state.h"
#include "util/mersenne_twister.h"
#include "util/text.h"

// One window of the stand-in browser. It knows an add-in only as a real browser would.
//
//   CWeb web;
//   web.Add("http://a.example/", "<p>Some words</p>");
//   CBrowserWindow window(web);
//   window.LoadRegisteredHelpers();
//   window.Visit("http://a.example/");
//   CHECK(!window.WrittenBody());
//
// A window belongs to the thread that made it, and keeps that thread in a COM apartment. So COM may
// unload an add-in's library when the last window goes. All texts are UTF-8.
class CBrowserWindow : private CWindow {
 public:
  // It starts on "about:blank". The web must outlive it.
  explicit CBrowserWindow(const CWeb& web);
  ~CBrowserWindow() override;

  // Add-ins

  // Creates the registry's helper objects and gives them their site. Returns how many took it.
  int LoadRegisteredHelpers();

  // The same for one object, which the window keeps until it closes.
  HRESULT AddHelper(IUnknown* helper);

  // Chooses a registered command of the Tools menu, and loads any page that it asks for.
  HRESULT RunToolsCommand(std::string_view menu_text);

  // Sends OnQuit, takes the helpers' site away and releases them. The destructor does so too.
  void Close();

  IWebBrowser2* Browser() const { return state_->browser.Get(); }

  // Shows the window, and gives a site whose own window is a strip along the top.
  ComPtr<IOleWindow> BandSite();

  // Loading. Each event of a load comes from a message of its own, so they go on arriving while a
  // modal dialog is open, and a navigation asked for in an event starts after it. The events come
  // in Internet Explorer's order: each frame loads, from DownloadBegin to its DocumentComplete,
  // while its parent is interactive, and the top document completes last. A frame is complete once
  // its own downloads and all its frames are.

  // What a visit of a page that stalls gives an add-in's timers, which then decide what it shows.
  static constexpr std::chrono::milliseconds kStalledVisitTime{6000};

  // Navigates, then dispatches messages until this load and any that follow from it are over, or
  // for kStalledVisitTime when some part of the page stalls.
  void Visit(const std::string& url);

  // The document takes its place in the history once it arrives.
  void Navigate(const std::string& url, HistoryEntry entry = HistoryEntry::kNew);

  // Has the browser reload the top as F5 does, then dispatches as Visit does. The reload fires one
  // DownloadBegin, and one DownloadComplete once the page is complete, and no other event.
  void Refresh();

  // Have the browser load the entry before or after the current one as its buttons do, then
  // dispatch as Visit does. The browser's answer: E_FAIL when the history has no such entry.
  HRESULT GoBack();
  HRESULT GoForward();

  // The top's addresses, oldest first: it starts with "about:blank". A frame's link adds none.
  const CStringList& History() const { return state_->history; }
  size_t HistoryIndex() const { return state_->history_index; }

  // From now on each load loads its frames side by side: their events come in an order drawn from
  // the seed among those that the browser may fire, with from 0 to 2 extra downloads in each frame
  // of a navigation, from 0 to 2 more after each frame's DocumentComplete and the top's, and a
  // drawn wait of up to `longest_wait` before each step. The same seed gives
  // the same loads. Without it the frames load one after the other, at once.
  void SetLoadingOrder(uint32_t seed, std::chrono::milliseconds longest_wait);

  // Loads another page into a frame of the top document, as a link in the frame would: the frame's
  // BeforeNavigate2 names its browser while that still shows the document that it leaves. The
  // frame shows that document until the new one arrives: for a page that answers late, until
  // FinishStalledLoads.
  // Throws std::out_of_range for a frame that the page lacks.
  void NavigateFrame(size_t index, const std::string& url);

  // The page fetches more after it has completed, as a script or a rotating advertisement does:
  // each pair is a DownloadBegin of the top's, `apart` after the one before, and at once its
  // DownloadComplete. The document stays as it is.
  void DownloadLater(int pairs, std::chrono::milliseconds apart);

  // As the toolbar's Stop, which is the browser's own Stop: what has not arrived never comes, the
  // ready states stay as they are, and each download that has begun ends at once with its
  // DownloadComplete.
  void PressStop() { HaltLoading(); }

  // Dispatches messages until none is waiting, and the load has no step left that is not stalled:
  // with a drawn loading order, it waits out the waits between the steps. A window with a time of
  // its own gives up once that has passed kStalledVisitTime.
  void DispatchUntilIdle();

  // Whether a step of a load is still to come, other than one that stalls.
  bool IsLoading() const { return !steps_.empty(); }
  void FinishStalledLoads();

  // Dispatches messages, waiting for them, until the test holds or the time has passed. True when
  // the test held.
  bool DispatchUntil(const std::function<bool()>& is_done, std::chrono::milliseconds time_limit);

  // Time

  // From now on the window's time is its own, which passes only as the window runs: the waits
  // before the steps of a load, the spacing of later downloads, and the ticks of the clock that
  // this returns, for an add-in's timer, come in the order of their moments, and at once. No real
  // wait or clock decides what happens or in which order, so the same calls give the same events.
  // Dispatching waits for nothing then: it runs the moments due within its time. Before any load.
  std::shared_ptr<CTickerClock> OwnTime();
  bool OwnsTime() const { return clock_ != nullptr; }

  // The window's own time, since it began to own it.
  std::chrono::milliseconds Now() const {
    return clock_ ? clock_->Now() : std::chrono::milliseconds(0);
  }

  // How many ticks the tickers of the window's clock have given.
  int Ticks() const { return clock_ ? clock_->Ticks() : 0; }

  // Lets that much of the window's own time pass, running what is due meanwhile.
  void RunFor(std::chrono::milliseconds time);

  // Whether a step of a load or a tick is still to come, other than a step that stalls.
  bool HasMomentsDue() const { return clock_ && NextMoment().has_value(); }

  // Called at each moment of the window's own time, with false before what is due then happens,
  // and with true when nothing more is due within the time that the window runs for: a modal
  // dialog that is open then must be answered, since nothing else would come. When it returns true
  // then, it is called so again at once, so that a dialog whose answer is on its way is looked at
  // once more.
  void OnEachMoment(std::function<bool(bool is_idle)> look) { on_moment_ = std::move(look); }

  // Each ticker of the window's clock that runs ticks next, out of turn, as if its interval had
  // passed now, before any step that is due.
  void TickNow();

  // Whether the event that comes now is fired inside a call of the browser's own, as the
  // DownloadCompletes of Stop and of a reload are: nothing that a message brings, the user's input
  // or a timer's tick, can come before that call returns.
  bool IsInCall() const { return halts_under_way_ > 0; }

  // Sends one event out of turn. It names the window's browser, or the given one. A DownloadBegin
  // begins a download, which its DownloadComplete or the browser's Stop ends.
  void Fire(DISPID event) { Fire(event, Browser()); }
  void Fire(DISPID event, IDispatch* browser);

  // What has happened

  const CFrame& Top() const { return *state_->top; }
  // The same, which lives on once the top shows another document.
  std::shared_ptr<const CFrame> TopDocument() const { return state_->top; }
  std::string BodyText() const;

  // The HTML that replaced the body of the current page, or that was written into it anew.
  std::optional<std::string> WrittenBody() const { return Top().written_body; }

  // Every address that the whole window has been sent to.
  const CStringList& Navigations() const { return navigations_; }

  // How often the text of a body has been read, in any frame.
  int TextReads() const { return state_->text_reads; }

  // How often the browser was asked to navigate once the window had closed.
  int NavigationsAfterClose() const { return state_->navigations_after_close; }

  // Every update interval that the screen has been given.
  const std::vector<LONG>& PaintingIntervals() const { return state_->painting_intervals; }
  bool IsPaintingHeld() const { return !PaintingIntervals().empty() && PaintingIntervals().back(); }

  // The longest time that painting stayed held, from a hold to the interval after it or to now,
  // among the intervals from the n-th on.
  std::chrono::milliseconds LongestHold(size_t from = 0) const;

  size_t SinkCount() const { return state_->sinks.size(); }

  // The references to the browser that others hold, and the other objects that they keep alive.
  int LiveReferences() const;

  // Faults

  // Makes the n-th call from now fail, counted from 1 over the browsers, the band site and the
  // document model with its QueryInterface.
  void RefuseCall(int n, Refusal refusal = Refusal::kFail);
  bool HasRefused() const { return state_->has_refused; }

  // Makes every document refuse to be changed, through its body or by writing it anew.
  void RefuseChanges() { state_->refuses_changes = true; }

 private:
  struct CStep {
    std::function<void()> run;
    UINT wait_ms = 0;  // Before it runs.
  };
  using Steps = std::deque<CStep>;

  // A navigation fires all of a frame's events, and a link followed in a frame all but the
  // BeforeNavigate2 that the frame asks before it leaves its document; a refresh fires the top's
  // downloads alone, and none for its frames, which load quietly.
  enum class LoadKind { kNavigation, kFollowedLink, kRefresh, kQuiet };

  struct CPlannedFrame {
    size_t arrived;    // The step after which its frames may load.
    size_t completed;  // The step that makes it complete.
  };

  // How far a window with a time of its own runs: to a moment, or until its steps have run.
  struct CRunLimit {
    std::chrono::milliseconds until{0};
    bool ends_with_steps = false;
  };

  bool MakeWindow();
  std::optional<LRESULT> OnMessage(const CMessage& message) override;
  void RunNextStep();
  void DispatchUntilIdle(std::optional<DWORD> deadline);
  void PostStep();
  void RunNextMoment();
  void PostMoment();
  void RunUntil(CRunLimit limit);
  void DispatchWaiting() const;
  std::optional<std::chrono::milliseconds> NextMoment() const;
  void FinishVisit();

  void LoadTop(const std::string& url, std::function<void()> enter_history);
  void ReloadTop();
  bool TravelBy(int offset);
  CPlannedFrame PlanFrame(CLoadPlan& plan, const std::shared_ptr<CFrame>& frame, LoadKind kind,
                          const std::vector<size_t>& after,
                          const std::function<void()>& enter_history = nullptr);
  void Schedule(CLoadPlan plan);
  void StopLoading();
  void HaltLoading();
  // The event comes from the frame's browser, which may still show another document.
  std::function<void()> EventStep(DISPID event, const std::shared_ptr<CFrame>& frame,
                                  const std::shared_ptr<CFrame>& shown = nullptr);

  const CWeb& web_;
  const HRESULT apartment_;
  const std::shared_ptr<CWindowState> state_ = std::make_shared<CWindowState>();
  HWND band_strip_ = nullptr;
  std::vector<ComPtr<IObjectWithSite>> helpers_;
  bool is_closed_ = false;
  Steps steps_;
  Steps stalled_steps_;
  CStringList navigations_;
  std::optional<CMersenneTwister> loading_order_;
  std::chrono::milliseconds longest_wait_{0};
  int open_downloads_ = 0;    // Those that have begun and not completed.
  int halted_downloads_ = 0;  // Of the page before, which the next top-level load completes.
  int halts_under_way_ = 0;   // Calls of Stop, or of a reload, that are firing their events.
  // A time of the window's own, and what it runs; none for real time.
  std::shared_ptr<CVirtualClock> clock_;
  std::chrono::milliseconds next_step_at_{0};  // When the first of steps_ is due.
  bool is_moment_posted_ = false;
  CRunLimit run_limit_;
  std::function<bool(bool is_idle)> on_moment_;
};
