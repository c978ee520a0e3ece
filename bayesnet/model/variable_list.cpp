/*
 * Gives a plain vector of variables the operations of a set, and counts or enumerates the joint
 * states of its members. Members are compared by pointer, not by name, and the pointers are not
 * owned.
 */
#include "bayesnet/model/variable_list.h"

#include <algorithm>

#include "bayesnet/model/configurations.h"
#include "bayesnet/model/variable.h"
#include "util/lists.h"
#include "util/text.h"

void CVariableList::AddUnique(CVariable* variable) {
  if (!Contains(*this, variable)) push_back(variable);
}

void CVariableList::AppendUnique(const CVariableList& other) {
  for (CVariable* variable : other) AddUnique(variable);
}

void CVariableList::RemoveAllOf(const CVariableList& other) {
  // Erasing from the list that the loop walks would invalidate its iterators, so this case is
  // settled first.
  if (&other == this) return clear();
  for (const CVariable* variable : other) {
    // [A, B, A] without [A] is [B, A].
    if (const auto found = std::ranges::find(*this, variable); found != end()) erase(found);
  }
}

bool CVariableList::IsSubsetOf(const CVariableList& other) const {
  return size() <= other.size() &&
         std::ranges::all_of(*this, [&](CVariable* member) { return Contains(other, member); });
}

bool CVariableList::HasSameMembers(const CVariableList& other) const {
  // Both checks together require equal lengths, but how often a member occurs is not compared: [A,
  // A, B] matches [A, B, B].
  return IsSubsetOf(other) && other.IsSubsetOf(*this);
}

std::vector<CStateList> CVariableList::GetStateLists(StateScope scope) const {
  std::vector<CStateList> lists;
  lists.reserve(size());
  for (const CVariable* variable : *this) lists.push_back(variable->GetStates(scope));
  return lists;
}

std::vector<CStateList> CVariableList::EnumerateConfigurations() const {
  return AllConfigurations(GetStateLists());
}

double CVariableList::ConfigurationCount() const {
  // Starting from 1 gives the empty list its one configuration. The product is a double, so large
  // networks cannot overflow an integer.
  double count = 1;
  for (const CVariable* variable : *this) count *= std::max(variable->GetStateCount(), 1);
  return count;
}

std::string CVariableList::ToString() const {
  return JoinAsText(*this, ",", [](const CVariable* variable) { return variable->GetName(); });
}
