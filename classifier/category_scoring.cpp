/*
 * Scores a page from a category's word counts. KnownWords picks the page's significant words,
 * WordProbabilities turns their counts into a probability for each class, and ScoreWords collects
 * them in a CEvidence, which combines them by the testing algorithm. ClassifyWithNetwork joins at
 * ScoreWords with probabilities of its own, so the MinVars check and the logging there serve both
 * ways.
 */
#include <algorithm>
#include <iterator>

#include "classifier/category_model.h"
#include "util/logger.h"
#include "util/number_text.h"

namespace {

constexpr double kWordSmoothing = 0.5;
constexpr double kDocumentSmoothing = 1.0;
// ClassifyDocument asks the logger about this same level, so that the messages are not put
// together when no output wants them.
constexpr int kVerboseLevel = 2;

// With a count from 0 to the number of pages, the result stays between 0 and 1 and reaches
// neither: 0 of 9 gives 0.05, 9 of 9 gives 0.95, and no pages at all give 0.5.
double Frequency(double pages_with_word, double pages) {
  return (pages_with_word + kWordSmoothing) / (pages + kDocumentSmoothing);
}

// The words of one page that count, kept as the category's testing algorithm needs them.
class CEvidence {
 public:
  explicit CEvidence(const CCategoryParameters& parameters)
      : algorithm_(parameters.testing_algorithm),
        words_(parameters.max_vars),
        leaning_{HalfList(parameters.max_vars), HalfList(parameters.max_vars)} {}

  void Add(const CInterestingVariable& word) {
    words_.InsertSorted(word);
    if (algorithm_ != TestingAlgorithm::kChiSquare) return;
    // A word with equal probabilities goes to the bad side.
    const auto [good, bad] = word.Probabilities();
    (good > bad ? leaning_.good : leaning_.bad).InsertSorted(word);
  }

  const CInterestingVariableList& Words() const { return words_; }

  std::optional<CClassProbabilities> Combine() const {
    switch (algorithm_) {
      case TestingAlgorithm::kNaiveBayes:
        return CCategoryModel::NaiveBayesScore(words_);
      case TestingAlgorithm::kChiSquare:
        return CCategoryModel::ChiSquareScore(leaning_.good, leaning_.bad);
    }
    // Reached when the algorithm is a value outside the enum; the page then gets no score.
    return std::nullopt;
  }

 private:
  // Rounds up, so that the two halves together never hold less than the whole: 5 gives 3 for each,
  // 50 gives 25.
  static CInterestingVariableList HalfList(int capacity) {
    return CInterestingVariableList(capacity - capacity / 2);
  }

  TestingAlgorithm algorithm_;
  CInterestingVariableList words_;
  CPerClass<CInterestingVariableList> leaning_;
};

void LogScore(const CPageDocument& page, CClassProbabilities score) {
  GetLogger().Printf(kVerboseLevel,
                     "URL: %s\n"
                     "Probability of this URL being good = %s\n"
                     "Probability of this URL being bad = %s",
                     page.Url().c_str(), FormatDouble(score.good, TrailingZeros::kKeep).c_str(),
                     FormatDouble(score.bad, TrailingZeros::kKeep).c_str());
}

}  // namespace

std::optional<double> CCategoryModel::ClassifyDocument(const CPageDocument& page) const {
  return ScoreDocument(page, GetLogger().Wants(kVerboseLevel) ? Verbose::kYes : Verbose::kNo);
}

std::optional<double> CCategoryModel::ScoreDocument(const CPageDocument& page,
                                                    Verbose verbose) const {
  const std::vector<const CWordCounts*> words = KnownWords(page);
  std::vector<CInterestingVariable> rated;
  rated.reserve(words.size());
  for (const CWordCounts* word : words) rated.emplace_back(WordProbabilities(*word), *word);
  return ScoreWords(rated, page, verbose);
}

std::vector<const CWordCounts*> CCategoryModel::KnownWords(const CPageDocument& page) const {
  std::vector<const CWordCounts*> words;
  words.reserve(page.Tokens().size());
  counts_.words.FindEach(page.Tokens(), page.TokenHashes(), [&](const CWordCounts* word) {
    if (word && word->IsSignificant()) words.push_back(word);
  });
  return words;
}

std::optional<double> CCategoryModel::ScoreWords(std::span<const CInterestingVariable> words,
                                                 const CPageDocument& page, Verbose verbose) const {
  CEvidence evidence(parameters_);
  for (const CInterestingVariable& word : words) evidence.Add(word);
  // Without a single word even a MinVars below 1 leaves nothing to combine.
  const auto word_count = std::ssize(evidence.Words().Words());
  if (word_count == 0 || word_count < parameters_.min_vars) return std::nullopt;
  if (verbose == Verbose::kYes) evidence.Words().Log(kVerboseLevel, name_);

  const auto score = evidence.Combine();
  if (!score) return std::nullopt;
  if (verbose == Verbose::kYes) LogScore(page, *score);
  return score->bad;
}

CClassProbabilities CCategoryModel::WordProbabilities(const CWordCounts& word) const {
  return {WordDistribution(word, PageClass::kGood).first,
          WordDistribution(word, PageClass::kBad).first};
}

// The good count is used as it is, the bad one after AdjustBadCount. A word in 3 of 9 good pages
// gets 3.5 / 10 = 0.35 and 6.5 / 10 = 0.65. The count must not exceed the pages, or the second
// value could fall below 0.
std::pair<double, double> CCategoryModel::WordDistribution(const CWordCounts& word,
                                                           PageClass side) const {
  const double pages = DocumentCount(side);
  const double with_word = side == PageClass::kGood ? word.pages.good : AdjustBadCount(word);
  // The two sum to 1 but for rounding, and the last bit decides the order of near ties.
  const auto [present, absent] =
      Normalized({Frequency(with_word, pages), Frequency(pages - with_word, pages)});
  return {present, absent};
}

int64_t CCategoryModel::AdjustBadCount(const CWordCounts& word) const {
  const int64_t count = word.pages.bad;
  const double ratio = parameters_.double_count_ratio;
  // Smoothing keeps both frequencies above 0, so this ratio and its inverse below exist even for a
  // word unseen on one side.
  const double bad_to_good = Frequency(word.pages.bad, counts_.documents.bad) /
                             Frequency(word.pages.good, counts_.documents.good);
  // At ratio 2, with 9 pages on each side, a word in 3 bad pages and no good one has 0.35 / 0.05 =
  // 7, so its 3 becomes 6; a count of 6 would stop at 9.
  if (ratio >= 0 && bad_to_good >= ratio)
    return std::min<int64_t>(2 * count, counts_.documents.bad);
  // Whole-number division rounds down, so a count of 1 becomes 0.
  if (ratio < 0 && 1 / bad_to_good >= -ratio) return count / 2;
  return count;
}
