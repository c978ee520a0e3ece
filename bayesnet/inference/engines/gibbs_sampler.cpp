#include "bayesnet/inference/engines/gibbs_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/evidence_scope.h"
#include "util/logger.h"

namespace {

constexpr int kTraceLevel = 5;
constexpr int kSweeps = kEngineSettings.gibbs_samples;
constexpr int kBurnInSweeps = kSweeps / 10;

// The variable's sample or evidence, unless the supposed state is one of its own.
const CState* CurrentState(const CVariable& variable, const CState* supposed) {
  return supposed && &supposed->GetOwner() == &variable ? supposed : variable.GetEvidenceState();
}

std::optional<CStateList> CurrentStates(const CVariableList& variables,
                                        const CState* supposed = nullptr) {
  CStateList states;
  for (const CVariable* variable : variables) states.push_back(CurrentState(*variable, supposed));
  if (Contains(states, nullptr)) return std::nullopt;
  return states;
}

// The stored probability of the variable's current state, given those of its parents.
std::optional<double> CurrentProbability(const CVariable& variable,
                                         const CState* supposed = nullptr) {
  const CState* state = CurrentState(variable, supposed);
  auto givens = CurrentStates(variable.GetParents(), supposed);
  if (!state || !givens) return std::nullopt;
  return variable.GetProbability(CProbabilityKey(state, std::move(*givens)));
}

// The children whose tables take the variable's state. A hard-observed child has set its parents
// aside, and may not even be connected any more, though the parents still list it.
CVariableList Dependents(const CVariable& variable) {
  CVariableList dependents = variable.GetChildren();
  std::erase_if(dependents,
                [&](const CVariable* child) { return !Contains(child->GetParents(), &variable); });
  return dependents;
}

// The variables whose states the variable's conditional needs.
CVariableList Blanket(const CVariable& variable) {
  CVariableList blanket;
  blanket.AppendUnique(variable.GetParents());
  const CVariableList dependents = Dependents(variable);
  blanket.AppendUnique(dependents);
  for (const CVariable* child : dependents) {
    for (CVariable* parent : child->GetParents()) {
      if (parent != &variable) blanket.AddUnique(parent);
    }
  }
  return blanket;
}

bool IsCurrentStatePossible(const CBayesNetModel& model) {
  return std::ranges::none_of(model.GetConnectedVariables(), [](const CVariable* variable) {
    return CurrentProbability(*variable) == 0.0;
  });
}

constexpr double kLogOfZero = -std::numeric_limits<double>::infinity();

// Below this, a product of the probabilities may have lost to underflow what tells the states
// apart.
constexpr double kLeastPlainWeight = 0x1p-960;

CDoubleVector Normalized(const std::vector<double>& weights) {
  CDoubleVector conditional(weights);
  conditional.NormalizeTo(1);
  return conditional;
}

// The largest weight counts as 1, so that a blanket of many children underflows nothing that
// counts.
CDoubleVector ConditionalFromLogWeights(const std::vector<double>& weights) {
  CDoubleVector conditional(static_cast<int>(weights.size()));
  const double largest = weights.empty() ? kLogOfZero : std::ranges::max(weights);
  if (largest == kLogOfZero) return conditional;
  for (int i = 0; i < conditional.GetCount(); ++i)
    conditional.Set(i, std::exp(weights[i] - largest));
  conditional.NormalizeTo(1);
  return conditional;
}

void CountCurrentStates(const CVariableList& query, CPotential& counts) {
  CIntArray configuration;
  for (const CVariable* variable : query) {
    configuration.push_back(variable->GetEvidenceState()->GetIndex());
  }
  counts.SetValue(configuration, counts.GetValue(configuration) + 1);
  counts.Print(kTraceLevel);
}

}  // namespace

std::optional<CPotential> CGibbsSampler::Compute(const CVariableList& query) {
  CPotential counts(CTableShape::Of(query));
  const CVariableList sampled = SampledVariables(query);
  CEvidenceOverride samples;
  for (CVariable* variable : sampled) samples.Set(*variable, variable->FindStateByIndex(0));

  CRandomGenerator random;
  bool is_evidence_possible = false;
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    for (CVariable* variable : sampled) {
      if (!Redraw(*variable, random)) return std::nullopt;
    }
    if (sweep < kBurnInSweeps) continue;
    CountCurrentStates(query, counts);
    is_evidence_possible = is_evidence_possible || IsCurrentStatePossible(Model());
  }
  if (!query.empty() && !is_evidence_possible) return std::nullopt;
  counts.Normalize(1);
  return counts;
}

CVariableList CGibbsSampler::SampledVariables(const CVariableList& query) const {
  CVariableList sampled = query;
  for (CVariable* variable : Model().GetConnectedVariables()) {
    if (!variable->HasEvidence() && !Contains(query, variable)) sampled.push_back(variable);
  }
  return sampled;
}

bool CGibbsSampler::Redraw(CVariable& variable, CRandomGenerator& random) {
  const auto conditional = BlanketConditional(&variable);
  if (!conditional) return false;
  // A draw of exactly 0 takes the first state, however unlikely.
  const double draw = random.UniformInRange();
  const CState* state = variable.FindStateByIndex(conditional->IndexOfCumulative(draw));
  if (!state) return false;
  variable.SetEvidenceState(state);

  if (GetLogger().Wants(kTraceLevel)) {
    GetLogger().Printf(kTraceLevel, "MCMC: random=%f, P(%s)=%s, simulated=%s", draw,
                       variable.GetStatesText().c_str(), conditional->ToString().c_str(),
                       state->GetName().c_str());
  }
  return true;
}

std::optional<CDoubleVector> CGibbsSampler::BlanketConditional(const CVariable* variable) {
  if (!variable) return std::nullopt;
  const auto blanket = CurrentStates(Blanket(*variable));
  if (!blanket) return std::nullopt;

  const auto plain = BlanketWeights(*variable, *blanket, Scale::kPlain);
  if (!plain || plain->empty() || std::ranges::max(*plain) >= kLeastPlainWeight) {
    return plain ? std::optional(Normalized(*plain)) : std::nullopt;
  }
  // Only a blanket of many children makes every weight this small; logarithms tell them apart.
  const auto logarithms = BlanketWeights(*variable, *blanket, Scale::kLogarithms);
  return logarithms ? std::optional(ConditionalFromLogWeights(*logarithms)) : std::nullopt;
}

std::optional<std::vector<double>> CGibbsSampler::BlanketWeights(const CVariable& variable,
                                                                 const CStateList& blanket,
                                                                 Scale scale) {
  std::vector<double> weights(variable.GetStateCount());
  for (const CState* state : variable.GetStates()) {
    const auto weight = BlanketWeight(*state, blanket, scale);
    if (!weight) return std::nullopt;
    weights[state->GetIndex()] = *weight;
  }
  return weights;
}

// The probability of the state given its parents, times that of each child's state.
std::optional<double> CGibbsSampler::BlanketWeight(const CState& state, const CStateList& blanket,
                                                   Scale scale) {
  auto& known_weights = scale == Scale::kPlain ? blanket_weights_ : blanket_log_weights_;
  const CProbabilityKey key(&state, blanket);
  const auto known = known_weights.find(key.GetKeyText());
  if (known != known_weights.end()) return known->second;

  const bool in_logarithms = scale == Scale::kLogarithms;
  const auto probability = CurrentProbability(state.GetOwner(), &state);
  if (!probability) return std::nullopt;
  double weight = in_logarithms ? std::log(*probability) : *probability;
  for (const CVariable* child : Dependents(state.GetOwner())) {
    const auto likelihood = CurrentProbability(*child, &state);
    if (!likelihood) return std::nullopt;
    weight = in_logarithms ? weight + std::log(*likelihood) : weight * *likelihood;
  }
  known_weights.emplace(key.GetKeyText(), weight);
  return weight;
}
