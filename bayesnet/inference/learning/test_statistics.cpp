/*
 * Summarises and logs predictions made on test records. Accuracy, precision and recall are one
 * weighted percentage, computed by Percentage with different pairs of predicates: the first
 * selects the results that count, the second the hits among them.
 */
#include "bayesnet/inference/learning/test_statistics.h"

#include "bayesnet/model/variable.h"
#include "util/logger.h"

namespace {

const char* NameOf(const CState* state) { return state ? state->GetName().c_str() : ""; }

// The returned predicate holds a reference to the state and must not outlive it.
auto Predicts(const CState& state) {
  return [&](const CTestResult& result) { return state.HasIndex(result.prediction.ArgMax()); };
}

auto Observes(const CState& state) {
  return [&](const CTestResult& result) {
    return result.observed && result.observed->HasIndex(state.GetIndex());
  };
}

// Hits are looked for only among the results that count. If weights of 2 and 1 count and only the
// first is a hit, 200 / 3 is cut to 66.
template <typename Counts, typename Hits>
int Percentage(const CTestStatistics& results, Counts counts, Hits hits) {
  double counted_weight = 0;
  double hit_weight = 0;
  for (const CTestResult& result : results) {
    if (!counts(result)) continue;
    counted_weight += result.weight;
    if (hits(result)) hit_weight += result.weight;
  }
  return counted_weight == 0 ? 0 : static_cast<int>(100 * hit_weight / counted_weight);
}

}  // namespace

void CTestResult::Log(int level) const {
  const CVariable* target = key.GetTargetVariable();
  // The level is tested before any text is built. In the line itself, + or - tells whether the
  // prediction was correct, and ~ marks a record with a missing value.
  if (!target || !GetLogger().Wants(level)) return;
  const std::string prefix = text.empty() ? "" : text + " ";
  GetLogger().Printf(level, "%s%c%c Inferred: p(%s)=%s %s, Observed: %s, Given: %s", prefix.c_str(),
                     is_correct ? '+' : '-', has_missing_value ? '~' : ' ',
                     target->GetStatesText().c_str(), prediction.ToString().c_str(),
                     NameOf(target->FindStateByIndex(prediction.ArgMax())), NameOf(observed),
                     key.GetGivens().ToString().c_str());
}

int CTestStatistics::Accuracy() const {
  return Percentage(
      *this, [](const CTestResult&) { return true; },
      [](const CTestResult& result) { return result.is_correct; });
}

// Precision and recall swap the same two predicates. A state predicted with weight 4, of which 3
// was observed, has a precision of 75; if it was observed with weight 6 in all, its recall is 50.
int CTestStatistics::Precision(const CState& state) const {
  return Percentage(*this, Predicts(state), Observes(state));
}

int CTestStatistics::Recall(const CState& state) const {
  return Percentage(*this, Observes(state), Predicts(state));
}

void CTestStatistics::Print(int level, const CVariable& variable) const {
  if (!GetLogger().Wants(level)) return;
  GetLogger().Printf(level, "Overall Accuracy: %d%%", Accuracy());
  for (const CState* state : variable.GetStates()) {
    GetLogger().Printf(level, "%s: Precision=%d%%, Recall=%d%%", state->GetText().c_str(),
                       Precision(*state), Recall(*state));
  }
}
