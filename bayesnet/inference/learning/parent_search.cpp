/*
 * Supplies the steps with which a search tries an arc, relearns and scores the child. Scoring
 * reads what the last relearning left in the model, so Relearn has to come between a change of
 * arcs and a call that adopts a score. The best score is kept here from trial to trial, but taking
 * back a refused arc is up to the derived search.
 */
#include "bayesnet/inference/learning/parent_search.h"

#include "util/logger.h"

namespace {

bool LearnParameters(CBayesNetModel& model, UseEM use_em, UseTiers use_tiers) {
  const bool with_em = use_em == UseEM::kYes;
  // EM starts from the tables that LearnUsingTiers has just filled, so it runs only if that
  // succeeded.
  return model.LearnUsingTiers({.drop_em_estimates = with_em}, use_tiers) &&
         (!with_em || model.RunEMWithRestarts(1));
}

CDoubleVector CountsIn(const CCaseTable& table, CVariable& variable) {
  const auto estimate = table.EstimateConditional(CProbabilityQuery(&variable));
  return estimate ? estimate->counts : CDoubleVector();
}

CDoubleVector CountsInObservations(const CBayesNetModel& model, CVariable& variable) {
  const CObservationTable& observations = model.GetObservationTable();
  CCaseTable column(CVariableList{&variable});
  column.FillFromObservations(observations, model.GetRecordRange(observations));
  return CountsIn(column, variable);
}

}  // namespace

bool Relearn(CBayesNetModel& model, UseEM use_em) {
  return LearnParameters(model, use_em, use_em == UseEM::kYes ? UseTiers::kNo : UseTiers::kYes);
}

bool RelearnFinally(CBayesNetModel& model, UseEM use_em) {
  return LearnParameters(model, use_em, UseTiers::kNo);
}

CParentSearch::CParentSearch(const CScoringData& data, ScoreType score_type, UseEM use_em,
                             CVariable& child)
    : data_(data), score_type_(score_type), use_em_(use_em), child_(child) {
  // The list is drawn up once, from the model as it stands now, and arcs added later don't reorder
  // it.
  const auto order = use_em == UseEM::kYes ? CandidateOrder::kUnscored : CandidateOrder::kScored;
  candidates_ = Model().GetTiers().GetCandidateParents(Model(), child, order);
}

bool CParentSearch::IsFixed(const CVariable* candidate) const {
  return Contains(Model().GetTiers().GetFixedVariables(), candidate);
}

// Asks whether one more parent fits: under a limit of 3, two parents leave room and three don't.
bool CParentSearch::HasRoomBeside(const CVariableList& parents) const {
  const CParentLimits limits = Model().GetTiers().GetParentLimits();
  return std::ssize(parents) < (child_.IsFunctional() ? limits.functional : limits.ordinary);
}

bool CParentSearch::AdoptScore() {
  const auto score = Score();
  if (score) best_score_ = score;
  return score.has_value();
}

bool CParentSearch::AdoptScoreIfBetter() {
  const auto score = Score();
  // A tie is not better, and neither is a missing score, so in both cases the best score stays.
  const bool is_better = score > best_score_;  // Any score beats none.
  if (is_better) best_score_ = score;
  return is_better;
}

std::optional<double> CParentSearch::Score() const {
  // A child without arcs may have no column in the case table, so it is scored from its marginal
  // counts instead.
  if (child_.HasArcs() || !Model().HasCaseTable()) {
    return GetVariableScoreFunction(score_type_)(data_, child_);
  }
  return ScoreFromMarginal(score_type_, data_, child_, MarginalCounts());
}

// Reads the child's column in the case table, or else builds a one-column table from the
// observations over the model's record range. With EM the counts are scaled to the table's total
// weight: 3 and 1 under a total of 10 become 7.5 and 2.5.
CDoubleVector CParentSearch::MarginalCounts() const {
  const CCaseTable& table = *Model().GetCaseTable();
  CDoubleVector counts = table.FindColumn(child_) == kNotFound
                             ? CountsInObservations(Model(), child_)
                             : CountsIn(table, child_);
  // Under a parent, EM fills in the child's missing values, so every record must count here too.
  if (use_em_ == UseEM::kYes) counts.NormalizeTo(table.GetTotalWeight());
  return counts;
}
