#include "bayesnet/inference/engines/inference_handle.h"
#include "bayesnet/model/configurations.h"
#include "bayesnet/model/evidence_scope.h"
#include "bayesnet/model/model.h"
#include "util/logger.h"
#include "util/number_text.h"

namespace {

// Logs why a key, query or configuration has no answer.
template <typename Question>
std::nullopt_t NoAnswer(int level, const char* reason, const Question& question) {
  if (GetLogger().Wants(level)) GetLogger().Write(level, reason + question.ToString());
  return std::nullopt;
}

std::string FormatProbability(double value) { return FormatDouble(value, TrailingZeros::kCut); }

}  // namespace

std::optional<double> CBayesNetModel::ComputeJoint(const CStateConfiguration& configuration) {
  const CEvidenceScope scope(*this, configuration.GetStates());
  const auto joint = CreateInferenceEngine(*this).GetJoint({});
  if (!joint) return NoAnswer(0, "JOINT COMPUTE NO RESULT: ", configuration);
  if (joint->GetEntryCount() != 1) return NoAnswer(0, "JOINT COMPUTE SIZE ERROR: ", configuration);

  const double probability = joint->GetValueAt(0);
  if (GetLogger().Wants(4)) {
    GetLogger().Printf(4, "JOINT COMPUTE: %s=%s", configuration.ToString().c_str(),
                       FormatProbability(probability).c_str());
  }
  return probability;
}

std::optional<CPotential> CBayesNetModel::ComputeJointPotential(const CStateConfiguration& evidence,
                                                                const CVariableList& variables) {
  const CEvidenceScope scope(*this, evidence.GetStates());
  auto joint = CreateInferenceEngine(*this).GetJoint(variables);
  if (!joint) return NoAnswer(4, "NO RESULT: ", evidence);
  return joint;
}

std::optional<CDoubleVector> CBayesNetModel::ComputeConditional(const CProbabilityQuery& query,
                                                                StoreResult store) {
  const CEvidenceScope scope(*this, query.GetGivens());
  CVariable* target = query.GetTarget();
  if (!target) return std::nullopt;
  auto posterior = CreateInferenceEngine(*this).GetPosterior(target);
  if (!posterior) return NoAnswer(0, "CP COMPUTE NO RESULT: ", query);
  if (posterior->GetCount() != target->GetStateCount()) {
    return NoAnswer(0, "CP COMPUTE SIZE ERROR: ", query);
  }

  if (store == StoreResult::kYes) SetConditionalProbabilities(*posterior, query, kFromInference);
  if (GetLogger().Wants(3)) {
    GetLogger().Printf(3, "CP COMPUTE: %s=%s", query.ToString().c_str(),
                       posterior->ToString().c_str());
  }
  return posterior;
}

std::optional<double> CBayesNetModel::ComputeConditionalForKey(const CProbabilityKey& key,
                                                               StoreResult store) {
  if (!key.GetTarget()) return std::nullopt;
  const auto posterior = ComputeConditional(CProbabilityQuery(key));
  if (!posterior) return std::nullopt;
  const double probability = (*posterior)[key.GetTarget()->GetIndex()];
  if (store == StoreResult::kYes) SetProbability(probability, key, kFromInference);
  return probability;
}

void CBayesNetModel::DumpJointTable(int level) {
  if (!GetLogger().Wants(level)) return;
  ForEachConfiguration(connected_.GetStateLists(), [&](const CStateList& states) {
    if (const auto joint = ComputeJoint(CStateConfiguration(states))) {
      GetLogger().Printf(level, "JOINT: P(%s)=%s", states.ToString().c_str(),
                         FormatProbability(*joint).c_str());
    } else {
      GetLogger().Printf(level, "JOINT: P(%s) cannot be computed", states.ToString().c_str());
    }
  });
}

// A marginal stored by an observation serves again only while no variable is hard-observed, since
// its computation saw the observations then in effect.
bool CBayesNetModel::MayReuseMarginals() const { return GetHardObservedVariables().empty(); }

// A root's marginal is its table. Any other variable's is computed afresh when the tables have
// changed since it was stored, or when it cannot be reused; only explicit values stay. A variable
// observed already keeps the one of its observation, since a query would give no more than its
// state. Computing a marginal clears the evidence, which is given back: the caller's soft evidence
// outlasts the observation.
void CBayesNetModel::StoreCurrentMarginal(CVariable& variable, bool may_reuse) {
  if (variable.IsHardObserved()) return;
  const CProbabilityQuery marginal(&variable);
  if (!variable.HasParents()) {
    if (!GetConditionalProbabilities(marginal).is_complete) {
      const CEvidenceOverride kept(connected_);
      ComputeConditional(marginal, StoreResult::kYes);
    }
    return;
  }
  if (may_reuse && variable.marginal_version_ == tables_version_ &&
      GetConditionalProbabilities(marginal).is_complete) {
    return;
  }
  // Nothing that a query reads while the variable has its parents is touched below, so the
  // marginals stored for other variables stay valid.
  const unsigned version = tables_version_;
  for (const CProbabilityKey& key : marginal.ExpandTargetStates()) {
    const auto entry = GetProbabilityEntry(key);
    if (entry && !entry->IsExplicit()) RemoveProbability(key);
  }
  if (!GetConditionalProbabilities(marginal).is_complete) {
    const CEvidenceOverride kept(connected_);
    ComputeConditional(marginal, StoreResult::kYes);
  }
  variable.marginal_version_.reset();
  if (!may_reuse) return;
  tables_version_ = version;
  variable.marginal_version_ = version;
}

// All the marginals are computed before any observation takes effect.
void CBayesNetModel::ObserveStates(const CStateList& states) {
  const bool may_reuse = MayReuseMarginals();
  for (CVariable* variable : connected_) {
    if (states.FindStateOf(*variable)) StoreCurrentMarginal(*variable, may_reuse);
  }
  for (CVariable* variable : connected_) {
    if (const CState* state = states.FindStateOf(*variable)) variable->SetObserved(state);
  }
}

void CBayesNetModel::ReplaceObservations(const CStateList& states) {
  RestoreObservedVariables();
  ObserveStates(states);
}
