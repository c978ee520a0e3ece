/*
 * Answers questions about tiers of variables and removes variables from them. Tiers and the fixed
 * list hold plain pointers, so a variable must be removed here before it is destroyed.
 */
#include "bayesnet/model/tier_list.h"

#include <algorithm>

#include "bayesnet/model/variable.h"
#include "util/lists.h"

CVariableList CTierList::GetAllVariables() const {
  CVariableList variables;
  // {A, B} and {B, C} give A, B, C.
  for (const CVariableList& tier : *this) variables.AppendUnique(tier);
  return variables;
}

bool CTierList::ContainsVariable(const CVariable* variable) const {
  return std::ranges::any_of(*this, [&](const auto& tier) { return Contains(tier, variable); });
}

// Also true for a variable in no tier, once there are tiers.
bool CTierList::IsOutsideFirstTier(const CVariable* variable) const {
  return !empty() && !Contains(front(), variable);
}

bool CTierList::HasVariableWithSecondValue() const {
  return std::ranges::any_of(GetAllVariables(), [](const CVariable* variable) {
    return variable->GetSecondUserValue() != 0;
  });
}

void CTierList::RemoveVariable(const CVariable* variable) {
  for (CVariableList& tier : *this) std::erase(tier, variable);
  std::erase(fixed_, variable);
}
