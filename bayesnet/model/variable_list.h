#pragma once

#include <string>
#include <vector>

#include "bayesnet/model/state.h"

// Which states of a variable count when it has evidence. Without evidence, all do.
enum class StateScope { kAll, kEvidenceOnly };

// A set or sequence of borrowed variables.
class CVariableList : public std::vector<CVariable*> {
 public:
  using vector::vector;

  void Copy(const CVariableList& other) { *this = other; }
  void AddUnique(CVariable* variable);
  void AppendUnique(const CVariableList& other);

  // Removes one occurrence for each mention in the other list.
  void RemoveAllOf(const CVariableList& other);

  // These ignore the order, but not the length: [A, A] is no subset of [A].
  bool IsSubsetOf(const CVariableList& other) const;
  bool HasSameMembers(const CVariableList& other) const;
  bool Differs(const CVariableList& other) const { return !HasSameMembers(other); }

  // One list for each variable.
  std::vector<CStateList> GetStateLists(StateScope scope = StateScope::kAll) const;

  // The first variable varies slowest. An empty list has one configuration, the empty one.
  std::vector<CStateList> EnumerateConfigurations() const;

  // A variable without states counts as one with a single state. Inexact beyond 2^53.
  double ConfigurationCount() const;

  std::string ToString() const;  // "X,Y"
  std::string Describe() const { return ToString(); }
};
