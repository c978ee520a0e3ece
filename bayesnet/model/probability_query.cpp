/*
 * Names a variable's whole distribution under given states and converts between it and single
 * keys. A key becomes a query by dropping its target state; ExpandTargetStates goes the other way
 * and yields nothing without a target or while the target has no states.
 */
#include "bayesnet/model/probability_query.h"

#include <algorithm>
#include <utility>

#include "bayesnet/model/variable.h"
#include "util/lists.h"

CProbabilityQuery::CProbabilityQuery(CVariable* target, CStateList givens)
    : target_(target), givens_(std::move(givens).UpToNull()) {}

CProbabilityQuery::CProbabilityQuery(const CProbabilityKey& key)
    : CProbabilityQuery(key.GetTargetVariable(), key.GetGivens()) {}

CVariableList CProbabilityQuery::GetVariables() const {
  CVariableList variables;
  if (target_) variables.push_back(target_);
  for (const CState* state : givens_) variables.AddUnique(&state->GetOwner());
  return variables;
}

// States are compared by address. Equal sizes and finding each given in the other list prove the
// same set only while no state repeats within a list.
bool CProbabilityQuery::IsSameQuery(const CProbabilityQuery& other) const {
  const auto is_given_there = [&](const CState* state) { return Contains(other.givens_, state); };
  return target_ == other.target_ && givens_.size() == other.givens_.size() &&
         std::ranges::all_of(givens_, is_given_there);
}

std::vector<CProbabilityKey> CProbabilityQuery::ExpandTargetStates() const {
  if (!target_) return {};
  std::vector<CProbabilityKey> keys;
  for (const CState* state : target_->GetStates()) keys.emplace_back(state, givens_);
  return keys;
}

std::string CProbabilityQuery::ToString() const {
  return FormatProbabilityText(target_ ? target_->GetStatesText() : "", givens_.ToString());
}
