/*
 * Runs the band's test commands over small lists of addresses and checks the report, the logs and
 * the pages visited. The fixture writes the lists, and Run plays the user, keeping each address
 * that a filing dialog shows. One button answers one dialog, so a test must pass as many buttons
 * as the command opens dialogs.
 */
#include "addin/resources/trainer_dialog_ids.h"
#include "addin/resources/trainer_ids.h"
#include "tests/addin/trainer/band_window.h"
#include "tests/support/test.h"

namespace {

// This page is not put on the web, so a visit to it fails.
const std::string kDeadUrl = "http://dead.example/";
const std::string kUnscoredUrl = "http://unscored.example/";
const std::string kCompleted = "The testing has completed. \n\n";

// Of Gambling's bad pages, it blocks one, misses one and leaves one to Tobacco; two have no
// verdict. Of the good pages, one is allowed and each category blocks one.
struct CTesting : CBandWindow {
  CTesting() {
    web.Add(kUnscoredUrl, "unknown words");
    WriteList("test-bad-Gambling.txt", {kCasinoUrl, kDeadUrl, kGardenUrl, kUnscoredUrl, kCigarUrl});
    WriteList("test-bad-Tobacco.txt", {kCigarUrl});
    WriteList("test-good.txt", {kGardenUrl, kCasinoUrl, kCigarUrl});
  }

  // Confirms the command, presses one button in each filing dialog, and gives the last message.
  std::string Run(int command, const std::vector<int>& buttons) {
    std::string message;
    DriveDialogs([&] { Command(command); },
                 [&](CUser& user) {
                   user.Acknowledge();
                   for (const int button : buttons) {
                     const CShownDialog dialog = user.Await("Categorize It");
                     offered.push_back(dialog.Text(IDC_PAGE_URL));
                     dialog.Click(button);
                   }
                   message = user.Acknowledge().text;
                 });
    return message;
  }

  // Without the first column, the time.
  CStringList TestLog() const {
    CStringList lines = SplitTokens(folder.Read("ContentTesting.log"), "\r\n");
    for (std::string& line : lines) line = std::string(SplitAtChar(line, ',').right);
    return lines;
  }

  bool HasLogged(std::string_view text) const {
    return folder.Read("ContentFiltering.log").find(text) != std::string::npos;
  }

  CStringList offered;
};

}  // namespace

TEST_CASE_FIXTURE(CTesting, "A category's test leaves out good pages that another one blocks") {
  // Eight buttons answer five bad and three good pages. The dead and unscored pages drop out, as
  // does the good cigar page, which Tobacco blocks: 3 bad and 2 good remain. The bad casino and
  // cigar pages and the good garden page are judged rightly, so accuracy is 3 / 5.
  CHECK(Run(ID_TEST_CATEGORY, std::vector(8, IDCANCEL)) ==
        kCompleted +
            "Total count: 5, bad: 3, good: 2\n"
            "Overall accuracy rate: 60.00%\n"
            "Precision rate(bad): 66.67%, Recall rate(bad): 66.67%\n"
            "Precision rate(good): 50.00%, Recall rate(good): 50.00%\n"
            "Blocking rate(Gambling): 66.67%\n"
            "Over-blocking rate(Gambling): 50.00%\n"
            "Overall over-blocking rate: 50.00%\n");
  CHECK(TestLog() == CStringList{"Bad,Category,Reason,URL", "7,Gambling,FN," + kGardenUrl,
                                 "93,Gambling,FP," + kCasinoUrl});
  CHECK(window.Navigations() == offered);
  CHECK(HasLogged("Testing: NAIVE BAYES, Training: TOE"));
  CHECK(HasLogged("Overall accuracy rate: 60.00%"));
}

TEST_CASE_FIXTURE(CTesting, "Test all covers every category; Stop holds for the rest of one side") {
  // Tobacco's list adds a bad page, and all good pages count. Five pages are blocked, three of
  // them bad: precision is 3 / 5 and recall 3 / 4.
  CHECK(Run(ID_TEST_ALL, {IDC_STOP, IDC_STOP}) ==
        kCompleted +
            "Total count: 7, bad: 4, good: 3\n"
            "Overall accuracy rate: 57.14%\n"
            "Precision rate(bad): 60.00%, Recall rate(bad): 75.00%\n"
            "Precision rate(good): 50.00%, Recall rate(good): 33.33%\n"
            "Blocking rate(Gambling): 66.67%\n"
            "Blocking rate(Tobacco): 100.00%\n"
            "Over-blocking rate(Gambling): 33.33%\n"
            "Over-blocking rate(Tobacco): 33.33%\n"
            "Overall over-blocking rate: 66.67%\n");
  CHECK(TestLog() == CStringList{"Bad,Category,Reason,URL", "7,Gambling,FN," + kGardenUrl,
                                 "93,Gambling,FP," + kCasinoUrl, "93,Tobacco,FP," + kCigarUrl});
  CHECK(offered == CStringList{kCasinoUrl, kGardenUrl});
  // After Stop, pages not yet seen are still fetched, while those already fetched are not visited
  // again. The second garden visit is for the good side's first dialog.
  CHECK(window.Navigations() ==
        CStringList{kCasinoUrl, kDeadUrl, kGardenUrl, kUnscoredUrl, kCigarUrl, kGardenUrl});
  CHECK(!HasLogged("Testing: "));
}

TEST_CASE_FIXTURE(CTesting, "Exit on either side, and an unknown category, give an empty report") {
  CHECK(Run(ID_TEST_CATEGORY, {IDC_EXIT}) == kCompleted);
  CHECK(window.Navigations().size() == 1);
  // Stop ends the bad side's dialogs; Cancel and Exit then answer the first two good pages.
  CHECK(Run(ID_TEST_ALL, {IDC_STOP, IDCANCEL, IDC_EXIT}) == kCompleted);
  CHECK(!HasLogged("Total count"));
  CHECK(band->TestCategory("No such category").empty());
}
