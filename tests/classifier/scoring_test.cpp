/*
 * Tests how word counts become the probability that a page is bad. Each word gets a good and a bad
 * probability from its counts, a sorted list keeps the most telling words, and naive Bayes or
 * chi-square combines them. The expected values are worked out from the counts by hand, mostly
 * with ten documents on each side. The later tests cover very many words and pages on which no
 * word tells anything.
 */
#include <climits>
#include <cmath>

#include "bayesnet/model/model.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

using doctest::Approx;

namespace {

// With ten documents on each side, a word's probability is (count + 0.5) / 11, so it reaches
// neither 0 nor 1.
CSampleCategory TenAndTen(std::vector<CWordCounts> words, CCategoryParameters parameters = {}) {
  return {"Gambling", {10, 10}, std::move(words), parameters};
}

// Adds `count` new words with the same counts, and returns them as a text.
std::string AddWords(CSampleCategory& category, int count, CPerClass<int> pages) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The size is read before the word is added, so repeated calls go on with new words and do not
    // repeat earlier ones.
    text += category.words.emplace_back(NthWord(category.words.size()), pages).word + ' ';
  }
  return text;
}

std::optional<double> Score(const CSampleCategory& category, const std::string& text) {
  return category.ToModel().ScoreDocument(PageOf(text), Verbose::kNo);
}

}  // namespace

TEST_CASE("The double-count ratio doubles or halves a word's bad count") {
  // A positive ratio can double the bad count, up to the 10 bad documents: 7 gives 10, not 14. A
  // negative one can halve it. For {9, 2} the plain ratio 4.5 would pass both 3 and 4, but the
  // smoothed 9.5 / 2.5 = 3.8 passes only 3, which fits the two results. NAN fails every
  // comparison, so the count stays.
  const struct {
    double ratio;
    CPerClass<int> pages;
    int adjusted;
  } kCases[] = {
      {2, {0, 4}, 8},  {2, {0, 7}, 10}, {2, {4, 4}, 4},   {1, {4, 4}, 8},
      {-3, {9, 2}, 1}, {-4, {9, 2}, 2}, {NAN, {0, 4}, 4},
  };
  for (const auto& [ratio, pages, adjusted] : kCases) {
    const CCategoryModel model = TenAndTen({}, {.double_count_ratio = ratio}).ToModel();
    const CWordCounts word("word", pages);
    CHECK(model.AdjustBadCount(word) == adjusted);
    CHECK(model.WordProbabilities(word).good == Approx((pages.good + 0.5) / 11));
    CHECK(model.WordProbabilities(word).bad == Approx((adjusted + 0.5) / 11));
  }
}

TEST_CASE("The list keeps the most interesting words, ties in arrival order") {
  // The words are declared outside the lambda and so outlive each list, whose entries lead back to
  // them.
  const CWordCounts words[] = {CWordCounts("a"), CWordCounts("b"), CWordCounts("c"),
                               CWordCounts("d"), CWordCounts("e")};
  const double kInterests[] = {0.8, 0.54, 0.9, 0.8, 0.8};
  const auto kept = [&](int capacity) {
    CInterestingVariableList list(capacity);
    for (int i = 0; i < 5; ++i) list.InsertSorted({{1 - kInterests[i], kInterests[i]}, words[i]});
    return JoinAsText(list.Words(), "", [](const auto& word) { return word.Word()->word; });
  };
  // "b" at 0.54 is too close to even to be kept, though there is room for it. "a", "d" and "e" tie
  // at 0.8 and stay in the order they came.
  CHECK(kept(9) == "cade");
  CHECK(kept(3) == "cad");
  // Even a capacity of 0 keeps one word, the most interesting.
  CHECK(kept(0) == "c");
}

TEST_CASE("Naive Bayes multiplies the telling words and logs them") {
  const CCategoryModel model =
      TenAndTen({CWordCounts("casino", {0, 4}), CWordCounts("garden", {6, 1}),
                 CWordCounts("the", {4, 4}), CWordCounts("rare", {0, 1})},
                {.min_vars = 2})
          .ToModel();
  const CLogCapture log;
  // "the" is even and "rare" is on too few pages, which leaves one telling word where MinVars asks
  // for two. This call logs nothing either: the lines checked below are all from the next one.
  CHECK_FALSE(model.ClassifyDocument(PageOf("the rare casino")));
  // The shared divisor 11 cancels out: bad is 8.5 * 1.5 = 12.75, good is 0.5 * 6.5 = 3.25, and
  // 12.75 / 16 = 0.796875.
  CHECK(model.ClassifyDocument(PageOf("the rare casino garden")).value() ==
        Approx(8.5 * 1.5 / (8.5 * 1.5 + 0.5 * 6.5)));
  CHECK(log.Lines() ==
        CStringList{"2 most intesting variables for 'Gambling' are: ",
                    "Good=0.590909, Bad=0.136364: garden", "Good=0.045455, Bad=0.772727: casino",
                    "URL: http://page.example/", "Probability of this URL being good = 0.203125",
                    "Probability of this URL being bad = 0.796875"});
}

TEST_CASE("Chi-square combines half of MaxVars from each side") {
  // Half of a MaxVars of 1 still leaves one word for each side, so two of the six words in the
  // text are combined.
  CSampleCategory category = TenAndTen(
      {}, {.max_vars = 1, .min_vars = 1, .testing_algorithm = TestingAlgorithm::kChiSquare});
  std::string text = AddWords(category, 3, {0, 4});
  text += AddWords(category, 3, {6, 1});

  // With two words, the distribution function at -2 ln p is 1 - p (1 - ln p).
  const auto cdf = [](double p) { return 1 - p * (1 - std::log(p)); };
  // Each word's two probabilities are first scaled to sum to 1: 8.5 against 0.5 becomes 8.5 / 9
  // and 0.5 / 9. The first term multiplies the good shares, the second the bad ones, and the last
  // step maps the difference from -1..1 to 0..1.
  const double expected = (cdf(0.5 / 9 * 6.5 / 8) - cdf(8.5 / 9 * 1.5 / 8) + 1) / 2;
  CHECK(Score(category, text).value() == Approx(expected));

  // A value that names no algorithm gives no score.
  category.parameters.testing_algorithm = TestingAlgorithm{2};
  CHECK_FALSE(Score(category, text));
}

TEST_CASE("Hundreds of rare words do not underflow the score") {
  // INT_MAX lifts the limit on words, and NAN turns the doubling off, so that the two sides mirror
  // each other.
  CSampleCategory category{
      "Gambling", {1000, 1000}, {}, {.max_vars = INT_MAX, .double_count_ratio = NAN}};
  const std::string bad_words = AddWords(category, 600, {0, 9});
  const std::string good_words = AddWords(category, 600, {9, 0});
  const std::string one_more = AddWords(category, 1, {1, 4});

  // The 600 bad and 600 good words cancel out, and the last word leaves 4.5 / (4.5 + 1.5) = 0.75.
  // Multiplied plainly, 600 shares of 0.05 come to about 1e-780, far below what a double can hold,
  // and the result would be lost.
  CHECK(Score(category, bad_words + good_words + one_more).value() == Approx(0.75));
  CHECK(Score(category, bad_words) == 1.0);
  CHECK(Score(category, good_words) == 0.0);

  category.parameters.testing_algorithm = TestingAlgorithm::kChiSquare;
  CHECK(Score(category, bad_words).value() == Approx(1));
  CHECK(Score(category, good_words).value() == Approx(0));
}

TEST_CASE("A page without telling words gets no score, whatever MinVars allows") {
  for (const auto algorithm : {TestingAlgorithm::kNaiveBayes, TestingAlgorithm::kChiSquare}) {
    // Taken literally, both values would allow a score from no words at all.
    for (const int min_vars : {0, -1}) {
      CAPTURE(min_vars);
      const CCategoryModel model =
          TenAndTen({CWordCounts("the", {4, 4}), CWordCounts("casino", {0, 4})},
                    {.min_vars = min_vars, .testing_algorithm = algorithm})
              .ToModel();
      // Unknown words, and a known word that tells nothing.
      for (const char* text : {"", "unknown words", "the the"}) {
        CAPTURE(text);
        CHECK_FALSE(model.ScoreDocument(PageOf(text), Verbose::kNo));
        CBayesNetModel network;
        network.SetInfo({.name = "Gambling"});
        CCategoryModel::BuildNetwork(network);
        CHECK_FALSE(model.ClassifyWithNetwork(PageOf(text), network, Refresh::kNo, Verbose::kNo));
      }
      // One telling word is enough for this model, so the missing scores above come from the pages
      // alone.
      CHECK(model.ScoreDocument(PageOf("the casino"), Verbose::kNo));
    }
  }
}
