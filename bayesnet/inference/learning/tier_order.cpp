// Ordering variables for the structure searches by their mutual information.

#include <algorithm>

#include "bayesnet/model/model.h"
#include "util/lists.h"

namespace {

// Ascending and stable.
template <typename KeyOf>
CVariableList SortedBy(const CVariableList& variables, KeyOf key_of) {
  // Each key is paired with the variable's position, which leads back to the variable after
  // sorting: keys 0.3, 0.1 and 0.2 give the positions 1, 2, 0.
  CDoubleIntList order;
  for (int i = 0; CVariable * variable : variables) order.push_back({key_of(variable), i++});
  order.SortByKey();

  CVariableList sorted;
  for (const auto& place : order) sorted.push_back(variables[place.value]);
  return sorted;
}

// The other members of the tiers before the last one that holds the variable, from back to front.
CVariableList Predecessors(const CTierList& tiers, const CVariable& variable) {
  const auto holds_variable = [&](const CVariableList& tier) { return Contains(tier, &variable); };
  // The search runs from the back, so a variable that stands in two tiers is placed by the later
  // one. One that stands in no tier has no predecessors.
  auto tier = std::find_if(tiers.rbegin(), tiers.rend(), holds_variable);
  if (tier == tiers.rend()) return {};

  CVariableList predecessors;
  while (++tier != tiers.rend()) predecessors.AppendUnique({tier->rbegin(), tier->rend()});
  // An earlier tier may hold the variable too, and it must not become its own parent.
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
  // Predecessors run from back to front, so this returns the fixed variables to the order of the
  // tiers. They precede the others in the result.
  std::ranges::reverse(candidates);
  if (order == CandidateOrder::kScored) {
    // Sorting is ascending, so the candidate that shares the most information with the variable
    // comes last.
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
  tiers.clear();
  // Tiers are built back to front and then reversed. Keys of 0.1, 0.2 and 0.3 end up as the
  // targets, 0.3, 0.2, 0.1, so each variable follows the targets and those with more information.
  for (CVariable* variable : sorted) tiers.push_back({variable});
  tiers.push_back(targets);
  std::ranges::reverse(tiers);
  // The targets are moved only now, because the last tier had to be copied from them first.
  tiers.SetFixedVariables(std::move(targets));
}
