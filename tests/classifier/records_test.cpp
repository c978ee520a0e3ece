/*
 * Tests the records kept beside the classifier: address lists, the test log, the exported word
 * table, the logged parameters and the test report. Most of the file tests run in a fixture whose
 * CTrainingFiles writes into its own temporary folder, so each can read back the bytes. Addresses
 * can hold characters that a list's reader obeys, so several tests check that an appended address
 * stays plain data. The report tests feed counters by hand and compare the whole text.
 */
#include "classifier/blocking_test_counters.h"
#include "classifier/training_files.h"
#include "platform/file.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/date_text.h"
#include "util/list_file.h"
#include "util/mersenne_twister.h"

namespace {

// The base class is constructed first, so the folder exists when its path is handed to `files`,
// and it is destroyed last.
struct CRecordsFolder : CTempFolder {
  CRecordsFolder() { files.SetDataFolder(Path()); }

  CTrainingFiles files;
};

// Any text, built from what a list's reader obeys and from bytes of every kind.
std::string DrawnText(CMersenneTwister& random) {
  static const std::string kPieces[] = {"a",
                                        "http://b.example/c",
                                        " ",
                                        "\t",
                                        "\n",
                                        "\r\n",
                                        "\r\n",
                                        "\r",
                                        "#",
                                        "\\",
                                        "\x1A",
                                        "!include other.txt",
                                        "!include missing.txt",
                                        "\xE9",
                                        std::string(1, '\0')};
  std::string text;
  for (int count = random.RandomInt(0, 24); count > 0; --count) {
    // The upper bound is included and lies one past the last index, so about one draw in 16 leaves
    // the table for a random byte or, one time in 20 of those, a long run.
    const int piece = random.RandomInt(0, std::ssize(kPieces));
    if (piece < std::ssize(kPieces)) {
      text += kPieces[piece];
    } else if (random.RandomInt(0, 19) > 0) {
      text += static_cast<char>(random.RandomInt(0, 255));
    } else {
      text.append(5000, 'y');  // Longer than a line is kept.
    }
  }
  return text;
}

CStringList ReadEntries(const std::string& path) {
  CStringList entries;
  ReadTextLines(path, entries);
  return entries;
}

}  // namespace

TEST_CASE_FIXTURE(CRecordsFolder, "Addresses are appended to the list of their side") {
  // The bad side goes to "-yes" and the good side to "-no". Test addresses have one bad list per
  // category but share a single good list, whose name has no category. A category name with a path
  // in it is refused.
  CHECK(files.AppendTrainingUrl("Gambling", "a", PageClass::kBad));
  CHECK(files.AppendTrainingUrl("Gambling", "b", PageClass::kBad));
  CHECK(files.AppendTrainingUrl("Gambling", "c", PageClass::kGood));
  CHECK(files.AppendTestUrl("Gambling", "d", PageClass::kBad));
  CHECK(files.AppendTestUrl("Gambling", "e", PageClass::kGood));
  CHECK_FALSE(files.AppendTrainingUrl("..\\Gambling", "f", PageClass::kBad));
  CHECK(Read("Gambling-yes.txt") == "a\r\nb\r\n");
  CHECK(Read("Gambling-no.txt") == "c\r\n");
  CHECK(Read("test-bad-Gambling.txt") == "d\r\n");
  CHECK(Read("test-good.txt") == "e\r\n");
}

TEST_CASE_FIXTURE(CRecordsFolder, "An appended address stays one plain entry") {
  // If an include line were obeyed, the word "leaked" would turn up among the entries.
  Write("secret", "leaked");
  for (const auto url : {"a\r\nb", "c?!include secret", "d\\", "e\\#f", "i\x1Aj", "g!\\h"}) {
    files.AppendTestUrl("", url, PageClass::kGood);
  }
  CStringList entries;
  ReadTextLines(files.TestGoodListPath(), entries);
  // Line breaks and \x1A are escaped wherever they stand, but "!" only before "include", and a
  // backslash only at the end or before "#". In "g!\h" both are harmless and stay. Nothing from
  // the "#" on is read back.
  CHECK(entries ==
        CStringList{"a%0D%0Ab", "c?%21include secret", "d%5C", "e%5C", "i%1Aj", "g!\\h"});
}

TEST_CASE_FIXTURE(CRecordsFolder, "Addresses appended to any list read back after its entries") {
  ForEachSeed("LIST_APPEND_SEED", 400, [&](uint32_t seed) {
    CMersenneTwister random(seed);
    // The drawn lists may include this file, which can in turn hold include lines of its own.
    Write("other.txt", DrawnText(random));
    const std::string list = Write("Drawn-yes.txt", DrawnText(random));
    CAPTURE(Read("other.txt"));
    CAPTURE(Read("Drawn-yes.txt"));
    // Taken before anything is appended, since the appended addresses must neither change nor join
    // the entries already there, even if the list ends in the middle of a line.
    CStringList expected = ReadEntries(list);

    for (int count = random.RandomInt(1, 3); count > 0; --count) {
      const std::string url = DrawnText(random);
      CAPTURE(url);
      // What the address gives in a list of its own.
      REQUIRE(files.AppendTestUrl("", url, PageClass::kGood));
      const CStringList entries = ReadEntries(files.TestGoodListPath());
      // The list is removed so that the next address starts one of its own again.
      RemoveFile(files.TestGoodListPath());
      expected.insert(expected.end(), entries.begin(), entries.end());

      // The same address now goes to the drawn list, where it must give the entries it gave alone.
      REQUIRE(files.AppendTrainingUrl("Drawn", url, PageClass::kBad));
    }
    CHECK(ReadEntries(list) == expected);
  });
}

TEST_CASE_FIXTURE(CRecordsFolder, "The test log has one header and one line per page") {
  files.AppendTestingLog("http://a", "Gambling", 12, "FN");
  files.AppendTestingLog("http://b\nc", "Tobacco", 99, "FP");
  const CStringList lines = SplitToListAtString(Read("ContentTesting.log"), "\r\n");
  REQUIRE(lines.size() == 3);
  CHECK(lines[0] == "Date & Time,Bad,Category,Reason,URL");
  // The time differs from run to run, so it is only parsed, and the rest of the line is compared
  // by its end.
  CHECK(ParseDateTime(lines[1]));
  CHECK(lines[1].ends_with("m ,12,Gambling,FN,http://a"));
  // The line feed in the address is written as %0A; as it stands it would break the record in two.
  CHECK(lines[2].ends_with("m ,99,Tobacco,FP,http://b%0Ac"));
}

TEST_CASE_FIXTURE(CRecordsFolder, "The word table lists significant words by their lower case") {
  const CSampleCategory category{
      "Gambling",
      {3, 5},
      {CWordCounts("Casino", {0, 3}), CWordCounts("rare", {0, 1}), CWordCounts("ace", {1, 1})}};
  CHECK(category.ToModel().ExportWordCsv(PathOf("table")));
  // "rare", on a single page, is left out, while "ace", on one page of each side, is listed. "ace"
  // precedes "Casino" although "C" has the lower byte value. The counts are the plain ones,
  // without doubling.
  CHECK(Read("table") == "name,good(3),bad(5)\r\nace,1,1\r\nCasino,0,3\r\n");
}

TEST_CASE("The parameter line names the algorithms") {
  const CLogCapture log;
  // No parameters are set, so the line shows the defaults.
  CCategoryModel("Gambling").LogParameters(2);
  CHECK(log.Lines() == CStringList{"Testing: NAIVE BAYES, Training: TOE, MaxVars: 50, MinVars: 5, "
                                   "BadThreshold: 0.75, GoodThreshold: 0.25, DoubleCountRatio: 2"});
}

TEST_CASE("The test report gives every rate") {
  CBlockingTestCounters counters;
  counters.SetLabels({.good = "good", .bad = "bad"});
  // With nothing counted, accuracy, precision and recall read 100% and over-blocking 0%, instead
  // of dividing by zero.
  CHECK(counters.Report() ==
        "Total count: 0, bad: 0, good: 0\n"
        "Overall accuracy rate: 100.00%\n"
        "Precision rate(bad): 100.00%, Recall rate(bad): 100.00%\n"
        "Precision rate(good): 100.00%, Recall rate(good): 100.00%\n"
        "Overall over-blocking rate: 0.00%\n");

  CHECK(counters.OverblockingRate("Tobacco") == 0);

  for (int i = 0; i < 3; ++i) counters.CountBlocked("Tobacco");
  counters.CountMissed("Tobacco");
  for (int i = 0; i < 2; ++i) counters.CountOverblocked("Gambling");
  for (int i = 0; i < 4; ++i) counters.CountAllowed();
  // Bad pages are 3 blocked + 1 missed = 4, good ones 2 over-blocked + 4 allowed = 6. Accuracy is
  // (3 + 4) / 10, precision for bad 3 / (3 + 2) and for good 4 / (4 + 1). Gambling had no bad
  // page, so its blocking rate is 100%; its over-blocking rate is 2 of all 6 good pages.
  CHECK(counters.Report() ==
        "Total count: 10, bad: 4, good: 6\n"
        "Overall accuracy rate: 70.00%\n"
        "Precision rate(bad): 60.00%, Recall rate(bad): 75.00%\n"
        "Precision rate(good): 80.00%, Recall rate(good): 66.67%\n"
        "Blocking rate(Tobacco): 75.00%\n"
        "Blocking rate(Gambling): 100.00%\n"
        "Over-blocking rate(Tobacco): 0.00%\n"
        "Over-blocking rate(Gambling): 33.33%\n"
        "Overall over-blocking rate: 33.33%\n");
}

TEST_CASE("The report orders names by bucket, the newest first within one") {
  // "A" and "R" hash to bucket 14, "D" to 0, and "\xE9", taken as signed, to 12.
  CBlockingTestCounters counters;
  for (const auto name : {"A", "R", "\xE9", "D"}) counters.CountBlocked(name);
  // The buckets come in rising order, 0, 12 and 14. "R" was counted after "A", so it comes first
  // in the bucket they share.
  CHECK(counters.CategoryNames() == CStringList{"D", "\xE9", "R", "A"});
}
