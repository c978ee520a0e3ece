/*
 * Enumerates the rows and keys of the probability tables for one variable and its chosen parents.
 * Queries carry the givens of a row, and KeysFromQueries crosses them with the variable's states
 * to get the cells. The scope is passed along the whole path, so that evidence narrows parents and
 * variable alike. The variable may be null, in which case no keys result.
 */
#include "bayesnet/model/variable_family.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "bayesnet/model/configurations.h"
#include "bayesnet/model/variable.h"
#include "util/text.h"

CTableShape CTableShape::Of(const CVariableList& variables, StateScope scope) {
  CTableShape shape;
  for (const CVariable* variable : variables) {
    // With evidence on Y, an X of 3 states and a Y of 2 get the cardinalities 3 and 1.
    const bool is_fixed = scope == StateScope::kEvidenceOnly && variable->HasEvidence();
    shape.names.push_back(variable->GetName());
    shape.cardinalities.push_back(is_fixed ? 1 : variable->GetStateCount());
  }
  return shape;
}

CVariableFamily::CVariableFamily(CVariable* variable, CVariableList parents)
    : variable_(variable), parents_(std::move(parents)) {
  // [A, null, B] becomes [A]. Without a null, find returns the end and nothing is erased. The
  // other methods rely on this when they use parents without a null check.
  parents_.erase(std::find(parents_.begin(), parents_.end(), nullptr), parents_.end());
}

CVariableList CVariableFamily::GetVariables() const {
  CVariableList variables;
  if (variable_) variables.push_back(variable_);
  variables.AppendUnique(parents_);
  return variables;
}

bool CVariableFamily::IsVariableObserved() const { return variable_ && variable_->HasEvidence(); }

bool CVariableFamily::AreParentsObserved() const {
  // Also true without parents.
  return std::ranges::all_of(parents_, &CVariable::HasEvidence);
}

CTableShape CVariableFamily::GetNamesAndCardinalities() const {
  // Unlike GetVariables, this keeps a repeated parent, so the shape has one dimension for each
  // place in the parent list.
  CVariableList members = parents_;
  if (variable_) members.insert(members.begin(), variable_);
  return CTableShape::Of(members, StateScope::kEvidenceOnly);
}

std::vector<CProbabilityQuery> CVariableFamily::EnumerateParentConfigurations(
    StateScope scope) const {
  if (!variable_) return {};
  std::vector<CProbabilityQuery> queries;
  ForEachConfiguration(parents_.GetStateLists(scope),
                       [&](const CStateList& givens) { queries.emplace_back(variable_, givens); });
  return queries;
}

std::vector<CProbabilityKey> CVariableFamily::EnumerateKeys(StateScope scope) const {
  return KeysFromQueries(EnumerateParentConfigurations(scope), scope);
}

std::vector<CProbabilityQuery> CVariableFamily::EnumerateSingleParentStates(
    StateScope scope) const {
  std::vector<CProbabilityQuery> queries;
  for (const CVariable* parent : parents_) {
    // Parents with 2 and 3 states give 2 + 3 = 5 rows here, where the full configurations would
    // give 2 * 3 = 6.
    for (const CState* state : parent->GetStates(scope)) {
      queries.emplace_back(variable_, CStateList{state});
    }
  }
  return queries;
}

std::vector<CProbabilityKey> CVariableFamily::EnumerateSingleParentKeys(StateScope scope) const {
  return KeysFromQueries(EnumerateSingleParentStates(scope), scope);
}

std::vector<CProbabilityKey> CVariableFamily::KeysFromQueries(
    const std::vector<CProbabilityQuery>& queries, StateScope scope) const {
  if (!variable_) return {};
  const CStateList states = variable_->GetStates(scope);
  std::vector<CProbabilityKey> keys;
  keys.reserve(queries.size() * states.size());
  for (const CProbabilityQuery& query : queries) {
    // Only the givens are taken from the query; the target is this family's variable. Six rows and
    // 2 states give 12 keys, with the states varying fastest.
    for (const CState* state : states) keys.emplace_back(state, query.GetGivens());
  }
  return keys;
}

std::string CVariableFamily::ToString() const {
  return FormatProbabilityText(variable_ ? variable_->GetEvidenceText() : "",
                               JoinAsText(parents_, ",", std::mem_fn(&CVariable::GetEvidenceText)));
}
