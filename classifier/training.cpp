/*
 * Teaches a category model from sample pages, either by counting each page once or in repeated
 * passes. A pass scores each page and trains on the misjudged ones, and TrainInPasses compares its
 * result with the one before to decide whether to go on.
 */
#include "classifier/training.h"

#include <cstdlib>

#include "util/logger.h"

namespace {

constexpr int kMostPasses = 30;
constexpr double kSettledChange = 0.002;

using CPageCounts = CPerClass<int>;

// A page that gets no score counts as wrong on either side, and so does one whose score lies above
// good_threshold but below bad_threshold.
bool IsRecognised(const CCategoryModel& model, const CPageDocument& page, PageClass side) {
  const std::optional<double> score = model.ClassifyDocument(page);
  if (!score) return false;
  return side == PageClass::kBad ? *score >= model.Parameters().bad_threshold
                                 : *score <= model.Parameters().good_threshold;
}

// Returns how many pages were recognised. A good page follows each bad one that was not, which
// keeps the model from tipping to the bad side; the other good pages come last.
CPageCounts RunPass(CCategoryModel& model, const CTrainingPages& pages, bool train_every_page) {
  CPageCounts right;
  const auto practise = [&](const CPageDocument& page, PageClass side) {
    // The page is scored before it is trained, so the tally shows what the model made of it
    // beforehand. Pages trained earlier in the same pass already have their effect.
    const bool is_right = IsRecognised(model, page, side);
    if (is_right) ++right[side];
    if (!is_right || train_every_page) model.TrainDocument(page, side);
    return is_right;
  };

  // If the second and third of three bad pages are missed, the first good page follows the second,
  // the next follows the third, and the rest wait for the closing loop.
  auto good = pages.good.begin();
  for (const CPageDocument& bad : pages.bad) {
    const bool is_right = practise(bad, PageClass::kBad);
    if (!is_right && good != pages.good.end()) practise(*good++, PageClass::kGood);
  }
  while (good != pages.good.end()) practise(*good++, PageClass::kGood);
  return right;
}

// Each side must have changed by less than 0.2% of its pages and have over half of them right.
// Going from 600 to 601 of 1000 is settled, as 0.001 is below 0.002. With 500 pages or fewer, the
// count must not change at all. The totals must not be 0.
bool HasSettled(CPageCounts right, CPageCounts right_before, CPageCounts total) {
  const auto has_settled = [&](PageClass side) {
    const double change = std::abs(right[side] - right_before[side]);
    return change / total[side] < kSettledChange && 2 * right[side] > total[side];
  };
  return has_settled(PageClass::kBad) && has_settled(PageClass::kGood);
}

void LogPass(const CCategoryModel& model, int pass, CPageCounts right, CPageCounts total) {
  const CLogOutputOverride outputs(kLogToFileOnly);
  GetLogger().Printf(2, "New training for %s at step %d - good count: %d/%d, bad count: %d/%d",
                     model.Name().c_str(), pass, right.good, total.good, right.bad, total.bad);
}

}  // namespace

bool TrainOnEveryPage(CCategoryModel& model, const CTrainingPages& pages) {
  // Checked before the reset, so that an empty call does not wipe what was learned.
  if (pages.bad.empty() && pages.good.empty()) return false;
  model.ResetCounts();
  for (const PageClass side : {PageClass::kBad, PageClass::kGood}) {
    for (const CPageDocument& page : pages[side]) model.TrainDocument(page, side);
  }
  return true;
}

bool TrainInPasses(CCategoryModel& model, const CTrainingPages& pages) {
  if (pages.bad.empty() || pages.good.empty()) return false;
  const bool is_primed =
      model.Parameters().training_algorithm == TrainingAlgorithm::kPrimedOnErrors;
  model.ResetCounts();
  if (is_primed) TrainOnEveryPage(model, pages);

  const CPageCounts total{static_cast<int>(pages.good.size()), static_cast<int>(pages.bad.size())};
  CPageCounts right_before;
  for (int pass = 1; pass <= kMostPasses; ++pass) {
    // Without priming the model starts with empty counts, so its first pass trains even the pages
    // it gets right. Later passes train only the misses, and a page missed repeatedly is counted
    // again each time.
    const CPageCounts right = RunPass(model, pages, /*train_every_page=*/pass == 1 && !is_primed);
    LogPass(model, pass, right, total);
    // The first pass has no earlier result to compare with, as right_before is still zero.
    if (right == total || (pass > 1 && HasSettled(right, right_before, total))) break;
    right_before = right;
  }
  return true;
}
