/*
 * Retrains and regenerates categories through the band, and checks the result in three places: the
 * process-wide classifier, the files in the data folder, and a second classifier loaded from those
 * files. The fixture serves two bad pages of lottery words and three good ones of garden words,
 * and lists them for Gambling. Pages fetched once are kept in the HTML folder, so a second retrain
 * in the same test exercises the cache. Tests that must act in the middle of a run let a page
 * stall and hook in when the window shows its address.
 */
#include <atomic>
#include <filesystem>

#include "addin/category_switches.h"
#include "addin/filter_state.h"
#include "addin/resources/trainer_ids.h"
#include "addin/trainer/content_files.h"
#include "tests/addin/meanwhile.h"
#include "tests/addin/trainer/band_window.h"
#include "tests/support/log_capture.h"
#include "tests/support/read_only_file.h"
#include "tests/support/test.h"
#include "util/lists.h"

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

// The sample Gambling category is taught other words, so a block on these proves that a retrain
// took effect.
const std::string kLotteryWords = "lottery bingo wager bookie odds";
const std::string kDeadUrl = "http://dead.example/";
const std::string kSlowUrl = "http://slow.example/";
const std::string kContentFile = "ContentFiltering.ed1";

// Lists that teach Gambling the lottery words, which no category knows yet.
struct CTraining : CBandWindow {
  CTraining() {
    for (const std::string& url : bad_urls) web.Add(url, kLotteryWords);
    for (const std::string& url : good_urls) web.Add(url, kGardenWords);
    WriteList("Gambling-yes.txt", bad_urls);
    WriteList("Gambling-no.txt", good_urls);
  }

  // Leaves Gambling as the sole category, taught the casino words, so Tobacco is gone afterwards.
  // It rewrites the content file; a test that compares that file must read it after this call.
  void UseAlgorithm(TrainingAlgorithm algorithm) const {
    CSampleCategory gambling = SampleCategory("Gambling", kCasinoWords);
    gambling.parameters.training_algorithm = algorithm;
    UseCategories({gambling});
  }

  // Writes the model file alone: the content file and the loaded categories stay as they are until
  // a regeneration.
  void WriteModelFile(const std::string& name, const std::string& words) const {
    SampleCategory(name, words).ToModel().WriteModelFile(folder.PathOf(name + ".ed2"));
  }

  // Puts one folder of the sample pages on the web, and gives their addresses.
  CStringList ServeSamples(const std::string& subfolder) {
    CStringList urls;
    const std::filesystem::path samples(SAMPLES_FOLDER);
    for (const auto& file : std::filesystem::directory_iterator(samples / subfolder)) {
      urls.push_back("http://samples.example/" + file.path().filename().string());
      web.AddFile(urls.back(), file.path());
    }
    // A directory iterator gives files in no set order; sorting makes the training order the same
    // on each run.
    SortStringList(urls);
    return urls;
  }

  CPageDocument Read(const std::string& url) const {
    CPageDocument page(url);
    band->FetchPage(page, Tessivar::Fetch::kAnew);
    return page;
  }

  // The classifier of the next process.
  CContentClassifier NewlyLoaded() const {
    // Its own object, apart from the process-wide one, so it shows what was saved and not what is
    // merely in memory.
    CContentClassifier classifier;
    classifier.SetDataFolder(folder.Path());
    REQUIRE(classifier.LoadModels());
    return classifier;
  }

  // Gambling must be loaded, as the pointer is used unchecked. The sample category starts with 10
  // bad pages, so 10 after a retrain means that nothing was replaced.
  static int Trained(PageClass side) {
    return GetContentClassifier().FindCategory("Gambling")->DocumentCount(side);
  }

  // Nothing for a word that Gambling has not met.
  static std::optional<CPerClass<int>> Learned(std::string_view word) {
    // The counts are pages, good first and bad second: {0, 1} means one bad page had the word and
    // no good one did.
    const CWordCounts* const counts =
        GetContentClassifier().FindCategory("Gambling")->FindWord(word);
    return counts ? std::optional(counts->pages) : std::nullopt;
  }

  const CStringList bad_urls{"http://lotto.example/1", "http://lotto.example/2"};
  const CStringList good_urls{kGardenUrl + "1", kGardenUrl + "2", kGardenUrl + "3"};
};

}  // namespace

TEST_CASE_FIXTURE(CTraining, "Each algorithm retrains a sole category; later runs use the cache") {
  WriteList("Gambling-yes.txt", ServeSamples("training/Gambling"));
  WriteList("Gambling-no.txt", ServeSamples("training/Harmless"));
  ServeSamples("pages");
  const CPageDocument casino = Read("http://samples.example/casino.html");
  const CPageDocument picnic = Read("http://samples.example/picnic.html");

  std::optional<size_t> navigations;
  for (const auto algorithm : {TrainingAlgorithm::kSimple, TrainingAlgorithm::kOnErrors,
                               TrainingAlgorithm::kPrimedOnErrors}) {
    CAPTURE(algorithm);
    // Gambling starts each round with no words at all, so the casino page is allowed until the
    // retrain.
    UseCategories({{.name = "Gambling", .parameters = {.training_algorithm = algorithm}}});
    CHECK(NewlyLoaded().ClassifyPage(casino).allowed);

    band->Retrain("Gambling");
    CHECK(!GetContentClassifier().ClassifyPage(casino).allowed);
    CHECK(!NewlyLoaded().ClassifyPage(casino).allowed);
    CHECK(NewlyLoaded().ClassifyPage(picnic).allowed);
    CHECK(folder.Read("Gambling.csv").starts_with("name,good("));
    // With one category in the content file, its model is the end of that file, byte for byte.
    CHECK(folder.Read(kContentFile).ends_with(folder.Read("Gambling.ed2")));
    // The simple algorithm must come first in the loop: the log stays in the folder once a later
    // one has written it.
    CHECK(folder.Has("ContentFiltering.log") == (algorithm != TrainingAlgorithm::kSimple));

    // The first round fetches all the pages and sets the count; the later rounds must add no visit
    // to it.
    if (!navigations) navigations = window.Navigations().size();
    CHECK(window.Navigations().size() == navigations);
    // Without this, the next round's checks could pass on files left over from this one.
    RemoveFile(folder.PathOf("Gambling.csv"));
    RemoveFile(folder.PathOf("Gambling.ed2"));
  }
}

TEST_CASE_FIXTURE(CTraining, "Dead, wordless, refused and unchecked pages are not trained") {
  web.Add("http://blank.example/", "1 2 3");
  web.Add("http://chinese.example/", "<meta charset='big5'>words");
  REQUIRE(SaveWhitelist(CStringList{kCigarUrl}));
  // Of the five addresses, one fails to load, one has only digits, one has a refused character set
  // and one is on the whitelist, which leaves a count of 1. The second run repeats this with the
  // cache in place.
  WriteList("Gambling-yes.txt",
            {kDeadUrl, "http://blank.example/", "http://chinese.example/", kCigarUrl, bad_urls[0]});
  for (int run = 0; run < 2; ++run) {
    band->Retrain("Gambling");
    CHECK(Trained(PageClass::kBad) == 1);
  }

  // The casino page is in the window when the call is refused, and must not be taken for the page
  // asked for. The list above leaves out bad_urls[1], so no earlier fetch can have cached it.
  window.Visit(kCasinoUrl);
  window.RefuseCall(1);
  CPageDocument refused(bad_urls[1]);
  CHECK(!band->FetchPage(refused, Tessivar::Fetch::kAnew));
  CHECK(!refused.LoadFromFile(folder.PathOf("HTML")));
}

TEST_CASE_FIXTURE(CTraining, "While filtering is off, a page that fails to load is not trained") {
  WriteList("Gambling-yes.txt", {kDeadUrl, bad_urls[0]});
  g_FilteringEnabled = false;
  band->Retrain("Gambling");
  // The count is kept so that the process-wide flag is back on before any check or later fetch.
  const int trained = Trained(PageClass::kBad);
  g_FilteringEnabled = true;
  CHECK(trained == 1);
  CHECK(Read(kDeadUrl).Tokens().empty());
}

TEST_CASE_FIXTURE(CTraining, "With nothing to train on, the category and its files stay") {
  WriteList("Gambling-yes.txt", {kDeadUrl});
  // The good list still has three pages here, but the bad side has only the dead one.
  SUBCASE("in passes, which need both sides") { UseAlgorithm(TrainingAlgorithm::kOnErrors); }
  SUBCASE("by an unknown algorithm") { UseAlgorithm(TrainingAlgorithm{7}); }
  SUBCASE("simply") {
    UseAlgorithm(TrainingAlgorithm::kSimple);
    // The simple algorithm would train on the good pages alone, so their list has to go too.
    RemoveFile(folder.PathOf("Gambling-no.txt"));
  }
  // Read after the subcase, since UseAlgorithm rewrites this file.
  const std::string content = folder.Read(kContentFile);
  band->Retrain("Gambling");
  band->Retrain("No such category");
  CHECK(Trained(PageClass::kBad) == 10);
  CHECK(folder.Read(kContentFile) == content);
  CHECK(!folder.Has("Gambling.ed2"));
}

TEST_CASE_FIXTURE(CTraining, "A page filed into a list without its last line end is trained") {
  // The lists, as a text editor may save them, lack their last line end.
  REQUIRE(!folder.Read("Gambling-yes.txt").ends_with('\n'));
  const std::string filed = "http://lotto.example/3";
  web.Add(filed, kLotteryWords);
  window.Visit(filed);
  CHECK(MessageAfter(ID_TRAIN_AS_BAD) == "Is it OK to block the content of this URL?");
  band->Retrain("Gambling");
  CHECK(Trained(PageClass::kBad) == 3);
}

TEST_CASE_FIXTURE(CTraining, "A retrain takes each address once, however often it is listed") {
  // The words are split between the two pages, so a page taken twice shows in its own words: {0,
  // 2} if it counts twice as bad, {1, 1} if the good list's include trains it as good too.
  web.Add(bad_urls[0], "lottery bingo");
  web.Add(bad_urls[1], "wager bookie odds");
  folder.Write("more.txt", bad_urls[0] + "\r\n");
  WriteList("Gambling-yes.txt", {bad_urls[0], bad_urls[1], bad_urls[0], "!include more.txt"});
  WriteList("Gambling-no.txt", {good_urls[0], good_urls[1], good_urls[2], "!include more.txt"});

  SUBCASE("simply") {
    UseAlgorithm(TrainingAlgorithm::kSimple);
    band->Retrain("Gambling");
    CHECK(Trained(PageClass::kBad) == 2);
    CHECK(Trained(PageClass::kGood) == 3);
    CHECK(Learned("lottery") == CPerClass<int>{0, 1});
    CHECK(Learned("wager") == CPerClass<int>{0, 1});
  }
  SUBCASE("in passes") {
    UseAlgorithm(TrainingAlgorithm::kOnErrors);
    band->Retrain("Gambling");
    const CStringList lines = SplitToListAtString(folder.Read("ContentFiltering.log"), "\r\n");
    const auto has = [](const std::string& line, const char* part) {
      return line.find(part) != std::string::npos;
    };
    const auto is_pass = [&](const std::string& line) { return has(line, "New training"); };
    // Without a pass in the log, the loop below would check nothing and still succeed.
    REQUIRE(std::ranges::count_if(lines, is_pass) > 0);
    for (const std::string& line : lines) {
      // The totals after the slashes are the distinct pages, 3 good and 2 bad, although the lists
      // name bad_urls[0] four times.
      if (is_pass(line)) CHECK((has(line, "/3, bad count: ") && line.ends_with("/2")));
    }
  }
}

TEST_CASE_FIXTURE(CTraining, "A NUL in a cached page hides none of its words") {
  CPageDocument cached(bad_urls[0]);
  // The s suffix makes a std::string of the full length; a plain literal would end at its first
  // NUL, here before any word.
  cached.SetAttribute(kTitleAttribute, "\0Lottery"s);
  cached.AddText("\0CASINO poker roulette\0blackjack\0\0jackpot"s);
  REQUIRE(cached.SaveToFile(folder.MakeFolder("HTML")));
  WriteList("Gambling-yes.txt", {bad_urls[0]});

  CPageDocument page(bad_urls[0]);
  // The sample Gambling category still knows the casino words, so the verdict shows that the text
  // behind the NULs was read.
  CHECK(band->FetchPage(page, Tessivar::Fetch::kCachedIfPossible) ==
        CVerdict{false, "Gambling", 93});
  UseAlgorithm(TrainingAlgorithm::kSimple);
  band->Retrain("Gambling");
  for (const auto word : {"lottery", "casino", "blackjack", "jackpot"}) {
    CAPTURE(word);
    CHECK(Learned(word) == CPerClass<int>{0, 1});
  }
  // No visit to the address means that the words came from the cached file.
  CHECK(!Contains(window.Navigations(), bad_urls[0]));
}

TEST_CASE_FIXTURE(CTraining, "A damaged cached page is fetched again") {
  band->Retrain("Gambling");
  // The cache names a file after its address without the colon and slashes, so this overwrites the
  // page of bad_urls[1].
  folder.Write("HTML\\httplotto.example2", "\x40short");
  band->Retrain("Gambling");
  // Five visits by the first retrain and one more for the damaged page; the other four come from
  // the cache.
  CHECK(window.Navigations().size() == 6);
  CHECK(window.Navigations().back() == bad_urls[1]);
  CHECK(Trained(PageClass::kBad) == 2);
}

TEST_CASE_FIXTURE(CTraining, "Cached pages count after one that failed to load") {
  band->Retrain("Gambling");
  // The fixture's helper is the peer, so this case needs no more setup. In both cases the dead
  // page's error must not stick to the next page, which comes from the cache and so starts no load
  // that could clear it.
  SUBCASE("when the peer hears the error") {}
  SUBCASE("when the band hears it itself") { window.AddHelper(&band->InnerUnknown()); }
  WriteList("Gambling-yes.txt", {kDeadUrl, bad_urls[0]});
  band->Retrain("Gambling");
  CHECK(Trained(PageClass::kBad) == 1);
  CHECK(Trained(PageClass::kGood) == 3);
}

TEST_CASE_FIXTURE(CTraining, "A page that never completes times out, and counts if it has loaded") {
  // This page gets far enough to have its text but never completes, so the fetch ends at the time
  // limit and still gives a verdict.
  web.Add(kSlowUrl, kCasinoWords, Progress::kStallsInteractive);
  band->SetFetchTimeLimit(200ms);
  CPageDocument page(kSlowUrl);
  CHECK(band->FetchPage(page, Tessivar::Fetch::kAnew) == CVerdict{false, "Gambling", 93});
  CHECK(page.Texts() == CStringList{kCasinoWords});

  // This one stalls earlier, before there is a document to read: no verdict, and nothing goes into
  // the cache.
  web.Add(kCigarUrl, kCigarWords, Progress::kStallsLoading);
  CPageDocument unloaded(kCigarUrl);
  CHECK(!band->FetchPage(unloaded, Tessivar::Fetch::kAnew));
  CHECK(!unloaded.LoadFromFile(folder.PathOf("HTML")));
}

TEST_CASE_FIXTURE(CTraining, "A window that closes in mid-run saves no half-trained category") {
  web.Add(kSlowUrl, kGardenWords, Progress::kStallsInteractive);
  WriteList("Gambling-no.txt", {good_urls[0], kSlowUrl, good_urls[1]});
  // The slow page stands between two good ones, so the quit message arrives in the middle of the
  // list, while the fetch waits.
  const CWhenIdle closing([&] { return window.Top().url == kSlowUrl; }, [] { PostQuitMessage(0); });
  CHECK_THROWS(band->Retrain("Gambling"));
  // A quit message still in this thread's queue would end the message loop of whatever runs next.
  window.DispatchUntilIdle();
  // The 10 pages of the sample category are still there, so the unfinished training replaced
  // nothing.
  CHECK(Trained(PageClass::kBad) == 10);
}

TEST_CASE_FIXTURE(CTraining, "Retraining reports a file that cannot be written") {
  for (const char* name : {"Gambling.ed2", "ContentFiltering.ed1"}) {
    // The lock ends with each round. In the second, the model file can be written again, so the
    // message is about the content file.
    const CReadOnlyFile locked(folder.PathOf(name));
    DriveDialogs(
        [&] { band->Retrain("Gambling"); },
        [](CUser& user) { CHECK(user.Acknowledge().text == "Cannot write to the file."); });
  }
}

TEST_CASE_FIXTURE(CTraining, "A word table that cannot be written keeps the content file in step") {
  const CReadOnlyFile locked(folder.PathOf("Gambling.csv"));
  const CLogCapture log(0);
  DriveDialogs([&] { band->Retrain("Gambling"); }, [](CUser&) {});
  CHECK(log.HasLineWith("Gambling.csv"));
  // The content file also holds Tobacco, so the model is looked for anywhere in it and not just at
  // its end.
  CHECK(folder.Read(kContentFile).find(folder.Read("Gambling.ed2")) != std::string::npos);
  CHECK_FALSE(NewlyLoaded().ClassifyPage(PageOf(kLotteryWords)).allowed);
}

TEST_CASE_FIXTURE(CTraining, "The retrain command asks, trains, tests and shows the report") {
  DriveDialogs(
      [&] { Command(ID_RETRAIN); },
      [](CUser& user) {
        CHECK(user.Acknowledge().text ==
              "Is it OK to re-train the current category?\n\n"
              "It may take several hours to re-train. ");
        // This fixture writes no test lists, so the test that follows the training counts no
        // pages.
        CHECK(user.Acknowledge().text.starts_with("The testing has completed. \n\nTotal count: 0"));
      });
  CHECK(Trained(PageClass::kBad) == 2);
}

TEST_CASE_FIXTURE(CTraining, "Regenerating rebuilds the content file from the model files") {
  WriteModelFile("Lottery", kLotteryWords);
  WriteModelFile("Lottery-Cigars", kCigarWords);
  CHECK(MessageAfter(ID_REGENERATE) ==
        "The content file regeneration is completed.\n\n"
        "You may want to close and re-open the Internet Exploer.");
  CHECK(GetContentClassifier().ClassifyPage(PageOf(kLotteryWords)).category == "Lottery");
  // Gambling and Tobacco have no model file here, so they are gone. The two names are Lottery and
  // Lottery-Cigars; the part after the hyphen makes the latter a subcategory of the former.
  CHECK(NewlyLoaded().CategoryNames().size() == 2);
  CHECK(NewlyLoaded().FindCategory("Lottery")->SubCategories().size() == 1);
}

TEST_CASE_FIXTURE(CTraining, "After a regeneration, pages get the verdicts of the content file") {
  for (const char* name : {"Gambling", "Pornography", "Pornography-AsianPorn"}) {
    // The same words give the three categories equal grounds to block, so which one is named
    // depends on how they are arranged. The regenerated categories in memory must settle this as a
    // fresh load of the file does.
    WriteModelFile(name, kLotteryWords);
  }
  REQUIRE(MessageAfter(ID_REGENERATE).starts_with("The content file regeneration is completed."));
  const CPageDocument page = PageOf(kLotteryWords);
  CHECK(GetContentClassifier().ClassifyPage(page).category == "Pornography-AsianPorn");
  CHECK(GetContentClassifier().ClassifyPage(page) == NewlyLoaded().ClassifyPage(page));
  CHECK(GetContentClassifier().CategoryNames() == NewlyLoaded().CategoryNames());
}

TEST_CASE_FIXTURE(CTraining,
                  "Regenerating keeps the categories that the administrator turned off") {
  WriteModelFile("Gambling", kCasinoWords);
  WriteModelFile("Tobacco", kCigarWords);
  SetSwitch("Tobacco", false);
  LoadCategoryFlags();
  // Shows that the switch is in force beforehand; otherwise the same check after the regeneration
  // would prove little.
  REQUIRE(GetContentClassifier().ClassifyPage(PageOf(kCigarWords)).allowed);
  CHECK(MessageAfter(ID_REGENERATE).starts_with("The content file regeneration is completed."));
  CHECK(GetContentClassifier().ClassifyPage(PageOf(kCigarWords)).allowed);
  CHECK(GetContentClassifier().ClassifyPage(PageOf(kCasinoWords)).category == "Gambling");
  CHECK(g_FilteringEnabled);
}

TEST_CASE_FIXTURE(CTraining, "A regeneration that fails changes no file, category or switch") {
  // Turned off on the loaded category itself, so the last check can tell whether a failed
  // regeneration has put new categories in its place.
  GetContentClassifier().FindCategory("Tobacco")->SetEnabled(false);
  const std::string content = folder.Read(kContentFile);
  // The folder has no model files yet, which is the first of three failures. The next has a good
  // model but a locked content file, and the last has a model file that is too short.
  CHECK(MessageAfter(ID_REGENERATE).starts_with("An important file"));

  WriteModelFile("Lottery", kLotteryWords);
  {
    // The block frees the content file before the third attempt, so that one fails on the short
    // model alone.
    const CReadOnlyFile locked(folder.PathOf(kContentFile));
    CHECK(MessageAfter(ID_REGENERATE) == "Cannot write to the file.");
  }
  folder.Write("Weapons.ed2", "short");
  CHECK(MessageAfter(ID_REGENERATE).starts_with("An important file"));

  CHECK(folder.Read(kContentFile) == content);
  CHECK(GetContentClassifier().CategoryNames() == CStringList{"Gambling", "Tobacco"});
  CHECK(GetContentClassifier().EnabledCategoryNames() == CStringList{"Gambling"});
}

TEST_CASE_FIXTURE(CTraining, "Another window blocks by the old model while one retrains") {
  web.Add(kSlowUrl, kLotteryWords, Progress::kStallsInteractive);
  WriteList("Gambling-yes.txt", {bad_urls[0], kSlowUrl});
  std::string outcome;
  const auto browse = [&] {
    CBrowserWindow other(web);
    AddLinkedHelper(other);
    other.Visit(kCasinoUrl);
    outcome = Outcome(other);
  };
  const CWhenIdle in_mid_run([&] { return window.Top().url == kSlowUrl; },
                             [&] {
                               // The other window browses while the retrain still waits for its
                               // slow page, as that load is finished only afterwards. Its 93%
                               // comes from the casino words, which the lists do not teach, so
                               // only the old model can give it.
                               COtherThread{browse};
                               window.FinishStalledLoads();
                             });
  band->Retrain("Gambling");
  CHECK(outcome == "Gambling 93%");
  CHECK(Trained(PageClass::kBad) == 2);
}

TEST_CASE_FIXTURE(CTraining, "Another window never meets a half-built classifier") {
  // A regeneration builds from model files, so Tobacco needs one to survive it; the retrain on the
  // next line writes Gambling's. Both expected verdicts therefore hold before the other thread
  // starts.
  WriteModelFile("Tobacco", kCigarWords);
  band->Retrain("Gambling");
  std::atomic<bool> is_over = false;
  std::atomic<int> checks = 0;
  std::atomic<int> wrong_verdicts = 0;
  {
    const COtherThread browsing([&] {
      CBrowserWindow other(web);
      AddLinkedHelper(other);
      for (; !is_over; ++checks) {
        other.Visit(kCigarUrl);
        // Errors are counted in an atomic and checked after the thread has ended, so this thread
        // makes no check of its own.
        wrong_verdicts += Outcome(other) != "Tobacco 93%";
        other.Visit(bad_urls[0]);
        wrong_verdicts += Outcome(other) != "Gambling 100%";
      }
    });
    // Goes on for at least 20 rounds and until the other window has made 200 pairs of visits, so
    // that a slow thread on either side still gives enough overlap.
    for (int round = 0; round < 20 || checks < 200; ++round) {
      band->Retrain("Gambling");
      CHECK(RegenerateContentFile());
    }
    // Must be set inside the block: the browsing loop ends only on this flag, and the thread
    // object goes away at the closing brace.
    is_over = true;
  }
  CHECK(wrong_verdicts == 0);
}

TEST_CASE_FIXTURE(CTraining,
                  "Addresses that share a cache file are each trained on their own page") {
  // The pairs differ only in what a file name loses: letter case in the first, as Windows ignores
  // it, and the place or kind of separator in the others. For example, a/bc and ab/c both end in
  // "abc".
  const std::pair<std::string, std::string> kSharedFiles[] = {
      {"http://video.example/watch?v=Xy7", "http://video.example/watch?v=xy7"},
      {"http://shop.example/a/bc", "http://shop.example/ab/c"},
      {"http://shop.example/item?id=12", "http://shop.example/item/id=12"},
  };
  for (const auto& [bad_url, good_url] : kSharedFiles) {
    CAPTURE(good_url);
    web.Add(bad_url, kLotteryWords);
    web.Add(good_url, kGardenWords);
    WriteList("Gambling-yes.txt", {bad_url});
    WriteList("Gambling-no.txt", {good_url});
    // The second run finds the shared file holding just one of the two pages, and must not use it
    // for the other address.
    for (int run = 0; run < 2; ++run) {
      band->Retrain("Gambling");
      CHECK(Learned("lottery") == CPerClass<int>{0, 1});
      CHECK(Learned("garden") == CPerClass<int>{1, 0});
    }
  }
}

TEST_CASE_FIXTURE(CTraining, "A command clicked while another runs starts nothing") {
  web.Add(kSlowUrl, kLotteryWords, Progress::kStallsInteractive);
  WriteList("Gambling-yes.txt", {kSlowUrl});
  band->SetFetchTimeLimit(2s);
  const CWhenIdle in_mid_run([&] { return window.Top().url == kSlowUrl; },
                             [&] {
                               // This comes back once the user has closed the "still running" box,
                               // and the outer command is still waiting for the slow page. Only
                               // then is the load finished, so that the first run can go on.
                               Command(ID_RETRAIN);
                               window.FinishStalledLoads();
                             });
  DriveDialogs([&] { Command(ID_RETRAIN); },
               [](CUser& user) {
                 user.Acknowledge();
                 CHECK(user.Acknowledge().text ==
                       "Re-train and test \"Gambling\" is still running.\n\n"
                       "Please try again once it has completed.");
                 CHECK(user.Acknowledge().text.starts_with("The testing has completed."));
               });
  // One bad page and three good ones, each counted once: the second click trained nothing.
  CHECK(Learned("lottery") == CPerClass<int>{0, 1});
  CHECK(Learned("garden") == CPerClass<int>{3, 0});
  CPageDocument cached(kSlowUrl);
  REQUIRE(cached.LoadFromFile(folder.PathOf("HTML")));
  CHECK(cached.Texts() == CStringList{kLotteryWords});
}

TEST_CASE_FIXTURE(CTraining, "A fetch takes no page that another load has brought") {
  web.Add(kSlowUrl, kLotteryWords, Progress::kStallsInteractive);
  band->SetFetchTimeLimit(1s);
  // The window now holds a good page that loaded in full, but its address is not the one asked
  // for. Storing it would put garden words in the cache under the slow address.
  const CWhenIdle elsewhere([&] { return window.Top().url == kSlowUrl; },
                            [&] { window.Navigate(good_urls[0]); });
  CPageDocument page(kSlowUrl);
  CHECK(!band->FetchPage(page, Tessivar::Fetch::kAnew));
  CHECK(window.Top().url == good_urls[0]);
  CHECK(!CPageDocument(kSlowUrl).LoadFromFile(folder.PathOf("HTML")));
}

TEST_CASE_FIXTURE(CTraining, "Hiding the band while a page is fetched ends the command unsaved") {
  web.Add(kSlowUrl, kCasinoWords, Progress::kStallsInteractive);
  WriteList("Gambling-yes.txt", {bad_urls[0], kSlowUrl});
  band->SetFetchTimeLimit(2s);
  const std::string content = folder.Read(kContentFile);
  const CWhenIdle hiding([&] { return window.Top().url == kSlowUrl; },
                         [&] {
                           band->CloseDW(0);
                           // The page completes only after the band is hidden, so it comes too
                           // late to be used or cached.
                           window.FinishStalledLoads();
                         });
  std::vector<std::string> messages;
  DriveDialogs(
      [&] { Command(ID_RETRAIN); },
      [&](CUser& user) {
        user.Acknowledge();
        // The first box is the question before the run. Any later one, such as a report or an
        // error, is collected here, and there must be none.
        user.DismissAll([&](const CShownMessage& message) { messages.push_back(message.text); });
      });
  CHECK(JoinWithString(messages, "|") == "");
  CPageDocument cached(kSlowUrl);
  CHECK_FALSE(cached.LoadFromFile(folder.PathOf("HTML")));
  CHECK(JoinWithString(cached.Texts(), " ") == "");
  CHECK(folder.Read(kContentFile) == content);
  CHECK(Trained(PageClass::kBad) == 10);
  CHECK(folder.Read("ContentFiltering.log").find("hidden while it fetched " + kSlowUrl) !=
        std::string::npos);
}
