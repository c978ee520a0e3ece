// How likely a model's case records are, and what its variables tell about each other in them.

#include <cmath>
#include <utility>

#include "bayesnet/inference/learning/score_terms.h"
#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/model.h"
#include "bayesnet/model/numeric/functions.h"
#include "util/logger.h"

namespace {

constexpr int kFailureLevel = 1;

static_assert(GetEquivalentSampleSize() > 0, "The Dirichlet score needs a prior with some weight.");

// The subject is a query or a configuration that no record matches.
template <typename Subject>
void LogUnmatched(const char* message, const Subject& subject) {
  // Checked first so that the subject's text isn't built for a message nobody wants.
  if (!GetLogger().Wants(kFailureLevel)) return;
  GetLogger().Printf(kFailureLevel, "%s %s", message, subject.ToString().c_str());
}

CStateConfiguration ConfigurationOf(const CProbabilityKey& key) {
  CStateConfiguration configuration;
  configuration.AssignFromKey(key);
  return configuration;
}

std::optional<double> RecordProbability(CBayesNetModel& model, const CIntVector& record) {
  const CCaseTable& table = *model.GetCaseTable();
  const auto completions = table.GetCompletions(record);
  if (!completions) return model.ComputeJoint(CStateConfiguration(table.GetEvidence(record)));

  double sum = 0;
  for (const CStateList& completion : completions->configurations) {
    CStateList states = completions->observed;
    states.AppendList(completion);
    const auto probability = model.ComputeJoint(CStateConfiguration(std::move(states)));
    if (!probability) return std::nullopt;
    sum += *probability;
  }
  return sum;
}

// An unmatched cell is logged and left out, so the result can be shorter than the target's list of
// states, and a position in it is not a state index.
std::vector<CJointFrequency> SeenCells(const CBayesNetModel& model, const CProbabilityQuery& row) {
  std::vector<CJointFrequency> cells;
  for (const CProbabilityKey& key : row.ExpandTargetStates()) {
    const CStateConfiguration configuration = ConfigurationOf(key);
    if (const auto cell = model.JointFrequency(configuration)) {
      cells.push_back(*cell);
    } else {
      LogUnmatched("DIRICHLET: Cannot get joint likelihood", configuration);
    }
  }
  return cells;
}

// A variable that combines its parents keeps a table for each of them, so its rows over all of
// them are worked out from those.
CStoredProbabilities ModelRow(const CBayesNetModel& model, const CProbabilityQuery& row) {
  if (!row.GetTarget()->CombinesParents()) return model.GetConditionalProbabilities(row);
  auto distribution = model.ComputeFactorizationDistribution(row);
  // Marked incomplete so that ConditionalLogLikelihood gives up instead of scoring an empty row.
  if (!distribution) return {.values = {}, .is_complete = false};
  return {.values = std::move(*distribution)};
}

// Without an estimate, every state reads 0.
CDoubleVector EstimatedRow(const CBayesNetModel& model, const CProbabilityQuery& row) {
  const auto estimate = model.EstimateConditional(row);
  return estimate ? estimate->probabilities : CDoubleVector();
}

// The sum over the row's cells of their share of the records times the log2 of their probability.
double WeightedBits(const CBayesNetModel& model, const CProbabilityQuery& row,
                    const CDoubleVector& probabilities) {
  double sum = 0;
  for (const CProbabilityKey& key : row.ExpandTargetStates()) {
    const auto cell = model.JointFrequency(ConfigurationOf(key));
    // A cell that no record matches counts as frequency 0. Both factors are floored, as the log of
    // a plain 0 would be minus infinity and spoil the sum.
    sum += FlooredProbability(cell ? cell->frequency : 0) *
           Log2(FlooredProbability(probabilities[key.GetTarget()->GetIndex()]));
  }
  return sum;
}

}  // namespace

// Adds up weight times natural log for each record. Weights 2 and 1 with probabilities 0.5 and
// 0.25 give 2 * -0.693 + -1.386, about -2.77. There is no result without a case table, with a
// total weight of 0, or once one record has no probability.
std::optional<double> CBayesNetModel::JointLogLikelihood() {
  if (!case_table_ || case_table_->GetTotalWeight() == 0) return std::nullopt;
  double sum = 0;
  for (int row = 0; const auto record = case_table_->GetRecord(row); ++row) {
    const auto probability = RecordProbability(*this, *record);
    if (!probability) return std::nullopt;
    sum += case_table_->GetWeight(row) * std::log(FlooredProbability(*probability));
  }
  return sum;
}

// Scores the stored tables against the counts in the records. A row without an estimate is logged
// and adds nothing, while a row whose stored probabilities are incomplete leaves the variable
// without a score. A variable without arcs scores 0.
std::optional<double> CBayesNetModel::ConditionalLogLikelihood(CVariable& variable) const {
  if (!case_table_) return std::nullopt;
  if (!variable.HasArcs()) return 0;
  double sum = 0;
  for (const CProbabilityQuery& row : variable.GetFamily().EnumerateParentConfigurations()) {
    const auto estimate = EstimateConditional(row);
    if (!estimate) {
      LogUnmatched("CLL: Cannot get conditional likelihood", row);
      continue;
    }
    const CStoredProbabilities stored = ModelRow(*this, row);
    if (!stored.is_complete) return std::nullopt;
    sum += RowLogLikelihood(estimate->counts, stored.values);
  }
  return sum;
}

// Each parent configuration is scored on its own from the cells that were seen, and the row scores
// add up.
std::optional<double> CBayesNetModel::DirichletScore(CVariable& variable) const {
  if (!case_table_) return std::nullopt;
  double sum = 0;
  for (const CProbabilityQuery& row : variable.GetFamily().EnumerateParentConfigurations()) {
    sum += RowDirichletScore(variable, SeenCells(*this, row));
  }
  return sum;
}

// The marginal stays the same for every row, while the weights are joint frequencies with the
// parents. Summed over the rows, those weights come to the variable's own frequencies, so two
// equally frequent states give 0.5 * -1 + 0.5 * -1 = -1 bit.
double CBayesNetModel::NegativeEntropy(const CVariableFamily& family) const {
  const CDoubleVector marginal = EstimatedRow(*this, CProbabilityQuery(family.GetVariable()));
  double sum = 0;
  for (const CProbabilityQuery& row : family.EnumerateParentConfigurations()) {
    sum += WeightedBits(*this, row, marginal);
  }
  return sum;
}

// Unlike in NegativeEntropy, each row is weighed against its own estimate, so what the parents
// tell about the variable brings the result closer to 0.
double CBayesNetModel::NegativeConditionalEntropy(const CVariableFamily& family) const {
  double sum = 0;
  for (const CProbabilityQuery& row : family.EnumerateParentConfigurations()) {
    sum += WeightedBits(*this, row, EstimatedRow(*this, row));
  }
  return sum;
}

// Both terms are negated entropies, so this is entropy minus conditional entropy, in bits. If a
// two-state variable always equals its evenly split parent, the terms are about 0 and -1, which
// gives 1.
double CBayesNetModel::FamilyMutualInformation(const CVariableFamily& family) const {
  return NegativeConditionalEntropy(family) - NegativeEntropy(family);
}

double CBayesNetModel::PairMutualInformation(CVariable* x, CVariable* y) const {
  return x && y ? FamilyMutualInformation(CVariableFamily(x, {y})) : 0;
}

double CBayesNetModel::MutualInformation(CVariable& variable) const {
  return variable.HasArcs() ? FamilyMutualInformation(variable.GetFamily()) : 0;
}
