// A functional variable's probabilities under all its parents, from its table for each of them.

#include "bayesnet/inference/factorization.h"

#include "bayesnet/model/model.h"
#include "platform/code_page.h"
#include "util/logger.h"

namespace {

constexpr int kTraceLevel = 3;

// That each parent, in its given state, contributes the state at its position.
std::optional<double> ContributionProbability(const CVariable& variable,
                                              const CStateList& contributions,
                                              const CStateList& givens) {
  // The parents' contributions count as independent of each other, so their probabilities
  // multiply.
  double product = 1;
  for (int i = 0; const CVariable* parent : variable.GetParents()) {
    const CState* given = givens.FindStateOf(*parent);
    if (!given) return std::nullopt;
    // Pairs by position, so a combination needs one state for each parent, in the order of
    // GetParents.
    const auto probability = variable.GetProbability(CProbabilityKey(contributions[i++], {given}));
    if (!probability) return std::nullopt;
    product *= *probability;
  }
  return product;
}

}  // namespace

int GetParentStateIndex(std::string_view parent_name, const CVariable& variable,
                        const CStateList& parent_states) {
  const CVariableList parents = variable.GetParents();
  // Stops at the shorter list, so a parent beyond the given states also yields 0, which a caller
  // cannot tell from a real state 0.
  for (size_t i = 0; i < parents.size() && i < parent_states.size(); ++i) {
    if (EqualsNoCase(parents[i]->GetName(), parent_name)) {
      return parent_states[i] ? parent_states[i]->GetIndex() : 0;
    }
  }
  return 0;
}

// Sums the products of the combinations that the function maps to the target state. Say two
// parents contribute a yes with probabilities 0.8 and 0.6, and the function gives yes when either
// does: yes/yes, yes/no and no/yes add up to 0.48 + 0.32 + 0.12 = 0.92.
std::optional<double> CBayesNetModel::ComputeFactorization(const CProbabilityKey& key) const {
  const CVariable* variable = key.GetTargetVariable();
  if (!variable || !variable->IsFunctional()) return std::nullopt;
  // Compares only the numbers. A given of some other variable comes to light later, when a parent
  // finds no state among the givens.
  if (key.GetGivens().size() != variable->GetParents().size()) return std::nullopt;
  if (GetLogger().Wants(kTraceLevel)) {
    GetLogger().Printf(kTraceLevel, "COMPUTE FACTORIZATION: %s", key.ToString().c_str());
  }

  double sum = 0;
  for (const CStateList& contributions : variable->EnumerateOwnStateCombinations()) {
    if (!variable->IsFunctionValue(*key.GetTarget(), contributions)) continue;
    const auto probability = ContributionProbability(*variable, contributions, key.GetGivens());
    // One missing table entry fails the whole sum instead of counting as 0.
    if (!probability) return std::nullopt;
    sum += *probability;
  }
  GetLogger().Printf(kTraceLevel, "COMPUTE FACTORIZATION RESULT: %f", sum);
  return sum;
}

std::optional<CDoubleVector> CBayesNetModel::ComputeFactorizationDistribution(
    const CProbabilityQuery& query) const {
  const CVariable* variable = query.GetTarget();
  if (!variable || !variable->IsFunctional()) return std::nullopt;
  // Otherwise no state could come out. A custom function answers for itself.
  const bool is_custom = variable->GetFunctionType() == FunctionType::kCustom;
  if (!is_custom && !variable->CombinesEveryTwoStates()) return std::nullopt;
  CDoubleVector distribution(variable->GetStateCount());
  for (const CProbabilityKey& key : query.ExpandTargetStates()) {
    const auto probability = ComputeFactorization(key);
    if (!probability) return std::nullopt;
    distribution.Set(key.GetTarget()->GetIndex(), *probability);
  }
  // Combinations that match no state would leave the sum short of 1.
  distribution.NormalizeTo(1);
  return distribution;
}

// A false may come after the function type and some rows have been written to the destination;
// they are not rolled back.
bool CBayesNetModel::CopyFunctionalTables(CVariable& variable, CBayesNetModel& destination) const {
  CVariable* copy = destination.FindConnectedVariable(variable.GetName());
  if (!variable.IsFunctional() || !copy) return false;
  copy->SetFunctionType(variable.GetFunctionType());

  for (const CVariable* parent : variable.GetParents()) {
    const CVariable* copied_parent = destination.FindConnectedVariable(parent->GetName());
    if (!copied_parent) return false;
    for (const CState* state : parent->GetStates()) {
      // One row for each state of each parent, not for each configuration: three parents of two
      // states need 6 rows, not 8.
      const auto row = GetConditionalProbabilities(CProbabilityQuery(&variable, {state}));
      const CState* copied_state = copied_parent->FindState(state->GetName());
      if (!row.is_complete || !copied_state) return false;
      destination.SetConditionalProbabilities(row.values, CProbabilityQuery(copy, {copied_state}),
                                              kFromCaller);
    }
  }
  return true;
}
