// Expectation maximisation: learning a model's tables from records with missing values.

#include <cmath>
#include <utility>

#include "bayesnet/inference/learning/em_case.h"
#include "bayesnet/inference/learning/observed_variables.h"
#include "bayesnet/inference/learning/stored_probabilities.h"
#include "bayesnet/inference/learning/structure_learner.h"
#include "bayesnet/model/model.h"
#include "bayesnet/model/numeric/functions.h"
#include "util/logger.h"
#include "util/stopwatch.h"

namespace {

constexpr int kProgressLevel = 2;
constexpr int kDumpLevel = 3;
constexpr int kMostRetries = 10;
constexpr int kSecondsWorthLogging = 5;
constexpr double kLikelihoodRounding = 1e-9;

CIntArray StateIndices(const CStateList& states) {
  CIntArray indices;
  for (const CState* state : states) indices.push_back(state->GetIndex());
  return indices;
}

// The E-step for one case: shares its weight among its completions by their probabilities.
bool WeighCompletions(CBayesNetModel& model, CEMCase& em_case) {
  CPotential& weights = em_case.expected_weights;
  weights.Init(CTableShape::Of(em_case.hidden));
  for (const CStateList& completion : em_case.hidden.EnumerateConfigurations()) {
    CStateList states = completion;
    states.AppendList(em_case.observed);
    const auto probability = model.ComputeJoint(CStateConfiguration(std::move(states)));
    if (!probability) return false;
    weights.SetValue(StateIndices(completion), *probability);
  }
  weights.Normalize(em_case.weight);
  return true;
}

void AddCompletions(const CEMCase& em_case, CCaseTable& expected) {
  const CPotential& weights = em_case.expected_weights;
  CIntVector record = em_case.record;
  for (int entry = 0; const auto states = weights.IndexToConfig(entry); ++entry) {
    for (int i = 0; i < states->GetCount(); ++i) {
      record.Set(expected.FindColumn(*em_case.hidden[i]), ImputedStateCode((*states)[i]));
    }
    expected.AddRecord(record, weights.GetValueAt(entry));
  }
}

bool Expect(CBayesNetModel& model, CEMCaseList& cases, CCaseTable& expected) {
  for (CEMCase& em_case : cases) {
    if (!WeighCompletions(model, em_case)) return false;
  }
  expected.Clear();
  for (const CEMCase& em_case : cases) AddCompletions(em_case, expected);
  expected.Dump(kDumpLevel);
  return true;
}

// Explicit probabilities of the hidden variables give way to the estimates too.
void Maximize(CBayesNetModel& model, const CVariableList& hidden) {
  model.RemoveProbabilitiesMentioning(hidden, ExplicitEntries::kRemove);
  model.SetParametersFromCounts(Origin::kEM);
}

// The logarithm of the probability of each record's observed values, times its weight. Nothing
// when one of them cannot be computed.
std::optional<double> ObservedLogLikelihood(CBayesNetModel& model, const CCaseTable& table) {
  long double sum = 0;
  for (int row = 0; const auto record = table.GetRecord(row); ++row) {
    CStateList observed = table.GetEvidence(*record);
    if (observed.empty()) continue;
    const auto probability = model.ComputeJoint(CStateConfiguration(std::move(observed)));
    if (!probability) return std::nullopt;
    sum += table.GetWeight(row) * std::log(static_cast<long double>(*probability));
  }
  return static_cast<double>(sum);
}

// By more than rounding can explain.
bool HasFallen(double new_likelihood, double old_likelihood) {
  return new_likelihood < old_likelihood - kLikelihoodRounding * (1 + std::abs(old_likelihood));
}

// Nothing for a model that cannot be scored, which ends the run as a failure.
std::optional<double> ScoreIteration(CBayesNetModel& model, int iteration) {
  const ScoreType type = kEngineSettings.em_score_type;
  const auto score = CStructureLearner(model).ScoreModel(type);
  if (!score) return std::nullopt;
  GetLogger().Printf(kProgressLevel, "EM: K=%d, %s: %f", iteration, GetScoreName(type).c_str(),
                     *score);
  return score;
}

CVariableList HiddenVariables(const CBayesNetModel& model, const CEMCaseList& cases) {
  CVariableList hidden;
  for (const CEMCase& em_case : cases) hidden.AppendUnique(em_case.hidden);
  for (CVariable* variable : model.GetConnectedVariables()) {
    if (model.HasGivenProbabilityMentioning(variable)) hidden.AddUnique(variable);
  }
  return hidden;
}

enum class Start { kPresent, kRandom };

// Runs EM, and again from new random parameters for as long as the likelihood falls. Nothing when
// inference or scoring fails, or the likelihood falls every time.
std::optional<CEMResult> RunRestart(CBayesNetModel& model, const CEMCaseList& cases,
                                    const CVariableList& hidden, Start start) {
  for (int retries = 0; retries <= kMostRetries; ++retries) {
    if (start == Start::kRandom || retries > 0) {
      model.RemoveProbabilitiesMentioning(hidden, ExplicitEntries::kKeep);
    }
    model.SetRandomParameters();
    const auto result = model.RunEM(cases, hidden);
    if (!result || !result->needs_retry) return result;
  }
  return std::nullopt;
}

struct CRestartsOutcome {
  int failures = 0;
  std::optional<double> best_likelihood;  // Nothing when none succeeded.
};

// Leaves the case table with the expected table of the best restart, or an empty one when none
// succeeded. The first starts from the present parameters.
CRestartsOutcome RunRestarts(CBayesNetModel& model, const CEMCaseList& cases,
                             const CVariableList& hidden, int restart_count) {
  CCaseTable& table = *model.GetCaseTable();
  table.ResetExpectedTable();
  CCaseTable best_table = table;
  CRestartsOutcome outcome;
  for (int restart = 1; restart <= restart_count; ++restart) {
    GetLogger().Printf(kProgressLevel, "EM: RESTART=%d", restart);
    const auto result =
        RunRestart(model, cases, hidden, restart == 1 ? Start::kPresent : Start::kRandom);
    if (!result) {
      ++outcome.failures;
    } else if (!outcome.best_likelihood ||
               result->observed_log_likelihood > *outcome.best_likelihood) {
      outcome.best_likelihood = result->observed_log_likelihood;
      best_table.CopyIfSameColumns(table);
    }
  }
  table.Copy(best_table);
  return outcome;
}

}  // namespace

std::optional<CEMResult> CBayesNetModel::RunEM(CEMCaseList cases, const CVariableList& hidden) {
  CCaseTable* expected = case_table_ ? case_table_->GetExpectedTable() : nullptr;
  if (!expected) return std::nullopt;
  DumpJointTable(kDumpLevel);

  auto likelihood = ObservedLogLikelihood(*this, *case_table_);
  if (!likelihood) return std::nullopt;
  double score = 0;
  for (int iteration = 1; iteration <= kEngineSettings.em_max_iterations; ++iteration) {
    if (!Expect(*this, cases, *expected)) return std::nullopt;
    Maximize(*this, hidden);
    DumpJointTable(kDumpLevel);

    const auto new_score = ScoreIteration(*this, iteration);
    const auto new_likelihood = ObservedLogLikelihood(*this, *case_table_);
    if (!new_score || !new_likelihood) return std::nullopt;
    const double old_score = std::exchange(score, *new_score);
    // The expected score of the completions may fall as they spread out; this likelihood may not.
    if (HasFallen(*new_likelihood, *likelihood)) {
      GetLogger().Write(kProgressLevel, "EM: New log likelihood is descreasing!");
      return CEMResult{
          .score = old_score, .observed_log_likelihood = *likelihood, .needs_retry = true};
    }
    likelihood = new_likelihood;
    if (iteration == 1) continue;
    if (IsWithinRelativeTolerance(old_score, score, kEngineSettings.em_tolerance)) {
      return CEMResult{.score = score, .observed_log_likelihood = *likelihood};
    }
  }
  GetLogger().Printf(kProgressLevel, "EM: Does not converge after %d tries",
                     kEngineSettings.em_max_iterations);
  return CEMResult{.score = score, .observed_log_likelihood = *likelihood};
}

bool CBayesNetModel::RunEMWithRestarts(int restart_count) {
  const CStopwatch stopwatch;
  if (!HasNoObservations(*this, "tables") || !case_table_) return false;
  const CCaseTable table_before(*case_table_);
  case_table_->DeleteLinkedTable();
  const CEMCaseList cases = CollectEMCases(*case_table_);
  if (cases.empty()) return true;

  const CVariableList hidden = HiddenVariables(*this, cases);
  const CStoredProbabilitiesCopy before(*this);
  const auto present_likelihood = ObservedLogLikelihood(*this, *case_table_);
  const CRestartsOutcome outcome = RunRestarts(*this, cases, hidden, restart_count);
  const bool has_run = outcome.failures < restart_count || restart_count == 0;
  // A run from random parameters may stop short of the present ones, and the run from these fail.
  const bool is_worse = present_likelihood && outcome.best_likelihood &&
                        HasFallen(*outcome.best_likelihood, *present_likelihood);
  if (has_run && !is_worse) {
    Maximize(*this, hidden);
    SetRandomParameters();
  } else {
    if (is_worse) GetLogger().Write(kProgressLevel, "EM: No restart beats the present tables");
    before.Restore();
    case_table_->Copy(table_before);
  }
  stopwatch.LogElapsed(kProgressLevel, "EM OBSERVATIONS:", kSecondsWorthLogging);
  return has_run;
}
