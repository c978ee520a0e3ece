/*
 * Generates artificial records from a model's marginals and scores how well the model predicts
 * recorded ones. Simulation reads one marginal for each column while the evidence still stands,
 * then clears the evidence and draws cell by cell into the caller's table. Scoring codes
 * observations into a temporary case table, hides the target's state in each record, sets the
 * remaining states as evidence and compares the most probable state with the hidden one.
 */
#include <cstdint>
#include <utility>

#include "bayesnet/inference/engines/inference_handle.h"
#include "bayesnet/model/evidence_scope.h"
#include "bayesnet/model/model.h"
#include "util/date_text.h"
#include "util/logger.h"
#include "util/stopwatch.h"

namespace {

// Takes the marginal by value, so the scaling below touches a copy and the caller can pass the
// same one for each record.
int DrawStateCode(CVariable& variable, CStoredProbabilities marginal, CRandomGenerator& random) {
  if (!marginal.is_complete) {
    if (variable.GetSecondUserValue() == 0) {
      GetLogger().Printf(0, "Cannot simulate %s\n", CVariableFamily(&variable).ToString().c_str());
    }
    return kMissingCode;
  }
  const double draw = random.UniformInRange();
  // An all-zero marginal cannot be scaled to 1, so the cell is missing. The draw is taken by then
  // and uses up a random number all the same.
  if (marginal.values.Sum() == 0) return kMissingCode;
  marginal.values.NormalizeTo(1);
  return marginal.values.IndexOfCumulative(draw);
}

// The states that a record gives its columns; null where it is missing.
CStateList StatesOf(const CCaseTable& table, const CIntVector& record) {
  CStateList states;
  for (int column = 0; const CVariable* variable : table.GetColumns()) {
    states.push_back(variable->FindStateByIndex(record[column++]));
  }
  return states;
}

const CState* MostLikelyState(CBayesNetModel& model, CVariable& target,
                              const CStateList& evidence) {
  // A named local, because a temporary would end at once, before the posterior is computed.
  const CEvidenceScope scope(model, evidence);
  const auto posterior = CreateInferenceEngine(model).GetPosterior(&target);
  // A posterior of another length could not be mapped back to states by index.
  if (!posterior || posterior->GetCount() != target.GetStateCount()) return nullptr;
  return target.FindStateByIndex(posterior->ArgMax());
}

// Whether the rest of the record predicts its target. Nothing when the two cannot be compared.
std::optional<bool> CompareRecord(CBayesNetModel& model, const CCaseTable& table, int position,
                                  int target_column) {
  CStateList evidence = StatesOf(table, *table.GetRecordByOccurrence(position));
  // The slot is addressed by column, so it is emptied before the erase below closes the gaps. Its
  // null goes out with those of the missing columns.
  const CState* observed = std::exchange(evidence[target_column], nullptr);
  if (!observed) return std::nullopt;
  std::erase(evidence, nullptr);
  const CState* inferred = MostLikelyState(model, observed->GetOwner(), evidence);
  if (!inferred) return std::nullopt;

  if (GetLogger().Wants(2)) {
    GetLogger().Printf(2, "%s: Observed=%s Inferenced=%s Givens=%s",
                       LogTimestamp(table.GetRecordTime(position)).c_str(),
                       observed->GetName().c_str(), inferred->GetName().c_str(),
                       evidence.ToString().c_str());
  }
  return observed == inferred;
}

}  // namespace

void CBayesNetModel::SimulateObservations(CCaseTable& table, int record_count) {
  const bool may_reuse = MayReuseMarginals();
  for (CVariable* variable : table.GetColumns()) {
    if (variable->GetSecondUserValue() == 0) StoreCurrentMarginal(*variable, may_reuse);
  }

  const CStopwatch stopwatch;
  std::vector<CStoredProbabilities> marginals;
  for (CVariable* variable : table.GetColumns()) {
    // Read before ClearEvidence, so the draws reflect the evidence present at the call.
    marginals.push_back(GetConditionalProbabilities(CProbabilityQuery(variable)));
  }
  CRandomGenerator random;
  CIntVector record(table.GetColumnCount());
  if (record_count > 0) ClearEvidence();
  for (int i = 0; i < record_count; ++i) {
    for (int column = 0; column < table.GetColumnCount(); ++column) {
      // Each cell is drawn from its own column's marginal, without regard to the cells already
      // drawn for this record.
      record.Set(column,
                 DrawStateCode(*table.GetColumnVariable(column), marginals[column], random));
    }
    table.AddRecord(record, 1);
  }
  stopwatch.LogElapsed(2, "SIMULATE OBSERVATIONS:", 5);
}

bool CBayesNetModel::CompareOnObservations(const CVariable* target, const CObservationTable& table,
                                           CRowRange rows) {
  const int target_column = case_table_ && target ? case_table_->FindColumn(*target) : kNotFound;
  if (target_column == kNotFound) return false;
  // A separate table over the same variables, which leaves the records in case_table_ as they are.
  CCaseTable cases(case_table_->GetColumns());
  cases.FillFromObservations(table, rows);

  GetLogger().Printf(2, "COMPARE: %s on model in '%s'", target->GetName().c_str(),
                     GetDescription().c_str());
  int64_t compared = 0;
  int64_t correct = 0;
  // Goes by occurrence, not by row: a repeated record counts each time it was added, and weights
  // play no part.
  for (int position = 0; position < cases.GetOccurrenceCount(); ++position) {
    const auto is_correct = CompareRecord(*this, cases, position, target_column);
    if (!is_correct) continue;
    ++compared;
    if (*is_correct) ++correct;
  }
  // Multiplies first, as the division drops fractions: 2 correct of 3 give 200 / 3 = 66. With
  // nothing compared the score is 0.
  const int percent = compared == 0 ? 0 : static_cast<int>(correct * 100 / compared);
  GetLogger().Printf(2, "Model score is %d%%", percent);
  return true;
}
