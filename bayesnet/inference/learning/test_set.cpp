// Scoring a model by how well it predicts the rows of a test table.

#include <algorithm>

#include "bayesnet/inference/learning/test_statistics.h"
#include "bayesnet/model/model.h"
#include "util/logger.h"
#include "util/number_text.h"

namespace {

constexpr int kSummaryLevel = 1;
constexpr int kResultLevel = 2;

// Nothing when inference fails.
std::optional<CTestResult> Predict(CBayesNetModel& model, CVariable& target,
                                   const CCaseTable& tests, const CIntVector& record) {
  // The target's own state is split off from the evidence, since a model that was given it would
  // have nothing left to predict.
  const auto [observed, evidence] = tests.SplitRecordAtTarget(record, tests.FindColumn(target));
  const auto prediction = model.ComputeConditional(CProbabilityQuery(&target, evidence));
  if (!prediction) return std::nullopt;
  // Without an observed state the result is never correct, and the key takes the target's first
  // state so that it still names the target.
  return CTestResult{
      .observed = observed,
      .is_correct = observed && observed->HasIndex(prediction->ArgMax()),
      .has_missing_value = HasMissingValue(record),
      .key = CProbabilityKey(observed ? observed : target.FindStateByIndex(0), evidence),
      .prediction = *prediction};
}

// Equal records share one row and one prediction. The result is taken by value and used as a
// template, in which the time and weight are replaced for each occurrence: a row that occurs three
// times adds three results.
void ListOccurrences(CTestResult result, const CCaseTable& tests, int row,
                     CTestStatistics& results) {
  for (const CCaseTable::Occurrence& occurrence : tests.FindOccurrences(row)) {
    result.text = CObservationTable::FormatTimeValue(tests.GetKeyType(),
                                                     tests.GetRecordTime(occurrence.position));
    result.weight = occurrence.weight;
    result.Log(kResultLevel);
    results.push_back(result);
  }
}

}  // namespace

std::optional<double> CBayesNetModel::TestSetScore(CVariable& target,
                                                   const CObservationTable& test_table,
                                                   CTestStatistics* results) {
  CCaseTable tests(connected_);
  if (!target.HasArcs() || !tests.FillFromObservations(test_table)) return std::nullopt;
  const double total = tests.GetTotalWeight();
  // The errors are divided by this total at the end.
  if (total == 0) return std::nullopt;

  double errors = 0;
  for (int row = 0; const auto record = tests.GetRecord(row); ++row) {
    const auto result = Predict(*this, target, tests, *record);
    // A failed inference counts as an error but is not listed, so the accuracy of the listed
    // results can be higher than the score returned here.
    if (!result || !result->is_correct) errors += tests.GetWeight(row);
    if (result && results) ListOccurrences(*result, tests, row, *results);
  }
  // The weights are added up row by row, and rounding could carry the sum slightly past the total
  // and the score below 0.
  errors = std::min(errors, total);
  GetLogger().Printf(kSummaryLevel, "TEST OBSERVED: total count: %s, error count: %s",
                     FormatDouble(total, TrailingZeros::kCut).c_str(),
                     FormatDouble(errors, TrailingZeros::kCut).c_str());
  // An error weight of 3 in a total of 10 gives 0.7.
  return 1 - errors / total;
}

std::optional<double> CBayesNetModel::TestSetScoreAll(CVariable* target,
                                                      const CObservationTable& test_table,
                                                      CTestStatistics* results) {
  if (target) return TestSetScore(*target, test_table, results);
  double sum = 0;
  for (CVariable* variable : connected_) {
    // A variable without a score adds 0 but still counts in the divisor: scores of 0.8 and nothing
    // average to 0.4. All variables append to the same results.
    sum += TestSetScore(*variable, test_table, results).value_or(0);
  }
  // The test for 0 also covers a model without connected variables, where the division would be 0
  // / 0.
  return sum == 0 ? 0 : sum / GetConnectedCount();
}
