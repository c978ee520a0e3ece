/*
 * Tests how the scores of many categories become one verdict: allowed or blocked, a category name
 * and a percentage. Categories are built to score the page "word" with a chosen probability,
 * written to a content file and loaded by a real classifier. Their thresholds, order and parent
 * names then decide which one is named. Further tests cover equal names, disabled categories and
 * parents that form a cycle.
 */
#include "tests/classifier/sample_models.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

namespace {

// A category that scores the page "word" with the given probability.
CSampleCategory Scoring(std::string name, double probability, double bad_threshold = 0.75,
                        std::string parent_name = {}) {
  // The two counts sum to 1023, so with 0.5 added to each the bad share is (bad + 0.5) / 1024. For
  // 0.8 this gives 818 and 818.5 / 1024 = 0.7993, shown as 80. The huge ratio in the parameters
  // keeps the bad count from being doubled, which would spoil the sum.
  const int bad = static_cast<int>(probability * 1024 - 0.5);
  return {std::move(name),
          {1023, 1023},
          {CWordCounts("word", {1023 - bad, bad})},
          {.min_vars = 1, .bad_threshold = bad_threshold, .double_count_ratio = 1e9},
          std::move(parent_name)};
}

CSampleCategory Under(std::string parent_name, std::string name, double probability) {
  return Scoring(std::move(name), probability, 0.75, std::move(parent_name));
}

struct CLoadedClassifier : CContentClassifier {
  explicit CLoadedClassifier(const std::vector<CSampleCategory>& categories) {
    // The folder lasts only as long as the constructor, so all that the tests need must be in
    // memory once LoadModels returns.
    const CTempFolder folder;
    WriteContentFile(folder.Path(), categories);
    SetDataFolder(folder.Path());
    REQUIRE(LoadModels());
  }

  std::string VerdictText() const {
    const auto [allowed, category, percent] = ClassifyPage(PageOf("word"));
    // Without a category the name is empty, which leaves the two blanks in "allowed  0".
    return FormatText("%s %s %d", allowed ? "allowed" : "blocked", category.c_str(), percent);
  }

  CStringList Ancestors(std::string_view name) const {
    CStringList names;
    AddAncestorNames(name, names);
    return names;
  }
};

}  // namespace

TEST_CASE("The verdict follows the thresholds, the order and the hierarchy") {
  // A page that is allowed can still name its highest category, as in "allowed B 70", but a score
  // of 0.5 names none. A sub-category counts only if its parent blocks: A1 at 99 is ignored under
  // A at 70. The deepest blocking one is named even if it scores lower, so A2 at 78 wins over A1
  // at 90, and the order in which parent and child are loaded doesn't matter. One whose parent is
  // missing takes no part.
  const struct {
    std::vector<CSampleCategory> categories;
    std::string_view verdict;
  } kCases[] = {
      {{}, "allowed  0"},
      {{Scoring("A", 0.5)}, "allowed  0"},
      {{Scoring("A", 0.6), Scoring("B", 0.7), Scoring("C", 0.65)}, "allowed B 70"},
      {{Scoring("A", 0.8), Scoring("B", 0.9)}, "blocked A 80"},
      {{Scoring("A", 0.8), Scoring("B", 0.9, 0.85)}, "blocked B 90"},
      {{Scoring("A", 0.8), Scoring("B", 0.84, 0.85)}, "blocked A 80"},
      {{Scoring("A", 0.8), Scoring("B", 0.96), Scoring("C", 0.99, 0.9)}, "blocked B 96"},
      {{Scoring("A", 0.8), Scoring("Tobacco", 0.9)}, "blocked Tobacco 90"},
      {{Under("A", "A1", 0.97), Scoring("A", 0.8)}, "blocked A1 97"},
      {{Scoring("A", 0.8), Under("A", "A1", 0.9), Under("A1", "A2", 0.78)}, "blocked A2 78"},
      {{Under("A1", "A2", 0.78), Under("A", "A1", 0.9), Scoring("A", 0.8)}, "blocked A2 78"},
      {{Scoring("A", 0.8), Under("A", "A1", 0.7)}, "blocked A 80"},
      {{Scoring("A", 0.7), Under("A", "A1", 0.99)}, "allowed A 70"},
      {{Under("Missing", "A1", 0.99)}, "allowed  0"},
  };
  for (const auto& [categories, verdict] : kCases) {
    CHECK(CLoadedClassifier(categories).VerdictText() == verdict);
  }
}

TEST_CASE("An exact half percent rounds down, and a score on the threshold is allowed") {
  // The word's probabilities are 3.5 / 4 and 0.5 / 4.
  CSampleCategory category{"A", {3, 3}, {CWordCounts("word", {0, 3})}, {.min_vars = 1}};
  // 0.875 has an exact binary value, so this is a true half: 87.5 becomes 87.
  CHECK(CLoadedClassifier({category}).VerdictText() == "blocked A 87");
  category.parameters.bad_threshold = 0.875;
  // The score must exceed the threshold to block; here the two are equal.
  CHECK(CLoadedClassifier({category}).VerdictText() == "allowed A 87");
}

TEST_CASE("Categories stand in the fixed order, and only enabled ones are scored") {
  CLoadedClassifier classifier({Scoring("Tobacco", 0.8), Scoring("gambling", 0.8),
                                Scoring("Gambling", 0.8), Scoring("Other", 0.8)});
  CHECK(classifier.CategoryNames() == CStringList{"Tobacco", "gambling", "Gambling", "Other"});
  // Names are matched by case, so "gambling" stays enabled.
  classifier.FindCategory("Gambling")->SetEnabled(false);
  CHECK(classifier.EnabledCategoryNames() == CStringList{"Tobacco", "gambling", "Other"});
  CHECK(classifier.VerdictText() == "blocked Tobacco 80");
}

TEST_CASE("Of two categories of one name, the first is found and takes the sub-categories") {
  // The two thresholds, 0.8 and 0.9, tell the categories named "Tobacco" apart.
  CLoadedClassifier classifier({Scoring("Other", 0.5), Scoring("Tobacco", 0.5, 0.8),
                                Under("Tobacco", "Leaf", 0.99), Scoring("Tobacco", 0.5, 0.9)});
  // "Tobacco" stands at the front although "Other" comes first in the content file.
  const CCategoryModel* first = classifier.Categories().front().get();
  REQUIRE(first->Name() == "Tobacco");
  CHECK(classifier.FindCategory("Tobacco") == first);
  CHECK(first->Parameters().bad_threshold == 0.8);
  CHECK(first->SubCategories().size() == 1);
  CHECK(classifier.FindNetwork("Tobacco"));
  // `first` points into the loaded categories and must not be used after this.
  classifier.Clear();
  CHECK_FALSE(classifier.FindCategory("Tobacco"));
}

TEST_CASE("Parent names that form a cycle are cut") {
  const CLoadedClassifier classifier({Under("B", "A", 0.99), Under("A", "B", 0.99),
                                      Under("Self", "Self", 0.99), Under("A", "Leaf", 0.99),
                                      Scoring("Root", 0.8)});
  // The walk goes from "Leaf" to A and on to B, and stops there because B's parent A is already
  // listed.
  CHECK(classifier.Ancestors("Leaf") == CStringList{"A", "B"});
  CHECK(classifier.Ancestors("Self").empty());
  CHECK(classifier.FindCategory("Self")->SubCategories().empty());
  // A, B and what hangs below them have no top-level ancestor, so their scores of 0.99 don't count
  // and "Root" decides.
  CHECK(classifier.VerdictText() == "blocked Root 80");

  // Starting inside the cycle, the search goes down from B to A and on to "Leaf". It must come to
  // an end there instead of going round from A to B again.
  const CCategoryModel* in_cycle[] = {classifier.FindCategory("B")};
  CHECK(classifier.FindBlockingCategory(in_cycle, PageOf("word")).category == "Leaf");
}
