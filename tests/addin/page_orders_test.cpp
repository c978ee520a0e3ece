// Pages of every shape, loaded in drawn orders: whatever the order of their frames' events, the
// filter ends with the verdict that the whole page deserves.
//
// Each draw comes from one seed, which a failing check prints. PAGE_ORDER_SEED=n runs that draw
// alone, and PAGE_ORDER_DRAWS=n sets how many run.

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "addin/resources/dialog_ids.h"
#include "addin/settings_file.h"
#include "addin/tessivar.h"
#include "tests/addin/installed_filter.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"
#include "util/text.h"
#include "util/win32/profile.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short, so that hundreds of pages fit in a minute or two; the events come faster still.
constexpr std::chrono::milliseconds kPageWait{30};
// How late the painting may come back after the wait, on a busy machine.
constexpr std::chrono::milliseconds kPaintingSlack{150};
// A load that takes longer than this is taken to hang.
constexpr std::chrono::milliseconds kLoadTimeLimit{5000};
constexpr int kDefaultDraws = 500;
constexpr DWORD kPollMs = 5;

constexpr char kBlockedCaption[] = "This URL Is Blocked!";
const std::string kBannedSite = "http://banned.example/";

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

// The page as it is once everything that ever arrives has arrived, in one piece: a part that
// stalls never shows, nor anything inside it.
void PublishWhole(const CPart& part, CWeb& web) {
  std::string html;
  for (const CPart& frame : part.frames) {
    if (frame.arrival != Arrival::kStalls) html += FrameTag(frame);
  }
  web.Add(part.url, html + "<p>" + TextOf(part) + "</p>");
  for (const CPart& frame : part.frames) {
    if (frame.arrival != Arrival::kStalls) PublishWhole(frame, web);
  }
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

// Answers the override dialogs of this thread, from whichever message loop runs: Unblock with the
// password, or Cancel.
class CDialogAnswerer {
 public:
  CDialogAnswerer() { current_ = this; }
  CDialogAnswerer(const CDialogAnswerer&) = delete;
  CDialogAnswerer& operator=(const CDialogAnswerer&) = delete;
  ~CDialogAnswerer() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }

  void UnblockNext(bool unblocks) { unblocks_ = unblocks; }
  int TakeCount() { return std::exchange(count_, 0); }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (current_) current_->Answer();
  }

  void Answer() {
    HWND dialog = FindWindowA(nullptr, kBlockedCaption);
    if (!dialog || dialog == answered_ || !IsWindowEnabled(dialog)) return;
    if (GetWindowThreadProcessId(dialog, nullptr) != GetCurrentThreadId()) return;
    answered_ = dialog;
    ++count_;
    if (unblocks_) {
      SetDlgItemTextA(dialog, IDC_PASSWORD, "secret");
      PostMessageA(dialog, WM_COMMAND, IDC_UNBLOCK, 0);
    } else {
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  }

  static inline CDialogAnswerer* current_ = nullptr;
  HWND answered_ = nullptr;
  bool unblocks_ = false;
  int count_ = 0;
  const UINT_PTR timer_ = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer);
};

// A window with a helper object of the code linked in here, whose waits are short.
class CQuickWindow : public CBrowserWindow {
 public:
  explicit CQuickWindow(const CWeb& web) : CBrowserWindow(web) {
    const ComPtr<Tessivar> helper = MakeComObject<Tessivar>();
    helper->SetPageWait(kPageWait);
    AddHelper(static_cast<IObjectWithSite*>(helper.Get()));
  }

  // Dispatches until the load is over and every wait after it has passed. False when painting
  // stayed held too long after its page began, at `began` or at a load that Unblock asked for, or
  // when the load did not end.
  bool Settle(Clock::time_point began) {
    bool painting_kept = true;
    size_t loads = Navigations().size();
    for (Clock::time_point quiet_since = began;;) {
      const Clock::time_point now = Clock::now();
      if (Navigations().size() != loads) {
        loads = Navigations().size();
        began = now;
      }
      if (IsPaintingHeld() && now - began > kPageWait + kPaintingSlack) painting_kept = false;
      if (IsLoading()) quiet_since = now;
      // Complete, or blocked: nothing more is to come.
      const bool is_over =
          !IsLoading() && (Top().ready_state == READYSTATE_COMPLETE || WrittenBody());
      if (is_over || (now - quiet_since > 3 * kPageWait && now - began > 4 * kPageWait)) {
        return painting_kept;
      }
      if (now - began > kLoadTimeLimit) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
      DispatchUntilIdle();
    }
  }
};

std::optional<uint32_t> ChosenSeed() {
  const char* const seed = std::getenv("PAGE_ORDER_SEED");
  return seed ? std::optional(static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)))
              : std::nullopt;
}

int DrawCount() {
  const char* const draws = std::getenv("PAGE_ORDER_DRAWS");
  return draws ? std::atoi(draws) : kDefaultDraws;
}

struct CPageOrders : CFilterData {
  CPageOrders() {
    SetSwitch(kAllowOverrideSwitch, true);
    REQUIRE(WritePassword("secret", ""));
    SetList("BlackList", {kBannedSite});
  }

  // What the filter makes of the page in one piece, loaded in the browser's own order.
  std::string JudgeWhole(const CDraw& draw) {
    CWeb whole_web;
    PublishWhole(draw.top, whole_web);
    CQuickWindow window(whole_web);
    answerer.UnblockNext(false);
    window.Visit(draw.top.url);
    answerer.TakeCount();
    return Outcome(window);
  }

  void Check(const CDraw& draw) {
    CAPTURE(draw.seed);
    CAPTURE(Describe(draw.top));
    CAPTURE(draw.shows_while_checked);
    CAPTURE(draw.unblocks);
    CAPTURE(draw.longest_event_wait.count());
    SetSwitch(kShowIntervalSwitch, draw.shows_while_checked);
    // A top that never answers is never read.
    const std::string whole = draw.top.arrival == Arrival::kStalls ? "unloaded" : JudgeWhole(draw);
    const bool is_plain = IsPlain(draw.top);
    CAPTURE(whole);
    if (is_plain && whole != "unloaded") REQUIRE(whole == "allowed");

    CWeb drawn_web;
    PublishDrawn(draw.top, drawn_web);
    {
      CQuickWindow window(drawn_web);
      window.SetLoadingOrder(draw.seed, draw.longest_event_wait);
      answerer.UnblockNext(draw.unblocks);
      window.Navigate(draw.top.url);
      CHECK(window.Settle(Clock::now()));
      const int dialogs = answerer.TakeCount();
      CHECK(dialogs <= 1);
      const bool deserves_block = whole != "allowed" && whole != "unloaded";
      if (deserves_block) CHECK(dialogs == 1);
      if (is_plain) CHECK(dialogs == 0);

      if (dialogs == 1 && draw.unblocks) {
        CHECK(window.Settle(Clock::now()));
        CHECK(Outcome(window) == "allowed");
        CHECK(answerer.TakeCount() == 0);
        if (!window.Top().frames.empty() && draw.top.arrival != Arrival::kStalls) {
          answerer.UnblockNext(false);
          window.NavigateFrame(0, kBannedSite + "moved");
          CHECK(window.Settle(Clock::now()));
          CHECK(Outcome(window) == "Blacklist 100%");
          CHECK(answerer.TakeCount() == 1);
        }
      } else if (deserves_block) {
        CHECK(Outcome(window) != "allowed");
      } else if (is_plain) {
        CHECK(Outcome(window) == "allowed");
      }
      window.Close();
      CHECK(window.LiveReferences() == 0);
    }
  }

  CDialogAnswerer answerer;
};

}  // namespace

TEST_CASE_FIXTURE(CPageOrders,
                  "Every drawn page ends as its whole deserves, in every drawn order") {
  if (const std::optional<uint32_t> seed = ChosenSeed()) return Check(CDrawer(*seed).Draw());
  const int draws = DrawCount();
  for (int i = 0; i < draws; ++i) Check(CDrawer(static_cast<uint32_t>(i) + 1).Draw());
}
