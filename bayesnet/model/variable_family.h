#pragma once

#include <string>
#include <vector>

#include "bayesnet/model/numeric/arrays.h"
#include "bayesnet/model/probability_query.h"

// The variables of a table, and how many states each has there.
struct CTableShape {
  CStringArrayEx names;
  CIntArray cardinalities;

  static CTableShape Of(const CVariableList& variables, StateScope scope = StateScope::kAll);
};

// A variable with parents, which need not be those that it has in the model. All are borrowed.
class CVariableFamily {
 public:
  CVariableFamily() = default;

  // A null ends the parents.
  explicit CVariableFamily(CVariable* variable, CVariableList parents = {});

  void Assign(const CVariableFamily& other) { *this = other; }

  CVariable* GetVariable() const { return variable_; }
  const CVariableList& GetParents() const { return parents_; }

  // The variable, then the parents, each once.
  CVariableList GetVariables() const;

  bool IsVariableObserved() const;
  bool AreParentsObserved() const;

  // The variable, then the parents. One with evidence has a single state.
  CTableShape GetNamesAndCardinalities() const;

  // The rows of an ordinary table: one for each configuration of the parents, the first parent
  // varying slowest. Without parents there is one row.
  std::vector<CProbabilityQuery> EnumerateParentConfigurations(
      StateScope scope = StateScope::kAll) const;
  std::vector<CProbabilityKey> EnumerateKeys(StateScope scope = StateScope::kAll) const;

  // The rows of a functional variable's tables: one for each state of each parent.
  std::vector<CProbabilityQuery> EnumerateSingleParentStates(
      StateScope scope = StateScope::kAll) const;
  std::vector<CProbabilityKey> EnumerateSingleParentKeys(StateScope scope = StateScope::kAll) const;

  // Row by row, one key for each state of this family's variable.
  std::vector<CProbabilityKey> KeysFromQueries(const std::vector<CProbabilityQuery>& queries,
                                               StateScope scope = StateScope::kAll) const;

  std::string ToString() const;  // "p(X|Y=y,Z)", when Y has the evidence y.

 private:
  CVariable* variable_ = nullptr;
  CVariableList parents_;
};
