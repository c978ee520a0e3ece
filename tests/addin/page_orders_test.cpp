// Pages of every shape, loaded in drawn orders: whatever the order of their frames' events, the
// filter ends with the verdict that the whole page deserves. Then the window lives on through drawn
// actions: other pages (a document that is not HTML among them), F5, Stop, Back and Forward, links
// followed in frames, what a page fetches later, the dialog answered with events behind it; and
// the user may press Stop or F5 at any event of a load.
//
// Each draw comes from one seed, which a failing check prints. PAGE_ORDER_SEED=n runs that draw
// alone, and PAGE_ORDER_DRAWS=n sets how many run.

#include <windows.h>

#include <exdispid.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "addin/resources/dialog_ids.h"
#include "addin/settings_file.h"
#include "addin/tessivar.h"
#include "tests/addin/event_hook.h"
#include "tests/addin/installed_filter.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"
#include "util/text.h"
#include "util/win32/profile.h"

namespace {

using namespace std::chrono_literals;

// Short, so that hundreds of pages fit in a minute or two; the events come faster still.
constexpr std::chrono::milliseconds kPageWait{10};
// A load that takes longer than this is taken to hang.
constexpr std::chrono::milliseconds kLoadTimeLimit{5000};
constexpr int kDefaultDraws = 500;
constexpr int kMostActions = 6;
// A page with a part that never answers, which fetches more, often, for long enough to outlast the
// painting's slack: a page from a server that never answers, or a frame's link to one. Such a page
// waits longer than its downloads' spacing, which the browser's timers cannot make much shorter
// than 10 ms: a download that moved its wait would hold painting for as long as they go on.
constexpr int kSlowDownloads = 16;
constexpr std::chrono::milliseconds kSlowPageWait{40};
constexpr std::chrono::milliseconds kPoll{5};
// Waits of the filter's that a window with nothing on its way lies still before the filter takes
// the empty page that it asked for to be lost, and the empty page's load after that.
constexpr int kQuietWaits = 6;
// Looks with nothing else due after which a dialog that is still open has been forgotten.
constexpr int kMostIdleLooks = 100;

constexpr char kBlockedCaption[] = "This URL Is Blocked!";
const std::string kBannedSite = "http://banned.example/";
constexpr char kBlankUrl[] = "about:blank";

enum class Arrival { kQuick, kStalls, kEndless, kLate };
enum class Content { kPlain, kCasino, kBanned };

// One document of a drawn page: the top one, or a frame.
struct CPart {
  std::string url;
  Arrival arrival = Arrival::kQuick;
  Content content = Content::kPlain;
  std::vector<CPart> frames;
};

struct CDraw {
  uint32_t seed = 0;
  CPart top;
  bool shows_while_checked = true;
  bool unblocks = false;
  std::chrono::milliseconds longest_event_wait{0};
};

class CDrawer {
 public:
  explicit CDrawer(uint32_t seed) : random_(seed), seed_(seed) {}

  CDraw Draw() {
    CDraw draw;
    draw.seed = seed_;
    draw.top = DrawPart(0);
    const int special = random_.RandomInt(0, part_count_);  // The last one means none.
    if (special < part_count_) {
      Mark(draw.top, special, random_.RandomInt(0, 1) ? Content::kCasino : Content::kBanned);
    }
    draw.shows_while_checked = random_.RandomInt(0, 1) == 1;
    draw.unblocks = random_.RandomInt(0, 1) == 1;
    // Most loads come at once, some spread over several waits of the filter's.
    draw.longest_event_wait = std::chrono::milliseconds(random_.RandomInt(0, 2) == 0 ? 3 : 0);
    return draw;
  }

 private:
  CPart DrawPart(int depth) {
    CPart part;
    part.url = FormatText("http://d%u.example/%d", seed_, part_count_++);
    part.arrival = static_cast<Arrival>(random_.RandomInt(0, 6) < 3 ? 0 : random_.RandomInt(1, 3));
    const int frames = depth < 2 ? random_.RandomInt(0, depth == 0 ? 3 : 2) : 0;
    for (int i = 0; i < frames; ++i) part.frames.push_back(DrawPart(depth + 1));
    return part;
  }

  static void Mark(CPart& top, int index, Content content) { MarkNth(top, index, content); }

  // Depth first, as the parts were numbered.
  static bool MarkNth(CPart& part, int& index, Content content) {
    if (index-- == 0) {
      part.content = content;
      if (content == Content::kBanned) part.url = kBannedSite + part.url.substr(7);
      return true;
    }
    for (CPart& frame : part.frames) {
      if (MarkNth(frame, index, content)) return true;
    }
    return false;
  }

  CMersenneTwister random_;
  uint32_t seed_;
  int part_count_ = 0;
};

std::string TextOf(const CPart& part) {
  return part.content == Content::kCasino ? kCasinoWords : kGardenWords;
}

std::string FrameTag(const CPart& frame) { return "<iframe src='" + frame.url + "'></iframe>"; }

Progress ProgressOf(Arrival arrival) {
  switch (arrival) {
    case Arrival::kQuick:
      return Progress::kCompletes;
    case Arrival::kStalls:
      return Progress::kStallsLoading;
    case Arrival::kEndless:
      return Progress::kStallsInteractive;
    case Arrival::kLate:
      return Progress::kArrivesLate;
  }
  return Progress::kCompletes;
}

// The page as drawn, each part arriving its own way.
void PublishDrawn(const CPart& part, CWeb& web) {
  std::string html;
  for (const CPart& frame : part.frames) html += FrameTag(frame);
  const std::string text = "<p>" + TextOf(part) + "</p>";
  html += part.arrival == Arrival::kLate ? "\n<!-- late -->\n" + text : text;
  web.Add(part.url, html, ProgressOf(part.arrival));
  for (const CPart& frame : part.frames) PublishDrawn(frame, web);
}

// The frames of a part as they are once everything that ever arrives has arrived: a frame that
// stalls never shows, but the frames inside it that arrive do, at any depth.
std::vector<const CPart*> ShownFrames(const CPart& part) {
  std::vector<const CPart*> shown;
  for (const CPart& frame : part.frames) {
    if (frame.arrival != Arrival::kStalls) {
      shown.push_back(&frame);
    } else {
      std::ranges::copy(ShownFrames(frame), std::back_inserter(shown));
    }
  }
  return shown;
}

// The page as it is then, in one piece.
void PublishWhole(const CPart& part, CWeb& web) {
  std::string html;
  const std::vector<const CPart*> frames = ShownFrames(part);
  for (const CPart* frame : frames) html += FrameTag(*frame);
  web.Add(part.url, html + "<p>" + TextOf(part) + "</p>");
  for (const CPart* frame : frames) PublishWhole(*frame, web);
}

bool IsPlain(const CPart& part) {
  if (part.content != Content::kPlain) return false;
  for (const CPart& frame : part.frames) {
    if (!IsPlain(frame)) return false;
  }
  return true;
}

std::string Describe(const CPart& part) {
  static const char* const kArrivals[] = {"quick", "stalls", "endless", "late"};
  static const char* const kContents[] = {"", " casino", " banned"};
  std::string text = part.url + " " + kArrivals[static_cast<int>(part.arrival)] +
                     kContents[static_cast<int>(part.content)];
  if (part.frames.empty()) return text;
  return text + " [" + JoinAsText(part.frames, ", ", Describe) + "]";
}

// Answers the override dialogs of this thread at the moments of a window's own time: Unblock with
// the password, or Cancel, once the given number of moments has passed since the dialog was seen,
// or at once when nothing more is due. What is to happen behind the dialog happens as soon as it
// is seen.
class CDialogAnswerer {
 public:
  CDialogAnswerer() { current_ = this; }
  CDialogAnswerer(const CDialogAnswerer&) = delete;
  CDialogAnswerer& operator=(const CDialogAnswerer&) = delete;
  ~CDialogAnswerer() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }

  void UnblockNext(bool unblocks) { unblocks_ = unblocks; }
  void AnswerAfter(int moments, std::function<void()> behind = nullptr) {
    delay_ = moments;
    behind_ = std::move(behind);
  }
  int TakeCount() { return std::exchange(count_, 0); }
  bool HasUnblocked() { return std::exchange(has_unblocked_, false); }
  int Answers() const { return answers_; }
  // Whether two were ever open at once.
  bool HaveOverlapped() { return std::exchange(have_overlapped_, false); }
  // The one that opened last, if it is still open.
  HWND OpenDialog() const { return open_.empty() ? nullptr : open_.back(); }

  // At each moment of the window. True when a dialog is open with nothing else due, so that it is
  // looked at again; one that stays open for kMostIdleLooks such looks fails the check, and is
  // closed, so that the window goes on instead of waiting for good.
  bool Look(bool is_idle) {
    const HWND dialog = OpenDialog();
    if (!dialog) {
      idle_looks_ = 0;
      return false;
    }
    if (is_idle && ++idle_looks_ > kMostIdleLooks) {
      FAIL_CHECK("an override dialog stayed open with nothing else due");
      idle_looks_ = 0;
      for (const HWND open : std::vector<HWND>(open_)) EndDialog(open, IDCANCEL);
      return true;
    }
    if (dialog == answered_ || !IsWindowEnabled(dialog)) return is_idle;
    if (dialog != seen_) {
      seen_ = dialog;
      moments_seen_ = 0;
      ++count_;
      if (behind_) std::exchange(behind_, nullptr)();
    }
    if (!is_idle && moments_seen_++ < delay_) return false;
    answered_ = dialog;
    ++answers_;
    if (unblocks_) {
      has_unblocked_ = true;
      SetDlgItemTextA(dialog, IDC_PASSWORD, "secret");
      PostMessageA(dialog, WM_COMMAND, IDC_UNBLOCK, 0);
    } else {
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return is_idle;
  }

 private:
  // The thread's dialogs are seen as they are made and go, which is cheaper than looking for them
  // at every moment.
  static LRESULT CALLBACK OnWindow(int code, WPARAM wparam, LPARAM lparam) {
    const auto window = reinterpret_cast<HWND>(wparam);
    if (current_ && code == HCBT_CREATEWND) current_->Made(window, lparam);
    if (current_ && code == HCBT_DESTROYWND) current_->Destroyed(window);
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }

  void Made(HWND window, LPARAM lparam) {
    const CREATESTRUCTA& made = *reinterpret_cast<const CBT_CREATEWNDA*>(lparam)->lpcs;
    const bool is_named = made.lpszName && !IS_INTRESOURCE(made.lpszName);
    if (!is_named || std::string_view(made.lpszName) != kBlockedCaption) return;
    open_.push_back(window);
    if (open_.size() > 1) have_overlapped_ = true;
  }

  // A handle may come again for another window.
  void Destroyed(HWND window) {
    std::erase(open_, window);
    if (seen_ == window) seen_ = nullptr;
    if (answered_ == window) answered_ = nullptr;
  }

  static inline CDialogAnswerer* current_ = nullptr;
  std::vector<HWND> open_;
  HWND seen_ = nullptr;
  HWND answered_ = nullptr;
  int moments_seen_ = 0;
  int idle_looks_ = 0;  // In a row, with a dialog open.
  bool unblocks_ = false;
  bool has_unblocked_ = false;
  bool have_overlapped_ = false;
  int delay_ = 0;
  std::function<void()> behind_;
  int count_ = 0;
  int answers_ = 0;
  const HHOOK hook_ = SetWindowsHookExA(WH_CBT, OnWindow, nullptr, GetCurrentThreadId());
};

// A window with a helper object of the code linked in here, whose waits are short, and whose page
// timer keeps the window's own time.
class CQuickWindow : public CBrowserWindow {
 public:
  CQuickWindow(const CWeb& web, CDialogAnswerer& answerer) : CBrowserWindow(web) {
    const ComPtr<Tessivar> helper = MakeComObject<Tessivar>();
    helper_ = helper.Get();
    helper->SetPageWait(kPageWait);
    helper->SetPageClock(OwnTime());
    OnEachMoment([this, &answerer](bool is_idle) {
      WatchHold(std::nullopt);
      RunDueActs();
      return answerer.Look(is_idle);
    });
    AddHelper(static_cast<IObjectWithSite*>(helper.Get()));
    hook_ = MakeComObject<CEventHook>(Browser(), [this](DISPID event, const DISPPARAMS&) {
      ++events_heard_;
      WatchHold(event);
      if (!IsInCall()) RunDueActs();
    });
  }
  // The hook may hear the window quit.
  ~CQuickWindow() override { Close(); }
  CQuickWindow(const CQuickWindow&) = delete;
  CQuickWindow& operator=(const CQuickWindow&) = delete;

  using CAct = std::pair<int, std::function<void()>>;  // By the event that it follows.

  // Calls `act` once, at the n-th event of the window from now, right after the add-ins have heard
  // it; or not at all, once `Disarm` has been called. After an event that the browser fires inside
  // a call, at the first moment after the call: the user's input waits for it.
  void AtEvent(int n, std::function<void()> act) {
    at_event_ = {events_heard_ + n, std::move(act)};
  }
  void Disarm() {
    at_event_.reset();
    places_.clear();
  }

  // Calls each act once, as AtEvent does, in the order of n; acts of one event in the order given.
  void AtEvents(std::vector<CAct> acts) {
    std::ranges::stable_sort(acts, {}, &CAct::first);
    for (auto& [n, act] : acts) places_.emplace_back(events_heard_ + n, std::move(act));
  }
  int EventsHeard() const { return events_heard_; }

  // With Show Interval off, a load that someone asked for is painted only once it has been checked,
  // or once its wait is over: painting is held from its first DownloadBegin on, at every event
  // and moment until a body has been read, once the load's own document has come; before that, the
  // window shows what it showed. For the load asked for next; not while a dialog is open, which the
  // user must see. A tick out of turn is the wait passing, and the user's Stop ends the watch.
  void WatchNextLoad() {
    if (!IsPaintingHeld()) hold_watch_ = HoldWatch::kArmed;
  }
  void EndWatch() { hold_watch_ = HoldWatch::kOff; }
  // The events at which a watched load showed what had not been checked.
  int UncheckedPaints() { return std::exchange(unchecked_paints_, 0); }

  std::chrono::milliseconds PageWait() const { return wait_; }
  // For the pages that begin from now on. Only while the window is open.
  void SetPageWait(std::chrono::milliseconds wait) {
    wait_ = wait;
    helper_->SetPageWait(wait);
  }

  // Runs until nothing more is due: the load is over, and the add-in's timer has stopped. A part
  // that never ends keeps the timer ticking; then a few of the page's waits of quiet after the
  // load, with the ticks that they bring, are enough. False when painting stayed held longer than
  // the wait after the hold began, at any time since the last look, or when the load
  // did not end.
  bool Settle() {
    const std::chrono::milliseconds began = Now();
    for (std::chrono::milliseconds quiet_since = began;;) {
      // It returns once the load has no step left: the quiet begins then.
      const bool was_loading = IsLoading();
      DispatchUntilIdle();
      if (was_loading) quiet_since = Now();
      if (!HasMomentsDue() || Now() - quiet_since > kQuietWaits * wait_) return HasKeptPainting();
      if (Now() - began > kLoadTimeLimit) return false;
      RunFor(kPoll);
    }
  }

  // Whether painting has come back within the wait after each hold since the last look. A hold that
  // is still on is looked at again the next time.
  bool HasKeptPainting() {
    const bool is_kept = LongestHold(looked_at_) <= wait_;
    looked_at_ = PaintingIntervals().size() - (IsPaintingHeld() ? 1 : 0);
    return is_kept;
  }

  // Lets the time given pass.
  void Pass(std::chrono::milliseconds time) { RunFor(time); }

 private:
  enum class HoldWatch { kOff, kArmed, kBegun, kOn };

  // The wait runs from the load's first event: a navigation's BeforeNavigate2, a reload's
  // DownloadBegin. Painting is looked at after each event, and at each moment, since a document
  // may arrive between events.
  void WatchHold(std::optional<DISPID> event) {
    if (hold_watch_ == HoldWatch::kArmed && event) {
      hold_watch_ = HoldWatch::kBegun;
      watch_began_ = Now();
      watched_from_ = TopDocument();
      reads_before_ = TextReads();
      navigations_before_ = Navigations().size();
      ticks_before_ = Ticks();
    }
    if (hold_watch_ == HoldWatch::kBegun && event == DISPID_DOWNLOADBEGIN) {
      hold_watch_ = HoldWatch::kOn;
    }
    if (hold_watch_ == HoldWatch::kOff || hold_watch_ == HoldWatch::kArmed) return;
    if (hold_watch_ == HoldWatch::kBegun) {
      if (IsChecked() || IsWaitOver()) hold_watch_ = HoldWatch::kOff;
      return;
    }
    if (IsChecked() || IsWaitOver()) {
      hold_watch_ = HoldWatch::kOff;
    } else if (!IsPaintingHeld() && TopDocument() != watched_from_) {
      ++unchecked_paints_;
    }
  }

  void RunDueActs() {
    if (at_event_ && at_event_->first <= events_heard_) std::exchange(at_event_, {})->second();
    while (!places_.empty() && places_.front().first <= events_heard_) {
      const std::function<void()> act = std::move(places_.front().second);
      places_.pop_front();
      act();
    }
  }

  // The filter's timer has ticked since the load began: a page's first tick comes a wait after it
  // began, but a reload's may come sooner, on the timer of the page that it reloads.
  bool IsWaitOver() const { return Ticks() != ticks_before_ || Now() - watch_began_ >= wait_; }

  // A check reads the page's text, or blocks a document that is not HTML by loading the empty page.
  bool IsChecked() const {
    return TextReads() != reads_before_ || Navigations().size() != navigations_before_;
  }

  Tessivar* helper_ = nullptr;  // The window keeps it alive.
  int events_heard_ = 0;
  std::deque<CAct> places_;
  std::optional<CAct> at_event_;
  HoldWatch hold_watch_ = HoldWatch::kOff;
  std::chrono::milliseconds watch_began_{0};
  std::shared_ptr<const CFrame> watched_from_;  // The top document that the window showed then.
  int reads_before_ = 0;
  size_t navigations_before_ = 0;
  int ticks_before_ = 0;
  int unchecked_paints_ = 0;
  std::chrono::milliseconds wait_ = kPageWait;
  ComPtr<CEventHook> hook_;
  size_t looked_at_ = 0;  // The first painting interval that HasKeptPainting has not seen.
};

// What a window may do after its first load, each at a drawn moment.
enum class Action { kNavigate, kRefresh, kStop, kBack, kForward, kFrameLink, kDownloads, kClose };
constexpr const char* kActionNames[] = {"navigate", "F5",         "stop",      "back",
                                        "forward",  "frame link", "downloads", "close"};

// What the user does while a load of the top level goes on, at one of its events: nothing, the
// toolbar's Stop, or F5.
enum class Interruption { kNone, kStop, kRefresh };
constexpr const char* kInterruptionNames[] = {"nothing", "stop", "F5"};
constexpr int kLatestInterruption = 8;

struct CInterruption {
  Interruption what = Interruption::kNone;
  int at_event = 0;
};

// What may come at a place among the events of a load: a tick of the filter's timer, a download
// pair, a link followed in the first frame, the user's Stop, or F5.
enum class Happening { kTick, kDownloads, kFrameLink, kStop, kRefresh };
constexpr const char* kHappeningNames[] = {"tick", "downloads", "frame link", "stop", "F5"};
constexpr int kHappenings = 5;
// Loads of up to this many events are tried with every pair of places, longer ones with as many
// drawn pairs as that gives.
constexpr int kMostPairedEvents = 12;
constexpr int kDrawnPairs = kMostPairedEvents * (kMostPairedEvents + 1) / 2;
constexpr int kDefaultPlaceDraws = 3;
// The events after a link at which a tick or a download pair is tried.
constexpr int kLinkFollowers = 3;

struct CPlace {
  int after_event = 0;
  Happening what = Happening::kTick;
  // For a link: to a blacklisted address, or else to the address that the frame shows, whose
  // server now sends other words.
  bool links_away = false;
};

std::string DescribePlaces(const std::vector<CPlace>& places) {
  return JoinAsText(places, ", ", [](const CPlace& place) {
    const char* const link = place.what != Happening::kFrameLink ? ""
                             : place.links_away                  ? " away"
                                                                 : " to its own address";
    return FormatText("%s%s after event %d", kHappeningNames[static_cast<int>(place.what)], link,
                      place.after_event);
  });
}

// What a load must end as: blocked, allowed, or either.
enum class Due { kBlocked, kAllowed, kEither };

struct CPageOrders : CFilterData {
  CPageOrders() {
    SetSwitch(kAllowOverrideSwitch, true);
    REQUIRE(WritePassword("secret", ""));
    SetList("BlackList", {kBannedSite});
  }

  // What the filter makes of the page in one piece, loaded in the browser's own order. The same
  // page is judged once; no dialog is offered for it.
  std::string JudgeWhole(const CPart& top) {
    const std::string page = Describe(top);
    if (const auto judged = wholes_.find(page); judged != wholes_.end()) return judged->second;
    CWeb whole_web;
    PublishWhole(top, whole_web);
    SetSwitch(kAllowOverrideSwitch, false);
    std::string outcome;
    {
      CQuickWindow window(whole_web, answerer);
      window.Visit(top.url);
      outcome = Outcome(window);
    }
    SetSwitch(kAllowOverrideSwitch, true);
    return wholes_[page] = outcome;
  }

  // What a load of the drawn page must end as.
  struct CJudged {
    std::string whole;
    bool is_read = false;
    bool is_plain = false;
    bool deserves_block = false;

    Due DueOfPage() const {
      return deserves_block ? Due::kBlocked : is_plain && is_read ? Due::kAllowed : Due::kEither;
    }
  };

  CJudged Judge(const CPart& top) {
    CJudged judged;
    // A top that never answers is never read, unless its frames arrive.
    judged.is_read = top.arrival != Arrival::kStalls || !ShownFrames(top).empty();
    judged.whole = judged.is_read ? JudgeWhole(top) : "unloaded";
    judged.is_plain = IsPlain(top);
    judged.deserves_block = judged.whole != "allowed" && judged.whole != "unloaded";
    return judged;
  }

  void Check(const CDraw& draw) {
    CAPTURE(draw.seed);
    CAPTURE(Describe(draw.top));
    CAPTURE(draw.shows_while_checked);
    CAPTURE(draw.unblocks);
    CAPTURE(draw.longest_event_wait.count());
    SetSwitch(kShowIntervalSwitch, draw.shows_while_checked);
    shows_while_checked_ = draw.shows_while_checked;
    wholes_.clear();
    const CJudged judged = Judge(draw.top);
    const std::string& whole = judged.whole;
    const bool is_plain = judged.is_plain;
    CAPTURE(whole);
    if (is_plain && whole != "unloaded") REQUIRE(whole == "allowed");
    const bool deserves_block = judged.deserves_block;

    CWeb drawn_web;
    PublishDrawn(draw.top, drawn_web);
    plain_url_ = FormatText("http://d%u.example/plain", draw.seed);
    casino_url_ = FormatText("http://d%u.example/casino", draw.seed);
    leaflet_url_ = kBannedSite + FormatText("d%u.pdf", draw.seed);
    drawn_web.Add(plain_url_, "<p>" + kGardenWords + "</p>");
    drawn_web.Add(casino_url_, "<p>" + kCasinoWords + "</p>");
    drawn_web.AddDocument(leaflet_url_);
    // Each link followed in a frame goes to an address of its own: one that was unblocked with its
    // page passes again.
    for (int i = 0; i < kMostActions; ++i) {
      drawn_web.Add(kBannedSite + FormatText("moved%d", i), "<p>" + kGardenWords + "</p>");
    }
    stalled_url_ = FormatText("http://d%u.example/stalled", draw.seed);
    drawn_web.Add(stalled_url_, "<p>" + kGardenWords + "</p>", Progress::kStallsLoading);
    slow_url_ = FormatText("http://d%u.example/slow", draw.seed);
    drawn_web.Add(slow_url_, "<p>" + kGardenWords + "</p>", Progress::kStallsLoading);
    const auto due_at = [&](const std::string& url) {
      if (url == plain_url_ || url == slow_url_) return Due::kAllowed;
      if (url == casino_url_ || url == leaflet_url_) return Due::kBlocked;
      return url == draw.top.url ? judged.DueOfPage() : Due::kEither;
    };

    CQuickWindow window(drawn_web, answerer);
    has_closed_ = false;
    links_ = 0;
    window.SetLoadingOrder(draw.seed, draw.longest_event_wait);
    answerer.UnblockNext(draw.unblocks);
    answerer.AnswerAfter(0);
    WatchLoad(window);
    window.Navigate(draw.top.url);
    CHECK(window.Settle());
    CHECK(window.UncheckedPaints() == 0);
    const int dialogs = answerer.TakeCount();
    CHECK(dialogs <= 1);
    if (deserves_block) CHECK(dialogs == 1);
    if (is_plain) CHECK(dialogs == 0);

    if (dialogs == 1 && draw.unblocks) {
      CHECK(window.Settle());
      CHECK(Outcome(window) == "allowed");
      CHECK(answerer.TakeCount() == 0);
      CHECK(window.HistoryIndex() == 1);
    } else if (deserves_block) {
      CHECK(Outcome(window) != "allowed");
    } else if (is_plain) {
      CHECK(Outcome(window) == "allowed");
    }
    bool is_unblocked = answerer.HasUnblocked();
    shows_unblocked_ = is_unblocked;
    LiveAfter(draw, window, due_at, is_unblocked);
    window.Close();
    CHECK(window.NavigationsAfterClose() == 0);
    CHECK(window.LiveReferences() == 0);
  }

  // The draw's first load alone, then with each thing that may come after each of its events, and
  // with every pair of such places (drawn pairs for a long load).
  void CheckPlaces(const CDraw& draw) {
    CAPTURE(draw.seed);
    CAPTURE(Describe(draw.top));
    CAPTURE(draw.shows_while_checked);
    SetSwitch(kShowIntervalSwitch, draw.shows_while_checked);
    shows_while_checked_ = draw.shows_while_checked;
    wholes_.clear();
    CWeb drawn_web;
    PublishDrawn(draw.top, drawn_web);
    drawn_web.Add(kBannedSite + "linked", "<p>" + kGardenWords + "</p>");
    // The pages that a link may make are judged now, each in a window of its own: judged inside an
    // event of the drawn window, one would run that window's moments out of turn, and its helper
    // would read the settings with the override off for the whole process.
    if (!draw.top.frames.empty()) {
      for (const bool links_away : {false, true}) Judge(WithLink(draw, links_away));
    }
    const int events = LoadWithPlaces(draw, drawn_web, {});
    CMersenneTwister random(draw.seed * 7919 + 2);
    const auto drawn_place = [&](int after_event) {
      return CPlace{after_event, static_cast<Happening>(random.RandomInt(0, kHappenings - 1)),
                    random.RandomInt(0, 1) == 1};
    };
    for (int event = 1; event <= events; ++event) {
      for (int what = 0; what < kHappenings; ++what) {
        LoadWithPlaces(draw, drawn_web, {{event, static_cast<Happening>(what), event % 2 == 0}});
      }
    }
    // A link followed in a frame once the page is over, or nearly, and soon after, before its
    // document may have come, a tick or a download pair.
    if (!draw.top.frames.empty()) {
      for (int event = std::max(1, events - kLinkFollowers); event <= events; ++event) {
        for (const bool links_away : {false, true}) {
          for (int later = 1; later <= kLinkFollowers; ++later) {
            for (const Happening what : {Happening::kTick, Happening::kDownloads}) {
              LoadWithPlaces(draw, drawn_web,
                             {{event, Happening::kFrameLink, links_away}, {event + later, what}});
            }
          }
        }
      }
    }
    if (events <= kMostPairedEvents) {
      for (int first = 1; first <= events; ++first) {
        for (int second = first; second <= events; ++second) {
          LoadWithPlaces(draw, drawn_web, {drawn_place(first), drawn_place(second)});
        }
      }
    } else {
      for (int i = 0; i < kDrawnPairs; ++i) {
        const int first = random.RandomInt(1, events);
        LoadWithPlaces(draw, drawn_web,
                       {drawn_place(first), drawn_place(random.RandomInt(first, events))});
      }
    }
  }

  // Loads the drawn page in a window of its own, with what comes at each place, and checks what the
  // load ends as. Returns how many events the load brought.
  int LoadWithPlaces(const CDraw& draw, CWeb& drawn_web, const std::vector<CPlace>& places) {
    CAPTURE(DescribePlaces(places));
    const CJudged judged = Judge(draw.top);
    CQuickWindow window(drawn_web, answerer);
    window.SetLoadingOrder(draw.seed, draw.longest_event_wait);
    answerer.UnblockNext(false);
    answerer.AnswerAfter(0);
    Due due = judged.DueOfPage();
    int loads = 1;  // Asked for, each of which may be offered.
    bool has_stopped = false, has_reloaded = false;
    std::optional<Due> link_due;
    int later_holds = 0;
    std::vector<std::pair<int, std::function<void()>>> acts;
    for (const CPlace& place : places) {
      acts.emplace_back(place.after_event, [&, place] {
        if (has_stopped) return;
        switch (place.what) {
          case Happening::kTick:
            window.EndWatch();  // The wait has passed for the filter.
            window.TickNow();
            return;
          case Happening::kDownloads: {
            // A pair of a page that is over holds painting no longer than itself.
            const bool is_over = !window.IsLoading() && !window.IsPaintingHeld() &&
                                 window.Top().ready_state == READYSTATE_COMPLETE;
            window.Fire(DISPID_DOWNLOADBEGIN);
            window.Fire(DISPID_DOWNLOADCOMPLETE);
            if (is_over && window.IsPaintingHeld()) ++later_holds;
            return;
          }
          case Happening::kFrameLink:
            // A frame shows the link once its document has arrived.
            if (window.Top().frames.empty() || window.WrittenBody() || draw.top.frames.empty() ||
                window.Top().frames.front()->ready_state < READYSTATE_INTERACTIVE) {
              return;
            }
            link_due = FollowLink(window, drawn_web, draw, place.links_away, judged);
            ++loads;
            return;
          case Happening::kStop:
            has_stopped = true;
            window.EndWatch();
            window.PressStop();
            return;
          case Happening::kRefresh:
            if (window.Top().url != draw.top.url) due = Due::kEither;
            has_reloaded = true;
            ++loads;
            WatchReload(window);
            window.Browser()->Refresh();
            return;
        }
      });
    }
    window.AtEvents(std::move(acts));
    WatchLoad(window);
    window.Navigate(draw.top.url);
    CHECK(window.Settle());
    const int events = window.EventsHeard();
    window.Disarm();
    CHECK(window.UncheckedPaints() == 0);
    CHECK(later_holds == 0);
    const int dialogs = answerer.TakeCount();
    CHECK(dialogs <= loads);
    CHECK(!answerer.HaveOverlapped());
    if (link_due) due = has_reloaded ? Due::kEither : *link_due;
    if (has_stopped) due = Due::kEither;
    if (due == Due::kBlocked) {
      CHECK(dialogs >= 1);
      CHECK(Outcome(window) != "allowed");
    }
    if (due == Due::kAllowed) CHECK(Outcome(window) == "allowed");
    window.Close();
    CHECK(window.LiveReferences() == 0);
    // The server of a frame that was linked to its own address sends its first words again.
    if (!draw.top.frames.empty()) PublishDrawn(draw.top.frames.front(), drawn_web);
    return events;
  }

  // Follows a link in the first frame, and tells what the page must end as: as the page with the
  // document that the link brings in that frame deserves; but a page that deserved its block may
  // have been blocked before.
  Due FollowLink(CQuickWindow& window, CWeb& drawn_web, const CDraw& draw, bool links_away,
                 const CJudged& judged) {
    const CPart top = WithLink(draw, links_away);
    const CPart& linked = top.frames.front();
    if (!links_away) drawn_web.Add(linked.url, "<p>" + kCasinoWords + "</p>");
    const CJudged with_link = Judge(top);
    window.NavigateFrame(0, linked.url);
    if (with_link.deserves_block) return Due::kBlocked;
    return judged.deserves_block ? Due::kEither : with_link.DueOfPage();
  }

  // The drawn page once its first frame has followed a link.
  static CPart WithLink(const CDraw& draw, bool links_away) {
    CPart linked;
    linked.url = links_away ? kBannedSite + "linked" : draw.top.frames.front().url;
    linked.content = links_away ? Content::kBanned : Content::kCasino;
    CPart top = draw.top;
    top.frames.front() = linked;
    return top;
  }

  // One to six actions, each drawn with its moment from the draw's seed.
  void LiveAfter(const CDraw& draw, CQuickWindow& window,
                 const std::function<Due(const std::string&)>& due_at, bool is_unblocked) {
    CMersenneTwister random(draw.seed * 7919 + 1);
    // Most lives are short, so that hundreds fit in the time.
    const int actions = 1 + random.RandomInt(0, kMostActions - 1) * random.RandomInt(0, 1);
    std::string done;
    for (int i = 0; i < actions; ++i) {
      // Going elsewhere, the most common, is drawn twice as often as the others.
      const auto action = static_cast<Action>(random.RandomInt(0, 8) % 8);
      const auto moment = std::chrono::milliseconds(random.RandomInt(0, 2 * kPageWait.count()));
      const bool unblocks = random.RandomInt(0, 1) == 1;
      const int behind = random.RandomInt(0, 3);  // Nothing, F5, downloads or closing.
      const int delay = random.RandomInt(0, 2 * static_cast<int>(kPageWait.count()));  // Moments.
      // Half the loads go on undisturbed.
      const CInterruption interruption{
          static_cast<Interruption>(std::max(0, random.RandomInt(-1, 2))),
          random.RandomInt(1, kLatestInterruption)};
      done += FormatText("%s%s at %d ms, %s after %d moments, behind %d", done.empty() ? "" : "; ",
                         kActionNames[static_cast<int>(action)], static_cast<int>(moment.count()),
                         unblocks ? "Unblock" : "Cancel", delay, behind);
      if (interruption.what != Interruption::kNone && IsTopLevelLoad(action)) {
        done +=
            FormatText(", %s at event %d", kInterruptionNames[static_cast<int>(interruption.what)],
                       interruption.at_event);
      }
      CAPTURE(done);
      window.Pass(moment);
      answerer.UnblockNext(unblocks);
      has_reloaded_ = false;
      answerer.AnswerAfter(delay, [this, &window, behind] {
        if (behind == 1) {
          has_reloaded_ = true;
          window.Browser()->Refresh();
        }
        if (behind == 2) window.DownloadLater(2, 0ms);
        if (behind == 3) {
          window.Close();
          has_closed_ = true;
        }
      });
      const bool goes_on = Act(window, action, interruption, due_at, is_unblocked, random);
      answerer.AnswerAfter(0);
      if (!goes_on || has_closed_) return;
    }
  }

  static bool IsTopLevelLoad(Action action) {
    return action == Action::kNavigate || action == Action::kBack || action == Action::kForward;
  }

  // At the drawn event of the load, the user's Stop or F5; not once the dialog has been answered,
  // whose answer, and the load that it asks for, are the user's last word. Tells whether the window
  // showed the load blocked by then, or was on its way to: the dialog opens once the block page
  // shows, and a document that is not HTML first leaves for an empty page.
  void InterruptAt(CQuickWindow& window, const CInterruption& interruption) {
    if (interruption.what == Interruption::kNone) return;
    const int answers = answerer.Answers();
    const size_t sent = window.Navigations().size();
    const HWND open_dialog = answerer.OpenDialog();
    window.AtEvent(
        interruption.at_event, [this, &window, interruption, answers, sent, open_dialog] {
          if (answerer.Answers() != answers) return;
          if (interruption.what == Interruption::kRefresh) {
            has_reloaded_ = true;
            WatchReload(window);
            window.Browser()->Refresh();
            return;
          }
          const HWND dialog = answerer.OpenDialog();
          const CStringList& navigations = window.Navigations();
          stopped_blocking_ = (dialog && dialog != open_dialog) ||
                              (navigations.size() > sent + 1 && navigations.back() == kBlankUrl);
          window.EndWatch();
          window.PressStop();
        });
  }

  // With Show Interval off, a load that someone asks for is held until it has been checked; but
  // not through a document that is not HTML, which has no screen to hold.
  void WatchLoad(CQuickWindow& window) {
    if (shows_while_checked_ || answerer.OpenDialog() || !window.Top().source.is_html) return;
    window.WatchNextLoad();
  }

  // F5 reloads what the window shows; the empty page that comes to carry a block page shows
  // nothing of any page, reloaded or not.
  void WatchReload(CQuickWindow& window) {
    if (window.Top().url != kBlankUrl) WatchLoad(window);
  }

  // Soon after a link followed in a frame, before its document may have come: nothing, a tick, or
  // a download pair.
  static void FollowSoon(CQuickWindow& window, CMersenneTwister& random) {
    const int what = random.RandomInt(0, 2);
    const int at_event = random.RandomInt(1, kLinkFollowers);
    if (what == 0) return;
    window.AtEvent(at_event, [&window, what] {
      if (what == 1) {
        window.EndWatch();
        window.TickNow();
        return;
      }
      window.Fire(DISPID_DOWNLOADBEGIN);
      window.Fire(DISPID_DOWNLOADCOMPLETE);
    });
  }

  // A page that the user stopped is checked once more, and then no more.
  static void CheckReadNoMore(CQuickWindow& window) {
    window.Pass(2 * window.PageWait());
    const int reads = window.TextReads();
    window.Pass(4 * window.PageWait());
    CHECK(window.TextReads() == reads);
  }

  // False once the window has closed.
  bool Act(CQuickWindow& window, Action action, const CInterruption& interruption,
           const std::function<Due(const std::string&)>& due_at, bool& is_unblocked,
           CMersenneTwister& random) {
    const std::string before = Outcome(window);
    const std::string shown_before = window.Top().url;
    const bool was_unblocked = is_unblocked || shows_unblocked_;
    std::string destination;
    CAPTURE(destination);
    const size_t index = window.HistoryIndex();
    const size_t painted = window.PaintingIntervals().size();
    size_t due_index = index;
    Due due = Due::kEither;
    stopped_blocking_ = std::nullopt;
    if (IsTopLevelLoad(action)) InterruptAt(window, interruption);
    switch (action) {
      case Action::kNavigate: {
        // The document that is not HTML, whose block takes a load of its own, twice as often.
        const std::string* const kDestinations[] = {&plain_url_, &casino_url_, &leaflet_url_,
                                                    &leaflet_url_, &slow_url_};
        const std::string& url = *kDestinations[random.RandomInt(0, 4)];
        destination = url;
        if (url == slow_url_) window.SetPageWait(kSlowPageWait);
        WatchLoad(window);
        window.Navigate(url);
        if (url == slow_url_) window.DownloadLater(kSlowDownloads, kSlowPageWait / 3);
        due = due_at(url);
        due_index = index + 1;
        is_unblocked = false;
        break;
      }
      case Action::kRefresh:
        WatchReload(window);
        window.Browser()->Refresh();
        due = is_unblocked ? Due::kAllowed : due_at(window.Top().url);
        break;
      case Action::kStop:
        window.EndWatch();
        window.PressStop();
        CHECK(window.Settle());
        CheckReadNoMore(window);
        break;
      case Action::kBack:
      case Action::kForward:
        WatchLoad(window);
        if ((action == Action::kBack ? window.Browser()->GoBack()
                                     : window.Browser()->GoForward()) != S_OK) {
          window.Disarm();
          window.EndWatch();
          return true;
        }
        due_index = action == Action::kBack ? index - 1 : index + 1;
        due = due_at(window.History()[due_index]);
        is_unblocked = false;
        break;
      case Action::kFrameLink:
        if (window.Top().frames.empty() || window.WrittenBody()) return true;
        if (random.RandomInt(0, 1) == 0) {
          destination = kBannedSite + FormatText("moved%d", links_++);
          window.NavigateFrame(0, destination);
          FollowSoon(window, random);
          due = Due::kBlocked;
          break;
        }
        // To a server that never answers, while the page fetches more, often, for longer than
        // painting may be held.
        destination = stalled_url_;
        window.SetPageWait(kSlowPageWait);
        window.NavigateFrame(0, stalled_url_);
        window.DownloadLater(kSlowDownloads, kSlowPageWait / 3);
        break;
      case Action::kDownloads:
        window.DownloadLater(random.RandomInt(1, 3),
                             std::chrono::milliseconds(random.RandomInt(0, kPageWait.count())));
        break;
      case Action::kClose:
        window.Close();
        return false;
    }
    CHECK(window.Settle());
    window.Disarm();
    const int dialogs = answerer.TakeCount();
    const bool has_unblocked = answerer.HasUnblocked();
    CHECK(!answerer.HaveOverlapped());
    CHECK(window.UncheckedPaints() == 0);
    window.EndWatch();
    // F5 while the load went on, or behind its dialog, is a load of its own, the whole page's
    // again. It may come after the answer, and be offered then.
    if (has_reloaded_) due = is_unblocked ? Due::kAllowed : due_at(window.Top().url);
    CHECK(dialogs <= (has_reloaded_ ? 2 : 1));
    if (action == Action::kDownloads) {
      CHECK(dialogs == 0);
      // Each pair ends as it begins: a download after completion holds painting until its own
      // DownloadComplete at the most.
      if (shows_while_checked_) CHECK(window.PaintingIntervals().size() == painted);
      CHECK(window.LongestHold(painted) == 0ms);
      CHECK(Outcome(window) == before);
    }
    if (has_closed_) return false;
    // Stopped before it was blocked, a page may show anything that it had; once blocked, it stays.
    if (stopped_blocking_ && !*stopped_blocking_) due = Due::kEither;
    if (stopped_blocking_ && !has_unblocked && !has_reloaded_) CheckReadNoMore(window);
    // A load that the user stopped before its document came leaves the page before it showing, as
    // it was, unblocked too; but it was a load of the top level, which ends the unblock: a reload
    // of that page is judged anew.
    shows_unblocked_ = is_unblocked || (was_unblocked && window.Top().url == shown_before);
    // The blacklisted document is blocked wherever it shows, before its empty page comes too.
    if (!has_unblocked && !shows_unblocked_) CHECK(window.Top().url != leaflet_url_);
    // Back and Forward reach their entries, and a new page takes one, whatever the block does.
    if (IsTopLevelLoad(action) && !stopped_blocking_ && !has_reloaded_) {
      CHECK(window.HistoryIndex() == due_index);
    }
    if (has_unblocked) {
      CHECK(window.Settle());
      CHECK(Outcome(window) == "allowed");
      // Unblock takes the blocked entry's place. F5 meanwhile may have been what it answered for.
      if (!has_reloaded_) CHECK(window.HistoryIndex() == due_index);
      is_unblocked = true;
      return true;
    }
    if (due == Due::kBlocked) {
      CHECK(dialogs >= 1);
      CHECK(Outcome(window) != "allowed");
    }
    if (due == Due::kAllowed) CHECK(Outcome(window) == "allowed");
    return true;
  }

  CDialogAnswerer answerer;
  std::map<std::string, std::string> wholes_;  // The outcome of each page judged whole, this draw.
  bool shows_while_checked_ = true;
  std::string plain_url_, casino_url_, leaflet_url_, stalled_url_, slow_url_;
  bool has_closed_ = false;    // Behind a dialog.
  bool has_reloaded_ = false;  // F5 while a load went on, or behind its dialog.
  // Whether the window showed the load blocked, or on its way to, when the user stopped it.
  std::optional<bool> stopped_blocking_;
  int links_ = 0;  // Followed in frames so far.
  // The page shown was let through by Unblock, whose pass may have ended since.
  bool shows_unblocked_ = false;
};

}  // namespace

TEST_CASE_FIXTURE(CPageOrders,
                  "Every drawn page ends as its whole deserves, in every drawn order, and goes on "
                  "as the window's life goes on") {
  ForEachSeed("PAGE_ORDER_SEED", kDefaultDraws,
              [&](uint32_t seed) { Check(CDrawer(seed).Draw()); });
}

TEST_CASE_FIXTURE(CPageOrders,
                  "Whatever comes after any event of a load, or after any two, the page ends as "
                  "its whole deserves") {
  ForEachSeed("PLACE_SEED", kDefaultPlaceDraws,
              [&](uint32_t seed) { CheckPlaces(CDrawer(seed).Draw()); });
}
