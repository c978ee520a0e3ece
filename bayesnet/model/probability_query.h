#pragma once

#include <string>
#include <vector>

#include "bayesnet/model/probability_key.h"

// The name of a variable's whole distribution under given states. All of them are borrowed.
class CProbabilityQuery {
 public:
  CProbabilityQuery() = default;

  // A null ends the given states.
  explicit CProbabilityQuery(CVariable* target, CStateList givens = {});

  // The distribution that the key's probability is part of.
  explicit CProbabilityQuery(const CProbabilityKey& key);

  void Assign(const CProbabilityQuery& other) { *this = other; }
  void AssignFromKey(const CProbabilityKey& key) { *this = CProbabilityQuery(key); }

  CVariable* GetTarget() const { return target_; }
  const CStateList& GetGivens() const { return givens_; }

  // The target, then the variables of the givens, each once.
  CVariableList GetVariables() const;

  // The order of the givens does not matter.
  bool IsSameQuery(const CProbabilityQuery& other) const;

  // One key for each state of the target, by index.
  std::vector<CProbabilityKey> ExpandTargetStates() const;

  std::string ToString() const;  // "p(X=a,b|Y=c)"

 private:
  CVariable* target_ = nullptr;
  CStateList givens_;
};
