/*
 * Measures the classifier in time and memory and registers each result with its limit in kFigures.
 * Generated categories go into a CWorkload, which writes them as a content file to a folder of its
 * own and points a classifier at it; Load must run before pages are classified. The timed figures
 * hand two lambdas to TimeRatio and keep the setup outside them. HeapPerWord instead compares the
 * heap before and after a load. Random generators have fixed seeds, so the inputs do not change
 * from run to run.
 */
#include <malloc.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "bench/figure.h"
#include "classifier/blocking_test_counters.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/temp_folder.h"
#include "util/mersenne_twister.h"

namespace {

constexpr size_t kVocabularySize = 50'000;
constexpr int kTrainingPages = 2'000;

// Distinct words of 3 to 11 letters, the frequent ones shorter.
std::string WordOfRank(size_t rank) {
  std::string word = PadRight(NthWord(rank), 3, '!');
  // Rank 99 stays as padded, while rank 100 gains '$' and 100 % 7 = 2 letters 'e'.
  return rank < 100 ? word : word + '$' + std::string(rank % 7, 'e');
}

// Draws words by Zipf's law.
class CTextSource {
 public:
  CTextSource() {
    double sum = 0;
    // The running sums 1, 1.5, 1.83 and so on ascend, as the binary search in Text needs.
    for (size_t rank = 1; rank <= kVocabularySize; ++rank) cumulative_.push_back(sum += 1.0 / rank);
  }

  std::string Text(size_t size) {
    std::string text;
    // The text may pass `size` by part of its last word, and ends with a space, without which
    // HashWords would leave that word out.
    while (text.size() < size) {
      const double draw = random_.NextReal() * cumulative_.back();
      // Finds the first sum that is not below the draw, so index r comes up with a weight of 1 /
      // (r + 1). A draw of 1.2 lies between the sums 1 and 1.5 and gives index 1.
      text += WordOfRank(std::ranges::lower_bound(cumulative_, draw) - cumulative_.begin()) + ' ';
    }
    return text;
  }

 private:
  CMersenneTwister random_{1};
  std::vector<double> cumulative_;
};

// The same index gives the same name, which is how the trees below link a category to its parent.
std::string CategoryName(int index) { return "Category " + NthWord(index); }

// No score is above these thresholds, so every category is scored.
CSampleCategory RandomCategory(int index, size_t word_count) {
  // Seeding by index makes a category independent of how many others are generated: the first of
  // eight equals the only one of one.
  CMersenneTwister random(index);
  CSampleCategory category{CategoryName(index),
                           {kTrainingPages, kTrainingPages},
                           {},
                           {.superbad_threshold = 1, .bad_threshold = 1}};
  for (size_t rank = 0; rank < word_count; ++rank) {
    // Falls with the rank: 100,000 / (rank + 1), so 2,000 up to rank 49, 1,960 at rank 50 and 4
    // from rank 19,999 on. The upper bound keeps a word's count within the category's pages, the
    // lower one keeps the range of RandomInt valid.
    const int most = std::clamp<int>(50 * kTrainingPages / (rank + 1), 4, kTrainingPages);
    category.words.emplace_back(
        WordOfRank(rank), CPerClass<int>{random.RandomInt(1, most), random.RandomInt(1, most)});
  }
  return category;
}

std::vector<CSampleCategory> RandomCategories(int count, size_t word_count) {
  std::vector<CSampleCategory> categories;
  for (int i = 0; i < count; ++i) categories.push_back(RandomCategory(i, word_count));
  return categories;
}

// A classifier over sample categories stored on disk. The samples are kept too, so that a baseline
// can work on the same words.
struct CWorkload {
  CWorkload(int category_count, size_t word_count)
      : CWorkload(RandomCategories(category_count, word_count)) {}

  explicit CWorkload(std::vector<CSampleCategory> samples) : categories(std::move(samples)) {
    // Uses the member, as the parameter has been moved from.
    WriteContentFile(folder.Path(), categories);
    classifier.SetDataFolder(folder.Path());
  }

  void Load() {
    // Aborts so that a failed load cannot pass for a fast one. The figures call this repeatedly on
    // one object.
    if (!classifier.LoadModels()) std::abort();
  }

  void Classify(CPageDocument& page) const {
    // Part of the timed work, as the figure covers a page's words as well as its verdict.
    page.BuildTokenList();
    if (classifier.ClassifyPage(page).percent < 0) std::abort();
  }

  // Declared before the classifier and so destroyed after it: the folder outlasts its user.
  CTempFolder folder;
  std::vector<CSampleCategory> categories;
  CContentClassifier classifier;
};

// The least that any classifier must do: split, lower-case and hash each word.
void HashWords(std::string_view text) {
  std::string word;
  for (const char c : text) {
    if (c != ' ') {
      word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    } else {
      // A word is hashed only when a space follows it, so the text has to end with one.
      benchmark::DoNotOptimize(std::hash<std::string>()(word));
      word.clear();
    }
  }
}

double ClassifyCost(int category_count) {
  CWorkload work(category_count, 30'000);
  work.Load();
  CTextSource source;
  // Copies of one page, which then get different texts because the source carries on its random
  // sequence.
  std::vector<CPageDocument> pages(1'000, CPageDocument(""));
  for (CPageDocument& page : pages) page.AddText(source.Text(4'096));

  const auto classify = [&] {
    for (CPageDocument& page : pages) work.Classify(page);
  };
  const auto hash_words = [&] {
    for (const CPageDocument& page : pages) HashWords(page.Texts().front());
  };
  // Both sides go through the same 1,000 pages, so the ratio is also that of an average page.
  return TimeRatio(classify, hash_words);
}

CPageDocument DistinctWords(size_t size) {
  std::string text;
  // Takes each rank once instead of drawing it, so the number of distinct words grows with the
  // size.
  for (size_t rank = 0; text.size() < size; ++rank) text += WordOfRank(rank) + ' ';
  return PageOf(text);
}

double HugePageCost() {
  CWorkload work(1, 30'000);
  work.Load();
  CPageDocument huge = DistinctWords(10'000'000);
  CPageDocument small = DistinctWords(100'000);
  // The huge page has 100 times the bytes, so after the division a cost in proportion to size
  // gives 1.
  return TimeRatio([&] { work.Classify(huge); }, [&] { work.Classify(small); }) / 100;
}

double LoadCost() {
  CWorkload work(8, kVocabularySize);
  const auto fill_maps = [&] {
    std::vector<std::unordered_map<std::string, CPerClass<int>>> maps;
    for (const CSampleCategory& category : work.categories) {
      // Reserving spares the baseline any rehashing, which makes it harder to match. Freeing the
      // maps is timed as well, since they live inside the lambda.
      maps.emplace_back().reserve(category.words.size());
      for (const CWordCounts& word : category.words) maps.back().emplace(word.word, word.pages);
    }
    benchmark::DoNotOptimize(maps);
  };
  return TimeRatio([&] { work.Load(); }, fill_maps);
}

// A tree in which each category is a sub-category of one listed well before it.
std::vector<CSampleCategory> SubCategories(int count) {
  std::vector<CSampleCategory> categories{{.name = CategoryName(0)}};
  // Starts at 1 because 0 / 10 would make the root its own parent. Parents always come first, and
  // the tree stays shallow: 4,321 lies under 432, then 43, 4 and 0.
  for (int i = 1; i <= count; ++i)
    categories.push_back({.name = CategoryName(i), .parent_name = CategoryName(i / 10)});
  return categories;
}

double HierarchyGrowth() {
  CWorkload many(SubCategories(40'000));
  CWorkload few(SubCategories(4'000));
  return TimeRatio([&] { many.Load(); }, [&] { few.Load(); });
}

// A root that blocks the page "word", over sub-categories without words, which cannot score it.
std::vector<CSampleCategory> BlockerOver(int count) {
  std::vector<CSampleCategory> categories{{CategoryName(0),
                                           {1023, 1023},
                                           {CWordCounts("word", {200, 800})},
                                           {.min_vars = 1, .double_count_ratio = 1e9}}};
  // Adds `count` sub-categories to the root, so the list holds one more than `count`.
  for (int i = 1; i <= count; ++i)
    categories.push_back({.name = CategoryName(i), .parent_name = CategoryName(0)});
  return categories;
}

double SubCategoryVerdictGrowth() {
  CWorkload many(BlockerOver(8'000));
  CWorkload few(BlockerOver(800));
  many.Load();
  few.Load();
  const CPageDocument page = PageOf("word");
  // Checked once outside the timing: were the page allowed, the figure would measure something
  // other than a block by the root.
  if (many.classifier.ClassifyPage(page).allowed) std::abort();
  const auto classify = [&](const CWorkload& work) {
    benchmark::DoNotOptimize(work.classifier.ClassifyPage(page));
  };
  return TimeRatio([&] { classify(many); }, [&] { classify(few); });
}

// Each category the sub-category of the one listed before it.
std::vector<CSampleCategory> ChainOf(int count) {
  std::vector<CSampleCategory> categories{{.name = CategoryName(0)}};
  // Stops before `count`, so here the root is included in it.
  for (int i = 1; i < count; ++i)
    categories.push_back({.name = CategoryName(i), .parent_name = CategoryName(i - 1)});
  return categories;
}

double ChainGrowth() {
  CWorkload deep(ChainOf(8'000));
  CWorkload shallow(ChainOf(800));
  return TimeRatio([&] { deep.Load(); }, [&] { shallow.Load(); });
}

double AncestorGrowth() {
  CWorkload deep(ChainOf(8'000));
  CWorkload shallow(ChainOf(800));
  deep.Load();
  shallow.Load();
  const auto add_ancestors = [](const CWorkload& work) {
    CStringList names;
    work.classifier.AddAncestorNames(work.categories.back().name, names);
    // The last category has all the others as ancestors: 7,999 names for a chain of 8,000.
    if (names.size() + 1 != work.categories.size()) std::abort();
  };
  return TimeRatio([&] { add_ancestors(deep); }, [&] { add_ancestors(shallow); });
}

// Each category blocks one page, misses one and over-blocks one.
CBlockingTestCounters TestOfCategories(int count) {
  CBlockingTestCounters counters;
  for (int i = 0; i < count; ++i) {
    counters.CountBlocked(CategoryName(i));
    counters.CountMissed(CategoryName(i));
    counters.CountOverblocked(CategoryName(i));
  }
  return counters;
}

double TestReportGrowth() {
  const CBlockingTestCounters many = TestOfCategories(8'000);
  const CBlockingTestCounters few = TestOfCategories(800);
  return TimeRatio([&] { benchmark::DoNotOptimize(many.Report()); },
                   [&] { benchmark::DoNotOptimize(few.Report()); });
}

// Adds the bytes in blocks that malloc maps separately, as it does for large ones, since uordblks
// leaves them out.
size_t HeapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

double HeapPerWord() {
  CWorkload work(8, kVocabularySize);
  // Taken after the workload is built, so that the samples do not count, only what the load leaves
  // behind.
  const size_t before = HeapInUse();
  work.Load();
  // Divides by 400,000 words, so the limit of 100 bytes allows 40 MB.
  return static_cast<double>(HeapInUse() - before) / (8 * kVocabularySize);
}

// Constructing each element registers it, and the report follows this order. Growth figures
// compare inputs that differ tenfold: linear cost gives about 10 and quadratic about 100, so a
// limit of 15 tells them apart.
const CFigure kFigures[] = {
    {"Words and verdict of a page, one category / hashing its words", 6,
     [] { return ClassifyCost(1); }},
    {"Words and verdict of a page, eight categories / hashing its words", 35,
     [] { return ClassifyCost(8); }},
    {"Cost per byte of a 10 MB page of distinct words / of a 100 KB one", 5, HugePageCost},
    {"LoadModels of 8 x 50,000 words / filling reserved unordered_maps", 2, LoadCost},
    {"Heap bytes per loaded word", 100, HeapPerWord},
    {"LoadModels of 40,000 sub-categories / of 4,000", 15, HierarchyGrowth},
    {"Verdict with a blocking root over 8,000 sub-categories / over 800", 15,
     SubCategoryVerdictGrowth},
    {"LoadModels of a chain of 8,000 nested categories / of 800", 15, ChainGrowth},
    {"AddAncestorNames at the foot of a chain of 8,000 / of 800", 15, AncestorGrowth},
    {"Report of a blocking test in which 8,000 categories blocked / 800", 15, TestReportGrowth},
};

}  // namespace
