#include "tests/browser/browser_window.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/lock.h"
#include "tests/browser/band_site.h"
#include "tests/browser/event_source.h"
#include "tests/browser/extensions.h"
#include "tests/browser/html/encoding.h"
#include "tests/browser/page_load.h"
#include "tests/browser/web_browser.h"

namespace {

constexpr UINT kStepMessage = WM_APP;
constexpr UINT_PTR kStepTimer = 1;
constexpr int kMostExtraDownloads = 2;
constexpr int kMostLateDownloads = 2;
constexpr RECT kWindowBounds{0, 0, 640, 200};
constexpr int kBandHeight = 25;

// Wine's display driver may damage its own memory when several threads make their first windows
// at the same moment, so the stand-in makes one window at a time.
CLock g_WindowMaking;

ComPtr<IUnknown> CreateObject(const CLSID& id) {
  ComPtr<IUnknown> object;
  CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(object.GetAddressOf()));
  return object;
}

bool StallsItself(const CFrame& frame) {
  return frame.source.progress == Progress::kStallsLoading ||
         frame.source.progress == Progress::kStallsInteractive;
}

bool Stalls(const CFrame& frame) {
  return StallsItself(frame) ||
         std::ranges::any_of(frame.frames, [](const auto& child) { return Stalls(*child); });
}

// A body that has been replaced meanwhile gets the late text after its own, as the parser goes on;
// a document that has been written anew does not.
void ArriveLate(CFrame& frame) {
  if (!frame.written_body) {
    frame.page = std::move(*frame.late_page);
  } else if (!frame.is_written_anew) {
    const std::wstring late = Decode(frame.late_html, CodePageOfCharset(frame.page.charset));
    *frame.written_body += ToUtf8(late);
    CHtmlBody body = ParseHtml(FromUtf8(*frame.written_body)).body;
    body.background = frame.page.body.background;
    frame.page.body = std::move(body);
  }
  frame.late_page.reset();
}

void MakeComplete(CFrame& frame) { frame.ready_state = READYSTATE_COMPLETE; }

}  // namespace

CBrowserWindow::CBrowserWindow(const CWeb& web) : web_(web), apartment_(CoInitialize(nullptr)) {
  if (!MakeWindow()) {
    const DWORD error = GetLastError();
    if (SUCCEEDED(apartment_)) CoUninitialize();
    throw std::runtime_error("cannot make the browser's window: error " + std::to_string(error));
  }
  state_->browser = MakeTopBrowser(state_);
  state_->navigate = [this](const std::string& url, HistoryEntry entry) { Navigate(url, entry); };
  state_->stop = [this] { HaltLoading(); };
  state_->refresh = [this] { ReloadTop(); };
  state_->travel = [this](int offset) { return TravelBy(offset); };
  state_->top = LoadPage(web_, "about:blank");
  state_->top->ready_state = READYSTATE_COMPLETE;
}

bool CBrowserWindow::MakeWindow() {
  const std::lock_guard lock(g_WindowMaking);
  return Create({.style = WS_OVERLAPPEDWINDOW, .bounds = kWindowBounds});
}

CBrowserWindow::~CBrowserWindow() {
  Close();
  std::exchange(state_->sinks, {}).clear();
  state_->browser.Reset();
  Destroy();
  if (SUCCEEDED(apartment_)) CoUninitialize();
}

int CBrowserWindow::LoadRegisteredHelpers() {
  int count = 0;
  for (const CLSID& id : RegisteredHelperObjects()) {
    if (SUCCEEDED(AddHelper(CreateObject(id).Get()))) ++count;
  }
  return count;
}

HRESULT CBrowserWindow::AddHelper(IUnknown* helper) {
  const auto with_site = QueryAs<IObjectWithSite>(helper);
  if (!with_site) return E_NOINTERFACE;
  helpers_.push_back(with_site);
  return with_site->SetSite(Browser());
}

HRESULT CBrowserWindow::RunToolsCommand(std::string_view menu_text) {
  const std::vector<CToolsCommand> commands = RegisteredToolsCommands();
  const auto command = std::ranges::find(commands, menu_text, &CToolsCommand::menu_text);
  if (command == commands.end()) return REGDB_E_CLASSNOTREG;
  const auto target = QueryAs<IOleCommandTarget>(CreateObject(command->handler).Get());
  if (!target) return E_NOINTERFACE;

  AddHelper(target.Get());
  const HRESULT result = target->Exec(nullptr, 0, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
  DispatchUntilIdle();
  return result;
}

void CBrowserWindow::Close() {
  if (std::exchange(is_closed_, true)) return;
  state_->navigate = nullptr;
  state_->stop = nullptr;
  state_->refresh = nullptr;
  state_->travel = nullptr;
  StopLoading();
  Fire(DISPID_ONQUIT);
  for (const auto& helper : std::exchange(helpers_, {})) helper->SetSite(nullptr);
}

ComPtr<IOleWindow> CBrowserWindow::BandSite() {
  if (!band_strip_) {
    RECT client{};
    GetClientRect(Handle(), &client);
    band_strip_ = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                kBandHeight, Handle(), nullptr, nullptr, nullptr);
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  }
  return MakeBandSite(state_, band_strip_);
}

void CBrowserWindow::Visit(const std::string& url) {
  Navigate(url);
  FinishVisit();
}

void CBrowserWindow::FinishVisit() {
  DispatchUntilIdle();
  if (!stalled_steps_.empty()) DispatchUntil([] { return false; }, kStalledVisitTime);
}

void CBrowserWindow::Navigate(const std::string& url, HistoryEntry entry) {
  LoadTop(url, [state = state_, url, entry] { state->EnterHistory(url, entry); });
}

void CBrowserWindow::Refresh() {
  Browser()->Refresh();
  FinishVisit();
}

HRESULT CBrowserWindow::GoBack() {
  const HRESULT result = Browser()->GoBack();
  FinishVisit();
  return result;
}

HRESULT CBrowserWindow::GoForward() {
  const HRESULT result = Browser()->GoForward();
  FinishVisit();
  return result;
}

void CBrowserWindow::SetLoadingOrder(uint32_t seed, std::chrono::milliseconds longest_wait) {
  loading_order_.emplace(seed);
  longest_wait_ = longest_wait;
}

void CBrowserWindow::NavigateFrame(size_t index, const std::string& url) {
  const std::shared_ptr<CFrame> parent = state_->top;
  if (index >= parent->frames.size()) throw std::out_of_range("the page has no such frame");
  const std::shared_ptr<CFrame> left = parent->frames[index];
  const std::shared_ptr<CFrame> frame = LoadPage(web_, url, true);
  CLoadPlan plan;
  // The frame's own browser asks, while it still shows the document that it leaves.
  const size_t asked = plan.Add(EventStep(DISPID_BEFORENAVIGATE2, frame, left));
  const bool answers_late = frame->source.progress == Progress::kAnswersLate;
  const size_t placed =
      plan.Add([parent, index, frame] { parent->frames[index] = frame; }, {asked}, answers_late);
  PlanFrame(plan, frame, LoadKind::kFollowedLink, {placed});
  Schedule(std::move(plan));
}

void CBrowserWindow::DownloadLater(int pairs, std::chrono::milliseconds apart) {
  const bool was_idle = steps_.empty();
  for (int i = 0; i < pairs; ++i) {
    steps_.push_back(
        {EventStep(DISPID_DOWNLOADBEGIN, state_->top), static_cast<UINT>(apart.count())});
    steps_.push_back({EventStep(DISPID_DOWNLOADCOMPLETE, state_->top)});
  }
  if (was_idle) PostStep();
}

void CBrowserWindow::DispatchUntilIdle() {
  if (clock_) return RunUntil({Now() + kStalledVisitTime, true});
  DispatchUntilIdle(std::nullopt);
}

// Messages that never stop coming, such as those of an add-in that loads page after page, end it
// at the deadline, a tick count.
void CBrowserWindow::DispatchUntilIdle(std::optional<DWORD> deadline) {
  const auto is_late = [deadline] {
    return deadline && static_cast<LONG>(GetTickCount() - *deadline) >= 0;
  };
  const auto dispatch_waiting = [&] {
    for (MSG message; !is_late() && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  };
  dispatch_waiting();
  // A step is due within the longest wait; should none come, it is asked for again.
  const auto time_limit = static_cast<DWORD>(longest_wait_.count()) + 100;
  while (!steps_.empty() && loading_order_ && !is_late()) {
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, time_limit, QS_ALLINPUT) == WAIT_TIMEOUT) {
      PostStep();
    }
    dispatch_waiting();
  }
}

bool CBrowserWindow::DispatchUntil(const std::function<bool()>& is_done,
                                   std::chrono::milliseconds time_limit) {
  if (clock_) {
    // From moment to moment, so that the test is looked at after each.
    const std::chrono::milliseconds deadline = Now() + time_limit;
    for (; !is_done(); RunUntil({std::min(NextMoment().value_or(deadline), deadline)})) {
      if (Now() >= deadline) return false;
    }
    return true;
  }
  const DWORD start = GetTickCount();
  for (DWORD passed = 0; !is_done(); passed = GetTickCount() - start) {
    if (passed >= time_limit.count()) return false;
    const auto left = static_cast<DWORD>(time_limit.count() - passed);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
    DispatchUntilIdle(start + static_cast<DWORD>(time_limit.count()));
  }
  return true;
}

std::shared_ptr<CTickerClock> CBrowserWindow::OwnTime() {
  if (!clock_) {
    clock_ = std::make_shared<CVirtualClock>([this] { PostMoment(); });
    state_->now = [clock = std::weak_ptr<CVirtualClock>(clock_)] {
      const auto owned = clock.lock();
      return std::chrono::steady_clock::time_point(owned ? owned->Now()
                                                         : std::chrono::milliseconds(0));
    };
  }
  return clock_;
}

void CBrowserWindow::RunFor(std::chrono::milliseconds time) {
  if (clock_) RunUntil({Now() + time});
}

void CBrowserWindow::TickNow() {
  if (clock_) clock_->DueAllNow();
}

// The moments run one message each, so that they go on inside any message loop that one of them
// runs, a modal dialog's among them. Then the time is the limit's, unless it ends with the steps.
void CBrowserWindow::RunUntil(CRunLimit limit) {
  const std::optional<std::chrono::milliseconds> next = NextMoment();
  const bool is_due = next && *next <= limit.until && (!limit.ends_with_steps || !steps_.empty());
  if (!is_due && !is_moment_posted_) {
    if (!limit.ends_with_steps) clock_->AdvanceTo(limit.until);
    return;
  }
  const CRunLimit outer = std::exchange(run_limit_, limit);
  PostMoment();
  DispatchWaiting();
  run_limit_ = outer;
  if (!limit.ends_with_steps) clock_->AdvanceTo(limit.until);
}

void CBrowserWindow::DispatchWaiting() const {
  for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

std::optional<std::chrono::milliseconds> CBrowserWindow::NextMoment() const {
  std::optional<std::chrono::milliseconds> next = clock_->NextTick();
  if (!steps_.empty() && (!next || next_step_at_ < *next)) next = next_step_at_;
  return next;
}

void CBrowserWindow::PostMoment() {
  if (std::exchange(is_moment_posted_, true)) return;
  PostMessageA(Handle(), kStepMessage, 0, 0);
}

// A step and a tick at one moment: the step first.
void CBrowserWindow::RunNextMoment() {
  is_moment_posted_ = false;
  const std::optional<std::chrono::milliseconds> next = NextMoment();
  const bool is_step = !steps_.empty() && next == next_step_at_ && !clock_->HasTickDueFirst();
  const bool is_over =
      !next || *next > run_limit_.until || (run_limit_.ends_with_steps && steps_.empty());
  if (is_over) {
    if (on_moment_ && on_moment_(true)) PostMoment();
    return;
  }
  clock_->AdvanceTo(*next);
  if (on_moment_) on_moment_(false);
  PostMoment();
  // What the look did, behind a dialog, may have changed what is due.
  const bool is_still_step = !steps_.empty() && next == next_step_at_ && !clock_->HasTickDueFirst();
  if (NextMoment() != next || is_step != is_still_step) return;
  if (is_step) {
    RunNextStep();
  } else {
    clock_->TickNext();
  }
}

void CBrowserWindow::FinishStalledLoads() {
  std::ranges::move(std::exchange(stalled_steps_, {}), std::back_inserter(steps_));
  PostStep();
  DispatchUntilIdle();
}

void CBrowserWindow::Fire(DISPID event, IDispatch* browser) {
  if (event == DISPID_DOWNLOADBEGIN) ++open_downloads_;
  if (event == DISPID_DOWNLOADCOMPLETE && open_downloads_ > 0) --open_downloads_;
  FireBrowserEvent(*state_, event, browser, Top().url);
}

std::chrono::milliseconds CBrowserWindow::LongestHold(size_t from) const {
  const std::vector<LONG>& intervals = state_->painting_intervals;
  const auto& times = state_->painting_times;
  std::chrono::steady_clock::duration longest{0};
  for (size_t i = from; i < intervals.size(); ++i) {
    if (intervals[i] == 0) continue;
    const auto end = i + 1 < times.size() ? times[i + 1] : state_->now();
    longest = std::max(longest, end - times[i]);
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
}

std::string CBrowserWindow::BodyText() const { return ToUtf8(Top().page.body.text); }

int CBrowserWindow::LiveReferences() const {
  Browser()->AddRef();
  const int browser_references = static_cast<int>(Browser()->Release());
  // The browser is one of the live objects, and the window holds one reference to it.
  return (state_->live_objects - 1) + (browser_references - 1);
}

void CBrowserWindow::RefuseCall(int n, Refusal refusal) {
  state_->calls_until_refusal = n;
  state_->refusal = refusal;
  state_->has_refused = false;
}

std::optional<LRESULT> CBrowserWindow::OnMessage(const CMessage& message) {
  const bool is_timer = message.id == WM_TIMER && message.wparam == kStepTimer;
  if (message.id != kStepMessage && !is_timer) return std::nullopt;
  if (is_timer) KillTimer(Handle(), kStepTimer);
  if (clock_) {
    RunNextMoment();
  } else {
    RunNextStep();
  }
  return 0;
}

void CBrowserWindow::RunNextStep() {
  if (steps_.empty()) return;
  const std::function<void()> step = std::move(steps_.front().run);
  steps_.pop_front();
  // Posted first, so that the load goes on inside any message loop that the step runs.
  if (!steps_.empty()) PostStep();
  step();
}

// A wait is a timer, so that other messages go on meanwhile; in a time of the window's own, a
// moment.
void CBrowserWindow::PostStep() {
  const UINT wait_ms = steps_.empty() ? 0 : steps_.front().wait_ms;
  if (clock_) {
    next_step_at_ = Now() + std::chrono::milliseconds(wait_ms);
    PostMoment();
  } else if (wait_ms == 0) {
    PostMessageA(Handle(), kStepMessage, 0, 0);
  } else {
    SetTimer(Handle(), kStepTimer, wait_ms, nullptr);
  }
}

void CBrowserWindow::StopLoading() {
  KillTimer(Handle(), kStepTimer);
  steps_.clear();
  stalled_steps_.clear();
  open_downloads_ = 0;
}

// As the browser's Stop does: each download that has begun completes now.
void CBrowserWindow::HaltLoading() {
  const int open_downloads = open_downloads_;
  StopLoading();
  ++halts_under_way_;
  // An add-in may close the window as it hears one of them.
  for (int i = 0; i < open_downloads && !is_closed_; ++i) Fire(DISPID_DOWNLOADCOMPLETE);
  --halts_under_way_;
}

// The window shows the page before until the new document arrives, with the ready state
// "loading". What the page before was fetching is halted, as by Stop, once the new load's
// BeforeNavigate2 has been asked.
void CBrowserWindow::LoadTop(const std::string& url, std::function<void()> enter_history) {
  navigations_.push_back(url);
  halted_downloads_ = open_downloads_;
  StopLoading();
  state_->top->ready_state = READYSTATE_LOADING;
  CLoadPlan plan;
  PlanFrame(plan, LoadPage(web_, url), LoadKind::kNavigation, {}, enter_history);
  Schedule(std::move(plan));
}

// The top keeps its document and its ready state until the page arrives anew.
void CBrowserWindow::ReloadTop() {
  HaltLoading();
  CLoadPlan plan;
  PlanFrame(plan, LoadPage(web_, Top().url), LoadKind::kRefresh, {});
  Schedule(std::move(plan));
}

bool CBrowserWindow::TravelBy(int offset) {
  const auto entry = static_cast<std::ptrdiff_t>(state_->history_index) + offset;
  if (entry < 0 || entry >= std::ssize(state_->history)) return false;
  const auto index = static_cast<size_t>(entry);
  LoadTop(state_->history[index], [state = state_, index] { state->history_index = index; });
  return true;
}

// A window that closed while the load was asked for loads nothing.
void CBrowserWindow::Schedule(CLoadPlan plan) {
  if (is_closed_) return;
  CLoadPlan::COrder order = loading_order_ ? std::move(plan).InDrawnOrder(*loading_order_)
                                           : std::move(plan).InPlannedOrder();
  const auto add = [this](std::vector<std::function<void()>>& from, Steps& to) {
    for (auto& step : from) {
      const int wait_ms =
          loading_order_ ? loading_order_->RandomInt(0, static_cast<int>(longest_wait_.count()))
                         : 0;
      to.push_back({std::move(step), static_cast<UINT>(wait_ms)});
    }
  };
  const bool was_idle = steps_.empty();
  add(order.now, steps_);
  add(order.after_finish, stalled_steps_);
  if (was_idle || !loading_order_) PostStep();
}

// Each step of a frame follows the one before it, and its frames begin once it has arrived. The
// late part of a page arrives after its frames that do not stall. What stalls waits for
// FinishStalledLoads, and so does every document around it, which completes only after its
// frames. Planned in this order, a frame's load begins once the frame before it has completed.
CBrowserWindow::CPlannedFrame CBrowserWindow::PlanFrame(
    CLoadPlan& plan, const std::shared_ptr<CFrame>& frame, LoadKind kind,
    const std::vector<size_t>& after, const std::function<void()>& enter_history) {
  const bool is_top = !frame->is_embedded;
  const bool announces = kind == LoadKind::kNavigation || kind == LoadKind::kFollowedLink;
  const Progress progress = frame->source.progress;
  std::vector<size_t> previous = after;
  const auto then = [&](std::function<void()> step) {
    previous = {plan.Add(std::move(step), previous)};
    return previous.front();
  };

  if (!is_top) then([frame] { frame->ready_state = READYSTATE_LOADING; });
  if (kind == LoadKind::kNavigation) then(EventStep(DISPID_BEFORENAVIGATE2, frame));
  if (is_top && halted_downloads_ > 0) {
    then([this, halted = std::exchange(halted_downloads_, 0)] {
      for (int i = 0; i < halted; ++i) Fire(DISPID_DOWNLOADCOMPLETE);
    });
  }
  if (kind != LoadKind::kQuiet) then(EventStep(DISPID_DOWNLOADBEGIN, frame));
  if (announces && frame->has_failed) then(EventStep(DISPID_NAVIGATEERROR, frame));
  if (kind == LoadKind::kRefresh) then([this, frame] { state_->top = frame; });
  const bool arrives_in_place = is_top && kind == LoadKind::kNavigation;
  size_t arrived = plan.Add(
      [=, this] {
        if (arrives_in_place) state_->top = frame;
        if (arrives_in_place && enter_history) enter_history();
        if (progress != Progress::kStallsLoading) frame->ready_state = READYSTATE_INTERACTIVE;
      },
      previous, progress == Progress::kAnswersLate);
  previous = {arrived};
  if (announces) arrived = then(EventStep(DISPID_NAVIGATECOMPLETE2, frame));

  std::vector<size_t> frames_done, download_after{arrived};
  for (const auto& child : frame->frames) {
    const CPlannedFrame planned =
        PlanFrame(plan, child, announces ? LoadKind::kNavigation : LoadKind::kQuiet, {arrived});
    frames_done.push_back(planned.completed);
    if (!announces) download_after.push_back(planned.completed);
  }
  const int extra_downloads =
      announces && loading_order_ ? loading_order_->RandomInt(0, kMostExtraDownloads) : 0;
  for (int i = 0; i < extra_downloads; ++i) {
    const size_t begun = plan.Add(EventStep(DISPID_DOWNLOADBEGIN, frame), {arrived});
    download_after.push_back(plan.Add(EventStep(DISPID_DOWNLOADCOMPLETE, frame), {begun}));
  }
  if (frame->late_page) {
    std::vector<size_t> late_after{arrived};
    for (size_t i = 0; i < frame->frames.size(); ++i) {
      if (!Stalls(*frame->frames[i])) late_after.push_back(frames_done[i]);
    }
    download_after.push_back(plan.Add([frame] { ArriveLate(*frame); }, late_after));
  }

  std::function<void()> downloaded = [] {};
  if (announces) downloaded = EventStep(DISPID_DOWNLOADCOMPLETE, frame);
  if (kind == LoadKind::kRefresh) {
    downloaded = [frame, fire = EventStep(DISPID_DOWNLOADCOMPLETE, frame)] {
      MakeComplete(*frame);
      fire();
    };
  }
  if (kind == LoadKind::kQuiet) downloaded = [frame] { MakeComplete(*frame); };
  const size_t download = plan.Add(downloaded, download_after, StallsItself(*frame));
  if (!announces) return {arrived, download};

  frames_done.push_back(download);
  const size_t completed = plan.Add(
      [frame, fire = EventStep(DISPID_DOCUMENTCOMPLETE, frame)] {
        MakeComplete(*frame);
        fire();
      },
      frames_done);
  // What a script fetches once its document has completed leaves the document as it is.
  const int late_downloads = loading_order_ ? loading_order_->RandomInt(0, kMostLateDownloads) : 0;
  for (int i = 0; i < late_downloads; ++i) {
    const size_t begun = plan.Add(EventStep(DISPID_DOWNLOADBEGIN, frame), {completed});
    plan.Add(EventStep(DISPID_DOWNLOADCOMPLETE, frame), {begun});
  }
  return {arrived, completed};
}

std::function<void()> CBrowserWindow::EventStep(DISPID event, const std::shared_ptr<CFrame>& frame,
                                                const std::shared_ptr<CFrame>& shown) {
  return [=, this] {
    if (event == DISPID_DOWNLOADBEGIN) ++open_downloads_;
    if (event == DISPID_DOWNLOADCOMPLETE) --open_downloads_;
    const ComPtr<IWebBrowser2> browser =
        frame->is_embedded ? MakeFrameBrowser(state_, shown ? shown : frame) : state_->browser;
    FireBrowserEvent(*state_, event, browser.Get(), frame->url, frame->source.status);
  };
}
