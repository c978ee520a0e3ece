// Ordering variables for the structure searches by their mutual information.

#include <algorithm>

#include "bayesnet/model/model.h"
#include "util/lists.h"

namespace {

// Ascending and stable.
template <typename KeyOf>
CVariableList SortedBy(const CVariableList& variables, KeyOf key_of) {
  CDoubleIntList order;
  for (int i = 0; CVariable * variable : variables) order.push_back({key_of(variable), i++});
  order.SortByKey();

  CVariableList sorted;
  for (const auto& place : order) sorted.push_back(variables[place.value]);
  return sorted;
}

// The other members of the tiers before the last one that holds the variable, from back to front.
CVariableList Predecessors(const CTierList& tiers, const CVariable& variable) {
  CVariableList predecessors;
  bool is_met = false;
  for (auto tier = tiers.rbegin(); tier != tiers.rend(); ++tier) {
    if (is_met) predecessors.AppendUnique({tier->rbegin(), tier->rend()});
    is_met = is_met || Contains(*tier, &variable);
  }
  std::erase(predecessors, &variable);
  return predecessors;
}

}  // namespace

CVariableList CTierList::GetCandidateParents(const CBayesNetModel& model, CVariable& variable,
                                             CandidateOrder order) const {
  CVariableList candidates;
  CVariableList others;
  for (CVariable* predecessor : Predecessors(*this, variable)) {
    (Contains(fixed_, predecessor) ? candidates : others).push_back(predecessor);
  }
  std::ranges::reverse(candidates);
  if (order == CandidateOrder::kScored) {
    others = SortedBy(
        others, [&](CVariable* other) { return model.PairMutualInformation(&variable, other); });
  }
  candidates.AppendUnique(others);
  return candidates;
}

void CBayesNetModel::OrderTiersByMutualInformation(CVariableList variables, CVariableList targets,
                                                   CTierList& tiers) const {
  std::erase_if(variables, [&](const CVariable* variable) { return Contains(targets, variable); });
  const CVariableList sorted = SortedBy(variables, [&](CVariable* variable) {
    return FamilyMutualInformation(CVariableFamily(variable, targets));
  });
  tiers.assign({targets});
  for (auto variable = sorted.rbegin(); variable != sorted.rend(); ++variable) {
    tiers.push_back({*variable});
  }
  tiers.SetFixedVariables(std::move(targets));
}
