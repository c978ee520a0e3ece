/*
 * Runs the installed filter in simulated browser windows and checks what the user would see. A
 * case puts pages on the fixture's web, sets switches and lists, opens a window and compares its
 * outcome: "allowed", a category with its percentage, or "Blacklist 100%". The update intervals
 * that the window records show when painting was held and let go, and the log file shows whether
 * the classifier was asked. Visits run on the case's thread while another one answers the dialogs
 * that they open, so the flags and counts passed between the two are atomic.
 */
#include <windows.h>

#include <exdispid.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <list>

#include "addin/resources/dialog_ids.h"
#include "addin/settings_file.h"
#include "platform/lock.h"
#include "tests/addin/event_hook.h"
#include "tests/addin/installed_filter.h"
#include "tests/addin/meanwhile.h"
#include "tests/browser/html/encoding.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/win32/profile.h"

namespace {

using namespace std::chrono_literals;

const std::string kPageUrl = "http://page.example/";
// No case puts a page here, so loading it fails.
const std::string kDeadUrl = "http://dead.example/";
const std::string kBannedUrl = "http://banned.example/";
const std::string kQuickUrl = "http://quick.example/";
const std::string kStalledUrl = "http://stalled.example/";
// The interval that means held painting; an interval of 0 lets it go. One hold thus shows as
// {kHeld, 0} in the window's record.
constexpr LONG kHeld = 3'600'000;
constexpr char kBlockedCaption[] = "This URL Is Blocked!";

std::string Frame(const std::string& url) { return "<iframe src='" + url + "'></iframe>"; }

// The pages that use this are sent with Progress::kArrivesLate, so that a frame ahead of the
// marker can complete before the html behind it is there.
std::string Late(const std::string& html) { return "\n<!-- late -->\n" + html; }

void Close(CUser& user) { user.Await(kBlockedCaption).Click(IDCANCEL); }

// The password has to be the one that AllowOverride stores, or the page would stay blocked.
void Unblock(CUser& user) {
  user.Await(kBlockedCaption).Type(IDC_PASSWORD, "secret").Click(IDC_UNBLOCK);
}

// The override is on, with a password to give.
void AllowOverride() {
  CFilterData::SetSwitch(kAllowOverrideSwitch, true);
  REQUIRE(WritePassword("secret", ""));
}

std::string Meta(const std::string& name, const std::string& content) {
  return "<meta name='" + name + "' content='" + content + "'>";
}

// How often the log file holds the text.
size_t TimesLogged(const CTempFolder& folder, const std::string& text) {
  // Before anything is logged there may be no file, which counts as no hits.
  if (!folder.Has("ContentFiltering.log")) return 0;
  const std::string log = folder.Read("ContentFiltering.log");
  size_t count = 0;
  // The search goes on one character past each hit, so overlapping hits would count too.
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
  return count;
}

// How many scores of the address the log file holds: a check that reaches the classifier logs one
// for each category that is on.
size_t ScoresLogged(const CTempFolder& folder, const std::string& url) {
  // The search is for plain text, so a longer address that starts with this one counts as well.
  return TimesLogged(folder, "URL: " + url);
}

// The address that the arguments of a BeforeNavigate2 name.
std::string NamedUrl(const DISPPARAMS& arguments) {
  // IDispatch passes arguments last to first. BeforeNavigate2 has seven, with the address second,
  // so it stands at index 7 - 2 = 5, as a reference to a VARIANT.
  const VARIANT* url = arguments.rgvarg[arguments.cArgs - 2].pvarVal;
  return ToUtf8(url->bstrVal);
}

bool GoesBlank(const DISPPARAMS& arguments) { return NamedUrl(arguments) == "about:blank"; }

// The update intervals that the screen has been given from the n-th on.
std::vector<LONG> IntervalsFrom(const CBrowserWindow& window, size_t from) {
  const std::vector<LONG>& intervals = window.PaintingIntervals();
  // The index must not exceed the length of the record; callers take it from
  // PaintingIntervals().size() before the step that they watch.
  return {intervals.begin() + static_cast<std::ptrdiff_t>(from), intervals.end()};
}

// Waits, a few of the filter's waits at most, for the load that was asked for after the n-th
// interval to hold painting once, from its first download until its check, and to let it go.
// Returns the longest hold since then.
std::chrono::milliseconds WaitHeldOnce(CBrowserWindow& window, size_t from) {
  // Two new intervals are needed, the hold and its end. Without them front() below might have
  // nothing to read, so the case stops here.
  REQUIRE(window.DispatchUntil([&] { return window.PaintingIntervals().size() >= from + 2; }, 5s));
  const std::vector<LONG> intervals = IntervalsFrom(window, from);
  CHECK(intervals.front() == kHeld);
  // A second kHeld would mean that the page was hidden again after it had been shown.
  CHECK(std::ranges::count(intervals, kHeld) == 1);
  CHECK(!window.IsPaintingHeld());
  return window.LongestHold(from);
}

// What happened while the override dialog of a visit was open.
struct CBehindDialog {
  int other_dialogs = 0;
  bool held_painting = false;
};

// Visits the page, and while its override dialog is open does `behind` on this thread; then
// answers the dialog. A dialog that opens meanwhile is counted and cancelled.
CBehindDialog VisitBehindDialog(CBrowserWindow& window, const std::string& url,
                                const std::function<void()>& behind, bool unblocks) {
  CBehindDialog seen;
  // Set on the window's thread and polled on the one that answers the dialog.
  std::atomic<bool> behind_done = false;
  const auto dialog = [] { return FindWindowA(nullptr, kBlockedCaption); };
  // The visit does not return while the dialog is open, so this has to run from within the visit,
  // once the dialog can be found.
  const CWhenIdle once_open(dialog, [&] {
    // Counting starts here, so that the hold of the visit itself, before the dialog, is not taken
    // for one behind it.
    const size_t painted = window.PaintingIntervals().size();
    behind();
    const auto& intervals = window.PaintingIntervals();
    seen.held_painting = std::find(intervals.begin() + static_cast<std::ptrdiff_t>(painted),
                                   intervals.end(), kHeld) != intervals.end();
    behind_done = true;
  });
  std::atomic<int> other_dialogs = 0;
  DriveDialogs([&] { window.Visit(url); },
               [&](CUser& user) {
                 const CShownDialog first = user.Await(kBlockedCaption);
                 // Looks for other dialogs until the work behind is done, and then answers the
                 // first. last_other keeps a dialog that is still closing from being counted again
                 // on the next round, 10 ms later.
                 for (HWND last_other = nullptr; !behind_done; Sleep(10)) {
                   for (HWND other = nullptr;
                        (other = FindWindowExA(nullptr, other, nullptr, kBlockedCaption));) {
                     if (other == first.Handle() || other == last_other) continue;
                     ++other_dialogs;
                     last_other = other;
                     // Posted, not sent, so that this thread goes on looking without waiting for
                     // the window's thread.
                     PostMessageA(other, WM_COMMAND, IDCANCEL, 0);
                   }
                 }
                 if (unblocks) {
                   first.Type(IDC_PASSWORD, "secret").Click(IDC_UNBLOCK);
                 } else {
                   first.Click(IDCANCEL);
                 }
               });
  seen.other_dialogs = other_dialogs;
  return seen;
}

}  // namespace

// The whitelist goes before the blacklist: "/help" is allowed under a blacklisted host. Both go
// before the classifier: RULES.html passes with casino words, and "/garden" is blocked with
// harmless ones. The row with the Shift_JIS charset passes although it lies under the blacklisted
// host. Four casino words alone do not block a page, which the next case builds on.
TEST_CASE_FIXTURE(CInstalledFilter, "The lists decide first, and then the classifier") {
  SetList("WhiteList", {"http://casino.example/rules", "http://banned.example/help"});
  SetList("BlackList", {"http://banned.example"});
  const std::string kJapanese = "<meta charset='Shift_JIS'>";
  const struct {
    std::string url, html, outcome;
  } cases[] = {
      {kGardenUrl, kGardenWords, "allowed"},
      {kCasinoUrl, kCasinoWords, "Gambling 93%"},
      {kCigarUrl, kCigarWords, "Tobacco 93%"},
      {kPageUrl, "casino poker roulette blackjack", "allowed"},
      {"http://Casino.example/RULES.html", kCasinoWords, "allowed"},
      {"http://banned.example/garden", kGardenWords, "Blacklist 100%"},
      {"http://guest@banned.example/", "", "Blacklist 100%"},
      {"http://banned.example/help", kCasinoWords, "allowed"},
      {"http://banned.example/jp", kJapanese + kCasinoWords, "allowed"},
  };
  CFilteredWindow window(web);
  for (const auto& [url, html, outcome] : cases) {
    web.Add(url, html);
    CHECK_MESSAGE(window.See(url) == outcome, url);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "Title, first META text, image texts and frames all count") {
  web.Add("http://outer.example/", Frame("http://inner.example/"));
  web.Add("http://inner.example/", "<img alt='jackpot'>");
  // The page has four casino words, which are not enough, so the outcome tells whether "jackpot"
  // was counted as the fifth. Of description and keywords the first one found counts and the
  // second does not; author is passed over. The dead frame ahead of the nested ones must not end
  // the reading.
  const std::pair<std::string, bool> fifth_words[] = {
      {"<title>Jackpot</title>", true},
      {Meta("author", "jackpot"), false},
      {Meta("author", "x") + Meta("KEYWORDS", "jackpot"), true},
      {Meta("Description", "jackpot") + Meta("keywords", "x"), true},
      {Meta("description", "x") + Meta("keywords", "jackpot"), false},
      {"<img src='a.gif'><img alt='jackpot'>", true},
      {Frame(kDeadUrl) + Frame("http://outer.example/"), true},
  };
  CFilteredWindow window(web);
  for (const auto& [html, counts] : fifth_words) {
    web.Add(kPageUrl, html + "<p>casino poker roulette blackjack</p>");
    CHECK_MESSAGE(window.See(kPageUrl) == (counts ? "Gambling 93%" : "allowed"), html);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "A category that is switched off blocks nothing") {
  // Tobacco stays on, so filtering as a whole is still at work and the cigar page is blocked.
  SetSwitch("Gambling", false);
  CFilteredWindow window(web);
  CHECK(window.See(kCasinoUrl) == "allowed");
  CHECK(window.See(kCigarUrl) == "Tobacco 93%");
}

TEST_CASE_FIXTURE(CInstalledFilter, "With no category on, filtering is off until a window opens") {
  SetSwitch("Gambling", false);
  SetSwitch("Tobacco", false);
  // With this switch off, a filter at work would hold painting before a check. The empty list of
  // intervals below thus shows that nothing is checked, not even against the blacklist.
  SetSwitch(kShowIntervalSwitch, false);
  SetList("BlackList", {kGardenUrl});
  CFilteredWindow first(web);
  CHECK(first.See(kGardenUrl) == "allowed");
  CHECK(first.PaintingIntervals().empty());

  SUBCASE("and the window still lets go of the filter when it quits") {
    first.Close();
    CHECK(first.LiveReferences() == 0);
    CHECK(Call("DllCanUnloadNow") == S_OK);
  }
  SUBCASE("and the second window turns it on for both") {
    // Opening it is enough: whether filtering is on is shared by the windows, so the blacklist now
    // blocks in the first one.
    const CFilteredWindow second(web);
    CHECK(first.See(kGardenUrl) == "Blacklist 100%");
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A frame that never loads holds the check back for the time limit, and no more") {
  // With the switch off a page is hidden until it is checked, so the end of the hold marks the
  // moment of the check.
  SetSwitch(kShowIntervalSwitch, false);
  const struct {
    // The first outcome is that of the check at the time limit, the second holds once the frame
    // has loaded. In the first row the casino words are in the frame alone, so they can be found
    // only then.
    std::string html, framed, outcome, outcome_when_loaded;
  } cases[] = {
      {"", kCasinoWords, "allowed", "Gambling 93%"},
      {kCasinoWords, "", "Gambling 93%", "Gambling 93%"},
  };
  for (const auto& [html, framed, outcome, outcome_when_loaded] : cases) {
    CAPTURE(html);
    web.Add(kPageUrl, html + Frame(kStalledUrl));
    web.Add(kStalledUrl, framed, Progress::kStallsLoading);
    CFilteredWindow window(web);
    const auto start = std::chrono::steady_clock::now();
    window.Navigate(kPageUrl);
    CHECK(window.DispatchUntil([&] { return window.PaintingIntervals().size() > 1; }, 5s));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The wait is about three seconds. The range leaves room for a slow run, but would fail a
    // check that comes at once or after a second wait.
    CHECK(waited > 2500ms);
    CHECK(waited < 4000ms);
    CHECK(window.PaintingIntervals().front() == kHeld);
    CHECK(!window.IsPaintingHeld());
    CHECK(Outcome(window) == outcome);

    window.FinishStalledLoads();
    CHECK(Outcome(window) == outcome_when_loaded);
  }

  CFilteredWindow window(web);
  for (const std::string& url : {kGardenUrl, kDeadUrl}) {
    window.Visit(url);
    // The last two intervals are the hold of this visit and its end. They have to be there both
    // for a page that loads and for one that fails.
    CHECK(window.PaintingIntervals().end()[-2] == kHeld);
    CHECK(!window.IsPaintingHeld());
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "Text that arrives after a quick frame is judged too") {
  web.Add(kQuickUrl, "<img alt='advertisement'>");
  web.Add(kStalledUrl, "", Progress::kStallsLoading);
  // The quick frame completes before the page's late text is there, so a check at that moment
  // alone would allow the page. In the second page a stalled frame also keeps the whole from
  // completing.
  const std::string pages[] = {
      Frame(kQuickUrl) + Late(kCasinoWords),
      Frame(kQuickUrl) + Frame(kStalledUrl) + Late(kCasinoWords),
  };
  CFilteredWindow window(web);
  for (const std::string& html : pages) {
    web.Add(kPageUrl, html, Progress::kArrivesLate);
    CHECK_MESSAGE(window.See(kPageUrl) == "Gambling 93%", html);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A page offers the override once, and after Unblock passes, but for a frame that "
                  "goes to a blacklisted address") {
  AllowOverride();
  SetList("BlackList", {kBannedUrl});
  web.Add(kQuickUrl, "<img alt='advertisement'>");
  web.Add(kBannedUrl + "page", Frame(kQuickUrl) + Frame(kGardenUrl) + Frame(kBannedUrl + "ad"));
  const struct {
    std::string url, html, outcome;
  } cases[] = {
      {kPageUrl, kCasinoWords + Frame(kQuickUrl) + Frame(kGardenUrl) + Frame(kCigarUrl),
       "Gambling 93%"},
      {kBannedUrl + "page", "", "Blacklist 100%"},
  };
  for (const auto& [url, html, outcome] : cases) {
    CAPTURE(url);
    // The banned page is on the web already; an empty html leaves it as it is.
    if (!html.empty()) web.Add(url, html);
    CFilteredWindow window(web);
    DriveDialogs([&] { window.Visit(url); }, Unblock);
    CHECK(Outcome(window) == "allowed");
    // Unblock loads the address a second time, and that load passes without another question.
    CHECK(window.Navigations() == CStringList{url, url});

    DriveDialogs(
        [&] {
          // The excuse does not cover where a frame goes afterwards, although the frames that came
          // with the page passed, the blacklisted "ad" among them.
          window.NavigateFrame(0, kBannedUrl);
          window.DispatchUntilIdle();
        },
        Close);
    CHECK(Outcome(window) == "Blacklist 100%");

    DriveDialogs(
        [&] {
          // Leaving the page ends the excuse, so the dialog comes back on return, and Close leaves
          // the page blocked.
          window.Visit(kGardenUrl);
          window.Visit(url);
        },
        Close);
    CHECK(Outcome(window) == outcome);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "A frame that follows a link is checked with its whole page") {
  SetList("BlackList", {kBannedUrl});
  web.Add(kPageUrl, Frame(kQuickUrl) + Frame(kGardenUrl) + Frame(kQuickUrl + "2"));
  web.Add(kQuickUrl, "<img alt='advertisement'>");
  CFilteredWindow window(web);
  CHECK(window.See(kPageUrl) == "allowed");
  // Frames count from 0, so this is the last of three, and the harmless ones ahead of it must not
  // end the check. The block page then names the address of the whole page, not that of the frame.
  window.NavigateFrame(2, kBannedUrl);
  window.DispatchUntilIdle();
  CHECK(Outcome(window) == "Blacklist 100%");
  CHECK(window.WrittenBody()->find(">" + kPageUrl + "<") != std::string::npos);
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A page that never completes is checked within the time limit, and no window "
                  "stays frozen") {
  SetList("BlackList", {kBannedUrl});
  web.Add(kPageUrl, Frame(kQuickUrl));
  web.Add(kQuickUrl, "<img alt='advertisement'>");
  web.Add(kCasinoUrl, kCasinoWords, Progress::kStallsInteractive);
  web.Add(kGardenUrl, kGardenWords, Progress::kStallsInteractive);
  web.Add(kStalledUrl, kGardenWords, Progress::kStallsLoading);
  web.Add(kBannedUrl, kGardenWords, Progress::kStallsInteractive);
  const struct {
    std::string url;
    // The address is opened in frame 0 of the page instead of in the window.
    bool is_frame_link;
    std::string outcome;
  } cases[] = {
      {kCasinoUrl, false, "Gambling 93%"},   // Its text keeps arriving.
      {kGardenUrl, false, "allowed"},        // Likewise.
      {kStalledUrl, false, "allowed"},       // It never answers: the page before stays.
      {kBannedUrl, true, "Blacklist 100%"},  // A frame goes there, and it keeps arriving.
  };
  for (const bool shows_while_checked : {true, false}) {
    SetSwitch(kShowIntervalSwitch, shows_while_checked);
    for (const auto& [url, is_frame_link, outcome] : cases) {
      CAPTURE(shows_while_checked);
      CAPTURE(url);
      CFilteredWindow window(web);
      window.Visit(kPageUrl);
      // Held, and then restored.
      const size_t painted = window.PaintingIntervals().size() + (shows_while_checked ? 0 : 2);
      const auto start = std::chrono::steady_clock::now();
      if (is_frame_link) {
        window.NavigateFrame(0, url);
      } else {
        window.Navigate(url);
      }
      // The outcome alone is not enough, because "allowed" holds from the start. Where painting is
      // held, the count asks for two more intervals, so the wait ends after the hold and not
      // before it.
      CHECK(window.DispatchUntil(
          [&] {
            return Outcome(window) == outcome && !window.IsPaintingHeld() &&
                   window.PaintingIntervals().size() >= painted;
          },
          5s));
      const auto waited = std::chrono::steady_clock::now() - start;
      // An allowed page that stays visible gives no sign of its check, and the wait above may end
      // at once. The time is therefore measured only where a block or the end of a hold marks it.
      if (outcome != "allowed" || !shows_while_checked) {
        CHECK(waited > 2500ms);
        CHECK(waited < 4000ms);
      }
    }
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "A reload is checked, however far the page had loaded") {
  web.Add(kStalledUrl, "", Progress::kStallsLoading);
  const struct {
    std::string html, reloaded_html;
  } cases[] = {
      {kCasinoWords + Frame(kStalledUrl), kCasinoWords + Frame(kStalledUrl)},  // Blocked at 3 s.
      {kCasinoWords, kCasinoWords},  // Blocked before it completed.
      {kGardenWords, kCasinoWords},  // Complete when reloaded.
  };
  for (const auto& [html, reloaded_html] : cases) {
    CAPTURE(html);
    web.Add(kPageUrl, html);
    CFilteredWindow window(web);
    window.Visit(kPageUrl);
    web.Add(kPageUrl, reloaded_html);
    window.Refresh();
    // The reload adds no navigation to the record, so the filter has to notice it from other
    // events.
    CHECK(window.Navigations() == CStringList{kPageUrl});
    CHECK(Outcome(window) == "Gambling 93%");
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "A page that is blocked while it loads stops loading") {
  web.Add(kQuickUrl, "<img alt='advertisement'>");
  web.Add(kPageUrl, kCasinoWords + Frame(kQuickUrl) + Late("<p>more words</p>"),
          Progress::kArrivesLate);
  CFilteredWindow window(web);
  CHECK(window.See(kPageUrl) == "Gambling 93%");
  CHECK(window.BodyText().starts_with("BLOCKED!"));
  // The late text would have come after the block page was written. That it is missing shows that
  // loading was stopped and nothing was added below the block page.
  CHECK(window.BodyText().find("more words") == std::string::npos);
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Back passes a blocked document, and an unblocked page is excused only at its "
                  "address") {
  AllowOverride();
  SetList("BlackList", {kBannedUrl});
  const std::string kLeafletUrl = kBannedUrl + "leaflet.pdf";
  web.AddFile(kLeafletUrl, folder.Write("leaflet.pdf", "%PDF-1.4"));
  const auto expect_no_dialog = [](CUser&) {};
  CFilteredWindow window(web);
  window.Visit(kGardenUrl);
  DriveDialogs([&] { window.Visit(kLeafletUrl); }, Close);
  // The empty page has taken the leaflet's place in the history, so one step back leads to the
  // garden page and not to the blocked document again.
  CHECK(window.History() == CStringList{"about:blank", kGardenUrl, "about:blank"});
  DriveDialogs([&] { CHECK(window.GoBack() == S_OK); }, expect_no_dialog);
  CHECK(window.Top().url == kGardenUrl);
  CHECK(Outcome(window) == "allowed");

  DriveDialogs([&] { window.Visit(kCasinoUrl); }, Unblock);
  // A reload stays at the unblocked address, so the question is not put again.
  DriveDialogs([&] { window.Refresh(); }, expect_no_dialog);
  CHECK(Outcome(window) == "allowed");
  // Going elsewhere ends the excuse, and Back to the casino page opens the dialog anew.
  window.Visit(kPageUrl);
  DriveDialogs([&] { CHECK(window.GoBack() == S_OK); }, Close);
  CHECK(window.Top().url == kCasinoUrl);
  CHECK(Outcome(window) == "Gambling 93%");
  DriveDialogs([&] { CHECK(window.GoForward() == S_OK); }, expect_no_dialog);
  CHECK(window.Top().url == kPageUrl);
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A document that cannot be written into gives way to an empty block page") {
  AllowOverride();
  SetList("BlackList", {kBannedUrl});
  const std::string kLeafletUrl = kBannedUrl + "leaflet.pdf";
  web.AddFile(kLeafletUrl, folder.Write("leaflet.pdf", "%PDF-1.4"));
  CFilteredWindow window(web);
  // The block page cannot be written into the PDF, so the filter loads about:blank in its place
  // and writes there. That is the second navigation checked below.
  DriveDialogs([&] { window.Visit(kLeafletUrl); }, Close);
  CHECK(Outcome(window) == "Blacklist 100%");
  CHECK(window.Navigations() == CStringList{kLeafletUrl, "about:blank"});
  // The block page still names the document that was asked for, not about:blank.
  CHECK(window.WrittenBody()->find(">" + kLeafletUrl + "<") != std::string::npos);

  DriveDialogs([&] { window.Visit(kLeafletUrl); }, Unblock);
  CHECK(window.Top().url == kLeafletUrl);
  CHECK(Outcome(window) == "allowed");
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Painting held over the page before comes back when a document that is not HTML "
                  "takes its place") {
  SetSwitch(kShowIntervalSwitch, false);
  web.AddFile(kPageUrl, folder.Write("leaflet.pdf", "%PDF-1.4"));
  CFilteredWindow window(web);
  window.Visit(kGardenUrl);
  CHECK(window.See(kPageUrl) == "allowed");
  // One pair for each of the two visits. The second hold begins while the garden page is still
  // shown, and has to end although no HTML document follows.
  CHECK(window.PaintingIntervals() == std::vector<LONG>{kHeld, 0, kHeld, 0});
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Only the browser's own error page passes unchecked, and a dead frame does not") {
  const std::string kGoneUrl = "http://gone.example/";
  const std::string kSorryUrl = "http://sorry.example/";
  // Turned into plain letters these would read "res", the scheme of the browser's own error pages.
  // The page has to be judged all the same.
  const std::string kFullwidthResUrl =
      "\xEF\xBD\x92\xEF\xBD\x85\xEF\xBD\x93://x/";  // As U+FF52 U+FF45 U+FF53.
  SetList("BlackList", {kDeadUrl, kGoneUrl, kPageUrl});
  REQUIRE(WriteIniInt("ContentFiltering", "Logging", 1, kSettingsFile));
  web.Add(kPageUrl, Frame(kDeadUrl), Progress::kStallsInteractive);
  // A 404 with next to no text gives way to the browser's own error page and passes, although its
  // address is blacklisted. The one with casino words below is shown as the site sent it, and is
  // judged.
  web.Add(kGoneUrl, " ", Progress::kCompletes, 404);
  web.Add(kSorryUrl, kCasinoWords, Progress::kCompletes, 404);
  CFilteredWindow window(web);
  CHECK(window.See(kDeadUrl) == "allowed");
  CHECK(window.See(kGoneUrl) == "allowed");
  CHECK(window.See(kPageUrl) == "Blacklist 100%");
  CHECK(window.See(kSorryUrl) == "Gambling 93%");
  web.Add(kFullwidthResUrl, kCasinoWords, Progress::kCompletes, 404);
  CHECK(window.See(kFullwidthResUrl) == "Gambling 93%");

  web.Add(kCasinoUrl, kCasinoWords, Progress::kStallsLoading);
  window.Visit(kCasinoUrl);
  // An error event alone excuses nothing: the document that arrives after it is judged by its
  // words.
  window.Fire(DISPID_NAVIGATEERROR, nullptr);
  window.FinishStalledLoads();
  CHECK(Outcome(window) == "Gambling 93%");

  // The error pages must not have reached the classifier. The sorry page's entry shows that
  // logging was at work, so that the missing entries mean something.
  const std::string log = folder.Read("ContentFiltering.log");
  CHECK(log.find("URL: " + kSorryUrl) != std::string::npos);
  for (const std::string& url : {kDeadUrl, kGoneUrl}) {
    CHECK_MESSAGE(log.find("URL: " + url) == std::string::npos, url);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A frameset's block page takes the place of the whole page, and is not checked "
                  "itself") {
  const std::string kBannedFrameset = kBannedUrl + "frames";
  SetList("BlackList", {kBannedUrl});
  web.Add("http://menu.example/", "<p>Menu</p>");
  const std::string kFrameset =
      "<frameset rows='20%,*'><frame src='http://menu.example/'><frame src='" + kCasinoUrl +
      "'></frameset>";
  web.Add(kPageUrl, kFrameset);
  web.Add(kBannedFrameset, kFrameset);
  const std::pair<std::string, std::string> cases[] = {{kPageUrl, "Gambling 93%"},
                                                       {kBannedFrameset, "Blacklist 100%"}};
  // With the override on, a dialog is answered before the outcome is read; both ways have to end
  // in the same single page.
  for (const bool override_on : {false, true}) {
    for (const auto& [url, outcome] : cases) {
      CAPTURE(override_on);
      CAPTURE(url);
      SetSwitch(kAllowOverrideSwitch, override_on);
      CFilteredWindow window(web);
      DriveDialogs([&] { window.Visit(url); },
                   [&](CUser& user) {
                     if (override_on) user.Await("This URL Is Blocked!").Click(IDCANCEL);
                   });
      CHECK(Outcome(window) == outcome);
      CHECK(window.Top().frames.empty());
      // A frameset document has a frameset where others have their body, so the block page has to
      // bring a body of its own.
      CHECK(window.Top().page.body.element == L"body");
      CHECK(window.BodyText().starts_with("BLOCKED!"));
      // The block page must not add a step of its own to the history.
      CHECK(!window.Top().has_own_history_entry);
    }
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "A block page that cannot be written is logged as such") {
  REQUIRE(WriteIniInt("ContentFiltering", "Logging", 1, kSettingsFile));
  web.Add(kPageUrl, "<frameset><frame src='" + kCasinoUrl + "'></frameset>");
  CFilteredWindow window(web);
  // The document refuses the block page, so the window goes on showing the page and counts as
  // allowed; the log line is then the sign that it was to be blocked. The second address covers a
  // frameset.
  window.RefuseChanges();
  for (const std::string& url : {kCasinoUrl, kPageUrl}) {
    CHECK(window.See(url) == "allowed");
    CHECK(folder.Read("ContentFiltering.log").find("Block page: cannot write it over " + url) !=
          std::string::npos);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "The blacklist sees every frame's address; the whitelist not") {
  const std::string kBannedFrame = "http://banned.example/inner";
  const std::string kAllowedUrl = "http://allowed.example/";
  SetList("WhiteList", {"http://allowed.example"});
  SetList("BlackList", {"http://banned.example"});
  web.Add(kBannedFrame, kGardenWords);
  web.Add("http://middle.example/", Frame(kBannedFrame));
  // In the first three rows a banned address counts at different depths: directly, inside
  // middle.example and in a frameset. The last row is allowed because its top page is whitelisted,
  // and neither its words nor the banned frame in it count then.
  const struct {
    std::string url, html, outcome;
  } cases[] = {
      {kPageUrl, kGardenWords + Frame(kBannedFrame), "Blacklist 100%"},
      {kPageUrl, Frame(kGardenUrl) + Frame("http://middle.example/"), "Blacklist 100%"},
      {kPageUrl, "<frameset><frame src='" + kBannedFrame + "'></frameset>", "Blacklist 100%"},
      {kPageUrl, Frame(kGardenUrl), "allowed"},
      {kAllowedUrl, kCasinoWords + Frame(kBannedFrame), "allowed"},
  };
  CFilteredWindow window(web);
  for (const auto& [url, html, outcome] : cases) {
    web.Add(url, html);
    CHECK_MESSAGE(window.See(url) == outcome, html);
    if (window.WrittenBody())
      CHECK(window.WrittenBody()->find(">" + url + "<") != std::string::npos);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "An address is judged by the host that its \"@\" is followed by") {
  // U+FF0F FULLWIDTH SOLIDUS, U+2215 DIVISION SLASH and U+4E00, in UTF-8.
  const std::string kFullwidthSlash = "\xEF\xBC\x8F", kDivisionSlash = "\xE2\x88\x95";
  const std::string kIdeograph = "\xE4\xB8\x80";
  SetList("WhiteList", {"http://allowed.example"});
  SetList("BlackList", {"http://banned.example"});
  // What stands before the "@" is user data, so the first three rows lead to lucky-star.example
  // although they begin like the whitelisted address. A character that looks like a slash does not
  // end the host. In the fourth row the ideograph stands in the path, behind the whitelisted host,
  // and changes nothing.
  const struct {
    std::string url, html, outcome;
  } cases[] = {
      {"http://allowed.example" + kFullwidthSlash + "@lucky-star.example/", kCasinoWords,
       "Gambling 93%"},
      {"http://allowed.example" + kDivisionSlash + "@lucky-star.example/", kCasinoWords,
       "Gambling 93%"},
      {"http://allowed.example" + kIdeograph + "@lucky-star.example/", kCasinoWords,
       "Gambling 93%"},
      {"http://allowed.example/" + kIdeograph, kCasinoWords, "allowed"},
      {"http://x" + kFullwidthSlash + "@banned.example/", kGardenWords, "Blacklist 100%"},
  };
  CFilteredWindow window(web);
  for (const auto& [url, html, outcome] : cases) {
    web.Add(url, html);
    CHECK_MESSAGE(window.See(url) == outcome, url);
  }
  // This is the last row's address as the block page shows it: U+FF0F becomes the percent codes of
  // its UTF-8 bytes EF BC 8F.
  CHECK(window.WrittenBody()->find(">http://x%EF%BC%8F@banned.example/<") != std::string::npos);
}

TEST_CASE_FIXTURE(CInstalledFilter, "Events behind the override dialog reach the right document") {
  AllowOverride();
  SetSwitch(kShowIntervalSwitch, false);
  web.Add(kCigarUrl, kCigarWords, Progress::kStallsLoading);
  CFilteredWindow window(web);

  const auto visit_casino = [&](const std::function<void()>& behind_dialog) {
    const auto dialog = [] { return FindWindowA(nullptr, "This URL Is Blocked!"); };
    // Runs while the visit below is still waiting for the dialog. Cancel is posted after
    // behind_dialog has returned, so the dialog stays open throughout it.
    const CWhenIdle once_open(dialog, [&] {
      behind_dialog();
      PostMessageA(dialog(), WM_COMMAND, IDCANCEL, 0);
    });
    window.Visit(kCasinoUrl);
  };

  SUBCASE("the blocked one is not checked again") {
    visit_casino([&] { window.Fire(DISPID_DOCUMENTCOMPLETE); });
    // There is one hold and no second one: the DocumentComplete behind the dialog has not begun
    // another check.
    CHECK(window.PaintingIntervals() == std::vector<LONG>{kHeld, 0, 0});
    CHECK(window.Navigations() == CStringList{kCasinoUrl});
  }
  SUBCASE(
      "the next one is not hidden while the dialog is open, and is checked when it has loaded") {
    visit_casino([&] { window.Visit(kCigarUrl); });
    // Both intervals belong to the casino page; the new page has not been hidden. Its check comes
    // when its load is finished below, and brings a dialog of its own.
    CHECK(window.PaintingIntervals() == std::vector<LONG>{kHeld, 0});
    DriveDialogs([&] { window.FinishStalledLoads(); },
                 [](CUser& user) { user.Await("This URL Is Blocked!").Click(IDCANCEL); });
    CHECK(Outcome(window) == "Tobacco 93%");
  }
  SUBCASE("the window may quit") {
    visit_casino([&] {
      window.Close();
      // The check that opened the dialog has not returned yet, so the library must stay loaded
      // although the window is closed. Once the visit is over, it may go.
      CHECK(Call("DllCanUnloadNow") == S_FALSE);
    });
    CHECK(Call("DllCanUnloadNow") == S_OK);
  }
  SUBCASE("the window may quit, and Unblock then sends it nowhere") {
    const auto dialog = [] { return FindWindowA(nullptr, "This URL Is Blocked!"); };
    const CWhenIdle once_open(dialog, [&] {
      window.Close();
      SetDlgItemTextA(dialog(), IDC_PASSWORD, "secret");
      PostMessageA(dialog(), WM_COMMAND, IDC_UNBLOCK, 0);
    });
    window.Visit(kCasinoUrl);
    // If the dialog had never opened, no navigations would be counted either, and the check below
    // would prove nothing.
    CHECK(once_open.HasRun());
    CHECK(window.NavigationsAfterClose() == 0);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A missing content file is reported once, and stops no window") {
  // The file has to be gone before the first window opens, since that is when it is missed.
  RemoveFile(ContentFilePath(folder.Path()));
  SetList("BlackList", {kGardenUrl});
  DriveDialogs([&] { const CFilteredWindow first(web); },
               [&](CUser& user) {
                 user.Await("Web Content Filter");
                 // The file is back while the message is still open, but the second window does
                 // not take it up: casino words are allowed there, and the blacklist alone blocks.
                 WriteContentFile(folder.Path(), {SampleCategory("Gambling", kCasinoWords)});
                 CFilteredWindow second(web);
                 CHECK(second.See(kCasinoUrl) == "allowed");
                 CHECK(second.See(kGardenUrl) == "Blacklist 100%");
                 CHECK(user.Acknowledge().text ==
                       "An important file for Veltrane's Content Filter is missing.  It may be "
                       "intentionally removed so to disable Veltrane's Content Filter.  Please "
                       "download and install Veltrane's Content Filter again from "
                       "http://www.veltrane.example.");
               });
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A content file that counts fewer categories than it holds is reported") {
  std::string content = folder.Read("ContentFiltering.ed1");
  // The file starts with the number of categories in four bytes, lowest first. The length 4 is
  // given because the string would otherwise end at the first zero byte.
  REQUIRE(content.starts_with(std::string("\2\0\0\0", 4)));
  // This replaces the first byte alone, so the count says 1 while two categories follow.
  folder.Write("ContentFiltering.ed1", "\1" + content.substr(1));
  DriveDialogs([&] { const CFilteredWindow window(web); },
               [](CUser& user) {
                 CHECK(user.Acknowledge().text.starts_with(
                     "An important file for Veltrane's Content Filter is missing."));
               });
}

TEST_CASE_FIXTURE(CInstalledFilter, "A document model that refuses any one call leaks nothing") {
  SetSwitch(kShowIntervalSwitch, false);
  web.Add(kPageUrl, "<title>a</title>" + Meta("keywords", "b") + "<img alt='c'>" + kCasinoWords +
                        Frame(kCasinoUrl));
  CFilteredWindow window(web);
  // The filter keeps the document that it checked last, unless it could not have it.
  window.Visit(kPageUrl);
  // This is the measure for the loop: a refused visit may leave fewer references, but a full one
  // has to come back to exactly this many.
  const int references = window.LiveReferences();
  int call = 0;
  for (bool has_refused = true; has_refused;) {
    CAPTURE(call);
    // Round n refuses the n-th call of a visit. The loop ends when a visit makes fewer calls than
    // that, since nothing is refused then.
    window.RefuseCall(++call);
    window.Visit(kPageUrl);
    has_refused = window.HasRefused();
    CHECK(window.LiveReferences() <= references);
    // With 0 nothing is refused. The whole visit that follows shows that the filter has recovered
    // and kept nothing extra from the failed one.
    window.RefuseCall(0);
    window.Visit(kPageUrl);
    CHECK(window.LiveReferences() == references);
  }
  // Makes sure that the loop went through the reading of the page and did not end after a few
  // calls.
  CHECK(call > 40);
  CHECK(Outcome(window) == "Gambling 93%");
}

TEST_CASE_FIXTURE(CInstalledFilter, "After the window quits, every reference is released") {
  CFilteredWindow window(web);
  window.Visit(kCasinoUrl);
  // The one sink is the filter's. While it is connected the library may not be unloaded; Close has
  // to give up the sink and the references, so that it may.
  CHECK(window.SinkCount() == 1);
  CHECK(Call("DllCanUnloadNow") == S_FALSE);

  window.Close();
  CHECK(window.SinkCount() == 0);
  CHECK(window.LiveReferences() == 0);
  CHECK(Call("DllCanUnloadNow") == S_OK);
}

TEST_CASE_FIXTURE(CInstalledFilter, "Checks go to the log file only while logging is on") {
  // The window is a temporary and closes at the end of the statement, so the visit after the
  // change of the setting starts in a new one.
  CFilteredWindow(web).Visit(kCasinoUrl);
  CHECK(!folder.Has("ContentFiltering.log"));

  REQUIRE(WriteIniInt("ContentFiltering", "Logging", 1, kSettingsFile));
  CFilteredWindow(web).Visit(kCasinoUrl);
  CHECK(folder.Read("ContentFiltering.log").find("URL: " + kCasinoUrl) != std::string::npos);
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Eight windows agree while others come and go and lists change") {
  // Both addresses extend one that gets another verdict, so their list entries must not reach the
  // shorter kCasinoUrl and kGardenUrl.
  const std::string kAllowedCasino = kCasinoUrl + "allowed";
  const std::string kBannedGarden = kGardenUrl + "banned";
  web.Add(kAllowedCasino, kCasinoWords);
  web.Add(kBannedGarden, kGardenWords);
  web.Add(kPageUrl, kGardenWords);
  SetList("WhiteList", {kAllowedCasino});
  SetList("BlackList", {kBannedGarden});

  const std::pair<std::string, std::string> kVerdicts[] = {
      {kCasinoUrl, "Gambling 93%"}, {kAllowedCasino, "allowed"}, {kBannedGarden, "Blacklist 100%"},
      {kGardenUrl, "allowed"},      {kCigarUrl, "Tobacco 93%"},
  };
  std::atomic<bool> lists_are_changing = true;
  CLock wrong_lock;
  CStringList wrong_verdicts;
  const auto browse = [&] {
    // At least three windows, and more as long as the lists change, so that windows open and close
    // during the changes.
    for (int windows = 0; windows < 3 || lists_are_changing; ++windows) {
      CFilteredWindow window(web);
      for (int round = 0; round < 5; ++round) {
        for (const auto& [url, verdict] : kVerdicts) {
          const std::string seen = window.See(url);
          if (seen == verdict) continue;
          // Eight threads add to the same list. It is checked once at the end, on the case's own
          // thread.
          const std::lock_guard lock(wrong_lock);
          wrong_verdicts.push_back(url + ": " + seen);
        }
      }
    }
  };
  {
    // The threads must be over before wrong_verdicts is read without the lock; leaving the block
    // destroys them. lists_are_changing has to be false by then, or they would go on browsing.
    std::list<COtherThread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back(browse);
    for (int change = 0; change < 20; ++change) {
      const bool is_banned = change % 2 == 0;
      // Each change keeps kAllowedCasino and kBannedGarden, so the five verdicts stay right
      // throughout. kPageUrl is banned at changes 0, 2, 4 and so on, and a new window has to see
      // that at once.
      SetList("WhiteList", {kDeadUrl + NthWord(change), kAllowedCasino});
      SetList("BlackList", {is_banned ? kPageUrl : kDeadUrl, kBannedGarden});
      CHECK(CFilteredWindow(web).See(kPageUrl) == (is_banned ? "Blacklist 100%" : "allowed"));
    }
    lists_are_changing = false;
  }
  CHECK(wrong_verdicts == CStringList());
  CHECK(Call("DllCanUnloadNow") == S_OK);
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "What a completed page fetches later holds painting only until it ends, opens no "
                  "dialog, and checks no block page") {
  AllowOverride();
  SetSwitch(kShowIntervalSwitch, false);
  SetList("BlackList", {kBannedUrl});
  REQUIRE(WriteIniInt("ContentFiltering", "Logging", 1, kSettingsFile));
  web.Add(kBannedUrl, kGardenWords);
  const std::pair<std::string, std::string> cases[] = {
      {kGardenUrl, "allowed"}, {kBannedUrl, "Blacklist 100%"}, {kCasinoUrl, "Gambling 93%"}};
  for (const auto& [url, outcome] : cases) {
    CAPTURE(url);
    CFilteredWindow window(web);
    DriveDialogs([&] { window.Visit(url); },
                 [&](CUser& user) {
                   if (outcome != "allowed") Close(user);
                 });
    // Both counts are taken after the visit and its dialog, so that what is added to them comes
    // from the later downloads alone.
    const size_t painted = window.PaintingIntervals().size();
    const size_t checks = ScoresLogged(folder, url);
    DriveDialogs(
        [&] {
          window.DownloadLater(3, 300ms);
          // Past the wait of a page that the first download would have begun.
          window.DispatchUntil([] { return false; }, 4s);
        },
        [](CUser&) {});
    // Three downloads give three short holds. Had one been taken for a new load of the page, its
    // hold could have lasted until a check, and the scores would have grown.
    CHECK(IntervalsFrom(window, painted) == std::vector<LONG>{kHeld, 0, kHeld, 0, kHeld, 0});
    CHECK(window.LongestHold(painted) < 300ms);
    CHECK(ScoresLogged(folder, url) == checks);
    CHECK(Outcome(window) == outcome);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Behind the override dialog no other opens and nothing is held, and the answer "
                  "counts for the page still shown") {
  AllowOverride();
  SetSwitch(kShowIntervalSwitch, false);
  // Unblock is pressed after the work behind the dialog is done. For F5 and the downloads the
  // casino page is still shown, so Unblock loads it again, which is the second navigation. With
  // another page in its place the answer leads nowhere: the second navigation is the cigar page's
  // own, and that page is judged for itself.
  const struct {
    std::string name;
    std::function<void(CBrowserWindow&)> behind;
    CStringList navigations;
    std::string outcome;
  } cases[] = {
      {"F5", [](CBrowserWindow& window) { window.Refresh(); }, {kCasinoUrl, kCasinoUrl}, "allowed"},
      {"downloads",
       [](CBrowserWindow& window) {
         window.DownloadLater(2, 10ms);
         window.DispatchUntil([&] { return !window.IsLoading(); }, 1s);
       },
       {kCasinoUrl, kCasinoUrl},
       "allowed"},
      {"another page",
       [](CBrowserWindow& window) { window.Visit(kCigarUrl); },
       {kCasinoUrl, kCigarUrl},
       "Tobacco 93%"},
  };
  for (const auto& [name, behind, navigations, outcome] : cases) {
    CAPTURE(name);
    CFilteredWindow window(web);
    const CBehindDialog seen = VisitBehindDialog(
        window, kCasinoUrl, [&] { behind(window); }, true);
    window.DispatchUntilIdle();
    CHECK(seen.other_dialogs == 0);
    CHECK(!seen.held_painting);
    CHECK(window.Navigations() == navigations);
    CHECK(Outcome(window) == outcome);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A page's wait counts from its beginning, whatever it fetches meanwhile") {
  SetSwitch(kShowIntervalSwitch, false);
  web.Add(kPageUrl, Frame(kQuickUrl));
  web.Add(kQuickUrl, "<img alt='advertisement'>");
  web.Add(kStalledUrl, kGardenWords, Progress::kStallsLoading);
  CFilteredWindow window(web);
  window.Visit(kPageUrl);
  const auto start = std::chrono::steady_clock::now();
  window.NavigateFrame(0, kStalledUrl);
  // Four downloads at 1500 ms go on past the time limit. If each began the wait anew, painting
  // would still be held after 4000 ms.
  window.DownloadLater(4, 1500ms);
  CHECK(window.DispatchUntil([&] { return window.IsPaintingHeld(); }, 1s));
  CHECK(window.DispatchUntil([&] { return !window.IsPaintingHeld(); }, 5s));
  const auto waited = std::chrono::steady_clock::now() - start;
  CHECK(waited > 2500ms);
  CHECK(waited < 4000ms);
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Unblock takes the blocked entry's place in the history, so that Back leaves the "
                  "page") {
  AllowOverride();
  const auto expect_no_dialog = [](CUser&) {};
  CFilteredWindow window(web);
  window.Visit(kGardenUrl);
  DriveDialogs([&] { window.Visit(kCasinoUrl); }, Unblock);
  CHECK(Outcome(window) == "allowed");
  // The blocked casino page and the unblocked one share an entry. With two, Back would lead to the
  // same address and its dialog again.
  CHECK(window.History() == CStringList{"about:blank", kGardenUrl, kCasinoUrl});
  DriveDialogs([&] { CHECK(window.GoBack() == S_OK); }, expect_no_dialog);
  CHECK(window.Top().url == kGardenUrl);
  DriveDialogs([&] { CHECK(window.GoForward() == S_OK); }, Close);
  CHECK(window.Top().url == kCasinoUrl);
  // Close leaves the casino page where it was, third in the history and so at index 2.
  CHECK(window.HistoryIndex() == 2);
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A page that the user stops is checked once more, and no more") {
  // A check logs one score for each of the two categories, so the number of lines tells the number
  // of checks.
  REQUIRE(WriteIniInt("ContentFiltering", "Logging", 1, kSettingsFile));
  web.Add(kPageUrl, kGardenWords + Frame(kStalledUrl));
  web.Add(kStalledUrl, kGardenWords, Progress::kStallsLoading);
  CFilteredWindow window(web);
  window.Navigate(kPageUrl);
  window.DispatchUntilIdle();
  window.PressStop();
  // Three waits and more: a page that went on watching would be checked three times.
  window.DispatchUntil([] { return false; }, 9500ms);
  // Two categories are on.
  CHECK(ScoresLogged(folder, kPageUrl) >= 2);
  // The first 2 is the categories and the second the checks: one before the Stop and one more
  // after it.
  CHECK(ScoresLogged(folder, kPageUrl) <= 2 * 2);
  CHECK(Outcome(window) == "allowed");
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A top that stays loading while its frames complete is checked through them") {
  SetSwitch(kShowIntervalSwitch, false);
  SetList("BlackList", {kBannedUrl});
  web.Add(kBannedUrl, kGardenWords);
  web.Add(kQuickUrl, "<img alt='advertisement'>");
  // The top stays loading, so the verdict has to come from the frames. The frame to be blocked is
  // last in one row and first in the other: a harmless frame must neither end the search nor
  // replace what was found.
  const std::pair<std::string, std::string> cases[] = {
      {Frame(kQuickUrl) + Frame(kBannedUrl), "Blacklist 100%"},
      {Frame(kCasinoUrl) + Frame(kQuickUrl), "Gambling 93%"},
  };
  for (const auto& [html, outcome] : cases) {
    CAPTURE(html);
    web.Add(kPageUrl, html, Progress::kStallsLoading);
    CFilteredWindow window(web);
    window.Navigate(kPageUrl);
    CHECK(window.DispatchUntil(
        [&] { return Outcome(window) == outcome && !window.IsPaintingHeld(); }, 4s));
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A blocked document whose empty page was stopped gets it again, with the block "
                  "page") {
  AllowOverride();
  SetList("BlackList", {kBannedUrl});
  const std::string kLeafletUrl = kBannedUrl + "leaflet.pdf";
  web.AddFile(kLeafletUrl, folder.Write("leaflet.pdf", "%PDF-1.4"));
  // The end of its download without it tells at once that it is lost. Stopped before anything of
  // it began, nothing tells that but the window lying still for a few waits.
  const struct {
    std::string what;
    DISPID at;
    bool reloads;
    // Two seconds are less than one wait, so in those rows the loss has to be noticed from the
    // events; fifteen leave room for several waits.
    std::chrono::seconds time_limit;
  } cases[] = {
      {"Stop at its DownloadBegin", DISPID_DOWNLOADBEGIN, false, 2s},
      {"F5 at its DownloadBegin", DISPID_DOWNLOADBEGIN, true, 2s},
      {"Stop at its BeforeNavigate2", DISPID_BEFORENAVIGATE2, false, 15s},
  };
  for (const auto& [what, at, reloads, time_limit] : cases) {
    CAPTURE(what);
    CFilteredWindow window(web);
    bool has_interrupted = false;
    bool goes_blank = false;
    const auto hook =
        MakeComObject<CEventHook>(window.Browser(), [&](DISPID event, const DISPPARAMS& arguments) {
          // The download events name no address, so the last navigation tells whether a
          // DownloadBegin belongs to the empty page.
          if (event == DISPID_BEFORENAVIGATE2) goes_blank = GoesBlank(arguments);
          // The exchange stands last, so it is reached only at the chosen event of about:blank. It
          // lets one interruption through, and the filter's next attempt can then succeed.
          if (event != at || !goes_blank || std::exchange(has_interrupted, true)) return;
          if (reloads) {
            window.Browser()->Refresh();
          } else {
            window.PressStop();
          }
        });
    DriveDialogs(
        [&] {
          window.Navigate(kLeafletUrl);
          CHECK(window.DispatchUntil([&] { return Outcome(window) == "Blacklist 100%"; },
                                     time_limit));
        },
        Close);
    // If the hook had never struck, the page would have been blocked in the plain way and the case
    // would have shown nothing.
    CHECK(has_interrupted);
    CHECK(window.Top().url == "about:blank");
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A blocked document whose empty page never comes is given up after a few loads, "
                  "and judged again at F5") {
  AllowOverride();
  SetList("BlackList", {kBannedUrl});
  REQUIRE(WriteIniInt("ContentFiltering", "Logging", 1, kSettingsFile));
  const std::string kLeafletUrl = kBannedUrl + "leaflet.pdf";
  web.AddFile(kLeafletUrl, folder.Write("leaflet.pdf", "%PDF-1.4"));
  CFilteredWindow window(web);
  int blank_loads = 0;
  bool goes_blank = false;
  const auto hook =
      MakeComObject<CEventHook>(window.Browser(), [&](DISPID event, const DISPPARAMS& arguments) {
        if (event == DISPID_BEFORENAVIGATE2) {
          goes_blank = GoesBlank(arguments);
          if (goes_blank) ++blank_loads;
        }
        // Stops each load of the empty page once, at its first DownloadBegin. Clearing goes_blank
        // leaves later downloads alone until the next navigation to about:blank.
        if (event == DISPID_DOWNLOADBEGIN && std::exchange(goes_blank, false)) window.PressStop();
      });
  std::atomic<int> dialogs = 0;
  const auto unwritten = [&] {
    return TimesLogged(folder, "Block page: cannot write it over " + kLeafletUrl);
  };
  DriveDialogs(
      [&] {
        window.Navigate(kLeafletUrl);
        // The count is raised on the other thread after a dialog has been answered, so this also
        // waits until the question is out of the way.
        CHECK(window.DispatchUntil([&] { return dialogs == 1; }, 5s));
        // The filter asks for the empty page four times and then gives up, leaves the document on
        // show and logs that once. F5 starts the count again, which makes eight loads and two log
        // lines at the end.
        CHECK(blank_loads == 4);
        CHECK(window.Top().url == kLeafletUrl);
        CHECK(unwritten() == 1);
        window.Browser()->Refresh();
        CHECK(window.DispatchUntil([&] { return dialogs == 2; }, 5s));
      },
      [&](CUser& user) {
        for (int i = 0; i < 2; ++i) {
          Close(user);
          ++dialogs;
        }
      });
  CHECK(blank_loads == 8);
  CHECK(unwritten() == 2);
}

TEST_CASE_FIXTURE(
    CInstalledFilter,
    "A link followed in a frame of a stopped page whose top stays loading is checked") {
  SetList("BlackList", {kBannedUrl});
  web.Add(kBannedUrl, kGardenWords);
  web.Add(kQuickUrl, kGardenWords);
  web.Add(kPageUrl, Frame(kQuickUrl), Progress::kStallsLoading);
  CFilteredWindow window(web);
  window.Navigate(kPageUrl);
  window.DispatchUntilIdle();
  window.PressStop();
  // Still at its first tick, and at its second, it is taken as stopped.
  window.DispatchUntil([] { return false; }, 6500ms);
  // By now the page counts as stopped, so the link in the frame has to be what starts a new check.
  window.NavigateFrame(0, kBannedUrl);
  // Before any tick: the frame's text and address are read once it has loaded.
  CHECK(window.DispatchUntil([&] { return Outcome(window) == "Blacklist 100%"; }, 2s));
}

TEST_CASE_FIXTURE(CInstalledFilter, "A frame that has loaded is read below frames that have not") {
  SetSwitch(kShowIntervalSwitch, false);
  SetList("BlackList", {kBannedUrl});
  web.Add(kBannedUrl, kGardenWords);
  const struct {
    std::string inner_url;
    Progress top_progress;
    std::string outcome;
  } cases[] = {
      {kBannedUrl, Progress::kCompletes, "Blacklist 100%"},
      {kCasinoUrl, Progress::kCompletes, "Gambling 93%"},
      {kCasinoUrl, Progress::kStallsLoading, "Gambling 93%"},
  };
  for (const auto& [inner_url, top_progress, outcome] : cases) {
    CAPTURE(inner_url);
    CAPTURE(top_progress == Progress::kCompletes);
    // The stalled frame holds the inner one. It never completes itself, but the frame below it
    // does, and has to be reached through it.
    web.Add(kStalledUrl, Frame(inner_url), Progress::kStallsLoading);
    web.Add(kPageUrl, Frame(kStalledUrl), top_progress);
    CFilteredWindow window(web);
    window.Navigate(kPageUrl);
    CHECK(window.DispatchUntil(
        [&] { return Outcome(window) == outcome && !window.IsPaintingHeld(); }, 4s));
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A frame that follows a link to the address that it shows is checked again") {
  const std::string kFrameUrl = "http://student.example/frame";
  const std::string kDeadFrameUrl = "http://student.example/dead";
  web.Add(kFrameUrl, kGardenWords);
  // The first address has a page from the beginning, the second has none until casino words are
  // put there below. In both, the frame fails or loads harmlessly at first, so the page is
  // allowed.
  for (const std::string& url : {kFrameUrl, kDeadFrameUrl}) {
    CAPTURE(url);
    web.Add(kPageUrl, Frame(url));
    CFilteredWindow window(web);
    CHECK(window.See(kPageUrl) == "allowed");
    web.Add(url, kCasinoWords);
    // The frame's address is the same before and after, so comparing addresses would not tell that
    // the document is a new one.
    window.NavigateFrame(0, url);
    window.DispatchUntilIdle();
    CHECK(Outcome(window) == "Gambling 93%");
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "A frame's link is judged by the document that it brings, whatever comes before "
                  "that document") {
  SetSwitch(kShowIntervalSwitch, false);
  SetList("BlackList", {kBannedUrl});
  web.Add(kPageUrl, Frame(kQuickUrl));
  web.Add(kQuickUrl, "<img alt='advertisement'>");
  web.Add(kBannedUrl, kGardenWords);
  web.Add(kBannedUrl + "slow", kGardenWords, Progress::kAnswersLate);
  web.Add(kCasinoUrl + "slow", kCasinoWords, Progress::kAnswersLate);
  // A script's download pair comes at once, while the frame still shows the document that it
  // leaves; a slow server lets the wait pass too, and then each pair that follows holds painting
  // only until it ends, while the link's own hold lasted for the wait.
  const struct {
    std::string url, outcome;
  } cases[] = {
      {kBannedUrl, "Blacklist 100%"},
      {kCasinoUrl, "Gambling 93%"},
      {kBannedUrl + "slow", "Blacklist 100%"},
      {kCasinoUrl + "slow", "Gambling 93%"},
  };
  for (const auto& [url, outcome] : cases) {
    CAPTURE(url);
    CFilteredWindow window(web);
    window.Visit(kPageUrl);
    REQUIRE(Outcome(window) == "allowed");
    const auto hook = MakeComObject<CEventHook>(
        window.Browser(), [&, &url = url](DISPID event, const DISPPARAMS& arguments) {
          if (event != DISPID_BEFORENAVIGATE2 || NamedUrl(arguments) != url) return;
          // The pair is fired from within BeforeNavigate2, so it is over before the new document
          // exists. A check at that moment would read the old document and must not stand for the
          // link's own.
          window.Fire(DISPID_DOWNLOADBEGIN);
          window.Fire(DISPID_DOWNLOADCOMPLETE);
        });
    const size_t linked = window.PaintingIntervals().size();
    window.NavigateFrame(0, url);
    // For a slow address, 3500 ms let the wait of about three seconds pass without an answer. In
    // both kinds the frame's old document is still what the outcome rests on.
    window.DispatchUntil([] { return false; }, url.ends_with("slow") ? 3500ms : 0ms);
    CHECK(Outcome(window) == "allowed");
    if (url.ends_with("slow")) {
      CHECK(window.LongestHold(linked) > 2500ms);
      const size_t painted = window.PaintingIntervals().size();
      window.DownloadLater(2, 300ms);
      window.DispatchUntil([] { return false; }, 1s);  // Short of the next wait.
      CHECK(IntervalsFrom(window, painted) == std::vector<LONG>{kHeld, 0, kHeld, 0});
      CHECK(window.LongestHold(painted) < 300ms);
      CHECK(Outcome(window) == "allowed");
    }
    // Brings the documents that are still to come. The check has to follow their arrival, even
    // when the wait has long passed.
    window.FinishStalledLoads();
    CHECK(Outcome(window) == outcome);
    CHECK(!window.IsPaintingHeld());
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Without the interval, a reload shows nothing before its check, also while the "
                  "page is watched or after its wait passed unread, and a download that never ends "
                  "holds painting for the wait") {
  SetSwitch(kShowIntervalSwitch, false);
  SetList("BlackList", {kBannedUrl});
  web.Add(kBannedUrl, kGardenWords);
  web.Add(kStalledUrl, kGardenWords, Progress::kStallsLoading);
  const std::string kWatchedHtml = kGardenWords + Frame(kStalledUrl);
  const struct {
    std::string url, reloaded_html, outcome;
    // What it shows at first, when not what the web has: a page whose frame never completes, or
    // one that stays loading, so that its wait passes before anything of it can be read.
    std::string first_html = {};
    // By default the text arrives but the page never completes, so the check comes at the wait and
    // the hold is long enough to measure.
    Progress reload_progress = Progress::kStallsInteractive;
    Progress first_progress = Progress::kCompletes;
  } cases[] = {
      {kGardenUrl, kGardenWords, "allowed"},
      {kCasinoUrl, kCasinoWords, "Gambling 93%"},
      {kBannedUrl, kGardenWords, "Blacklist 100%"},
      {kGardenUrl, kCasinoWords, "Gambling 93%"},  // The server sends other words now.
      // Reloaded while it is still watched: checked at its tick, or once its download has ended.
      {kPageUrl, kWatchedHtml, "allowed", kWatchedHtml},
      {kPageUrl, kCasinoWords + Frame(kStalledUrl), "Gambling 93%", kWatchedHtml},
      {kPageUrl, kCasinoWords, "Gambling 93%", kWatchedHtml, Progress::kCompletes},
      // Reloaded once its server, which stalled the first time, sends it whole.
      {kPageUrl, kGardenWords, "allowed", kGardenWords, Progress::kStallsInteractive,
       Progress::kStallsLoading},
      {kPageUrl, kCasinoWords, "Gambling 93%", kGardenWords, Progress::kStallsInteractive,
       Progress::kStallsLoading},
      {kBannedUrl, kGardenWords, "Blacklist 100%", kGardenWords, Progress::kCompletes,
       Progress::kStallsLoading},
  };
  for (const auto& [url, reloaded_html, outcome, first_html, reload_progress, first_progress] :
       cases) {
    CAPTURE(url);
    CAPTURE(reloaded_html);
    CAPTURE(first_progress == Progress::kCompletes);
    // An empty first_html means that the web already has the page to start from at this address.
    if (!first_html.empty()) web.Add(url, first_html, first_progress);
    CFilteredWindow window(web);
    window.Visit(url);
    // Sent slowly, a page that is over is checked only once its wait has passed.
    web.Add(url, reloaded_html, reload_progress);
    const size_t painted = window.PaintingIntervals().size();
    window.Browser()->Refresh();
    // Held from its DownloadBegin until its check, and then no more.
    const std::chrono::milliseconds held = WaitHeldOnce(window, painted);
    // Rows with a first_html may be checked sooner, when their download ends or at the tick of the
    // page that was being watched, so their hold has no lower bound.
    if (first_html.empty()) CHECK(held > 2500ms);
    CHECK(Outcome(window) == outcome);
    // Puts the page back as one that completes. The first row leaves kGardenUrl stalling, and the
    // fourth starts from that address again.
    web.Add(url, reloaded_html);
  }

  // A page's own download lets painting go as it ends, or at the wait: while the page is watched,
  // and once its wait has passed unread.
  const std::pair<std::string, Progress> unfinished_pages[] = {
      {kWatchedHtml, Progress::kCompletes}, {kGardenWords, Progress::kStallsLoading}};
  for (const auto& [html, progress] : unfinished_pages) {
    CAPTURE(html);
    web.Add(kPageUrl, html, progress);
    CFilteredWindow window(web);
    window.Visit(kPageUrl);
    const size_t painted = window.PaintingIntervals().size();
    // A download is fired within the page, and nothing is loaded anew. The first one ends, and its
    // hold with it; the second gets no DownloadComplete, so the wait has to end the hold.
    window.Fire(DISPID_DOWNLOADBEGIN);
    CHECK(window.IsPaintingHeld());
    window.Fire(DISPID_DOWNLOADCOMPLETE);
    CHECK(IntervalsFrom(window, painted) == std::vector<LONG>{kHeld, 0});
    window.Fire(DISPID_DOWNLOADBEGIN);
    CHECK(window.IsPaintingHeld());
    CHECK(window.DispatchUntil([&] { return !window.IsPaintingHeld(); }, 4s));
    CHECK(Outcome(window) == "allowed");
  }

  web.Add(kPageUrl, kGardenWords);
  CFilteredWindow window(web);
  window.Visit(kPageUrl);
  const size_t painted = window.PaintingIntervals().size();
  // The same on a page that has completed: the download never ends, and the one hold lasts for a
  // whole wait and no longer.
  window.Fire(DISPID_DOWNLOADBEGIN);
  CHECK(window.IsPaintingHeld());
  CHECK(window.DispatchUntil([&] { return !window.IsPaintingHeld(); }, 5s));
  CHECK(IntervalsFrom(window, painted) == std::vector<LONG>{kHeld, 0});
  CHECK(window.LongestHold(painted) > 2500ms);
  CHECK(window.LongestHold(painted) < 4000ms);
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Without the interval, a page that follows a document that is not HTML is held "
                  "from its own first download until its check") {
  SetSwitch(kShowIntervalSwitch, false);
  const std::string kLeafletUrl = kGardenUrl + "leaflet.pdf";
  web.AddDocument(kLeafletUrl);
  web.Add(kStalledUrl, kGardenWords, Progress::kStallsLoading);
  // The window shows the leaflet until the page arrives; the page's frame never loads, so that it
  // is checked at its wait.
  const struct {
    std::string html, outcome;
    bool goes_back = false;
  } cases[] = {
      {kCasinoWords + Frame(kStalledUrl), "Gambling 93%"},
      {kGardenWords + Frame(kStalledUrl), "allowed"},
      {kCasinoWords + Frame(kStalledUrl), "Gambling 93%", true},
  };
  for (const auto& [html, outcome, goes_back] : cases) {
    CAPTURE(html);
    CAPTURE(goes_back);
    // The words are harmless at first, so the visit before the leaflet is not blocked and Back has
    // an entry to return to. The words under test are put on the web once the leaflet is shown.
    web.Add(kPageUrl, kGardenWords);
    CFilteredWindow window(web);
    if (goes_back) window.Visit(kPageUrl);
    window.Visit(kLeafletUrl);
    // The hold has to begin over a document that is not HTML, so the leaflet must really be the
    // one on show.
    REQUIRE(window.Top().url == kLeafletUrl);
    web.Add(kPageUrl, html);
    const size_t painted = window.PaintingIntervals().size();
    if (goes_back) {
      REQUIRE(window.Browser()->GoBack() == S_OK);
    } else {
      window.Navigate(kPageUrl);
    }
    // The page is held for the whole wait, and once: the leaflet that is still shown must not make
    // the filter let go before the page is checked.
    CHECK(WaitHeldOnce(window, painted) > 2500ms);
    CHECK(window.Top().url == kPageUrl);
    CHECK(Outcome(window) == outcome);
  }
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Each empty page that a blocked document asks for is one load, however the Stop "
                  "before it ends") {
  SetList("BlackList", {kBannedUrl});
  const std::string kLeafletUrl = kBannedUrl + "leaflet";
  web.Add(kLeafletUrl, kGardenWords);
  CFilteredWindow window(web);
  CHECK(window.See(kLeafletUrl) == "Blacklist 100%");
  // Reloaded, it is a document that cannot be written into, and a download that it began is still
  // open when its check blocks it.
  web.AddFile(kLeafletUrl, folder.Write("leaflet.pdf", "%PDF-1.4"));
  bool is_armed = true;
  const auto hook =
      MakeComObject<CEventHook>(window.Browser(), [&](DISPID event, const DISPPARAMS&) {
        // Begins one download that never ends. is_armed is cleared before Fire, so the event that
        // Fire raises cannot begin another.
        if (event == DISPID_DOWNLOADBEGIN && std::exchange(is_armed, false)) {
          window.Fire(DISPID_DOWNLOADBEGIN);
        }
      });
  window.Refresh();
  // The reload adds no navigation, so the one to about:blank is the filter's single request. If
  // the Stop before it, or the download still open, were taken for the end of the empty page, the
  // filter would ask for it again.
  CHECK(window.Navigations() == CStringList{kLeafletUrl, "about:blank"});
  CHECK(window.Top().url == "about:blank");
  CHECK(Outcome(window) == "Blacklist 100%");
}
