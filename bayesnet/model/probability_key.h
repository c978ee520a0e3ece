#pragma once

#include <string>

#include "bayesnet/model/numeric/arrays.h"
#include "bayesnet/model/state.h"
#include "bayesnet/model/variable_list.h"

// The name of one conditional probability, P(target | givens). The states are borrowed.
class CProbabilityKey {
 public:
  CProbabilityKey() = default;

  // A null ends the given states.
  explicit CProbabilityKey(const CState* target, CStateList givens = {});

  void Assign(const CProbabilityKey& other) { *this = other; }

  // Both are null in a key without a target.
  const CState* GetTarget() const { return target_; }
  CVariable* GetTargetVariable() const { return target_ ? &target_->GetOwner() : nullptr; }

  const CStateList& GetGivens() const { return givens_; }

  // The bytes that a stored probability is found by. The order of the givens does not matter.
  const std::string& GetKeyText() const { return key_text_; }

  // The target's variable, then those of the givens, each once.
  CVariableList GetVariables() const;
  bool Mentions(const CVariable& variable) const;

  // The target, then the givens, as a configuration of a table in which a variable with evidence
  // has a single state.
  CIntArray GetPotentialIndex() const;

  std::string ToString() const;  // "p(X=a|Y=b,Z=c)"
  std::string GetText() const { return ToString(); }

 private:
  void BuildKey();

  const CState* target_ = nullptr;
  CStateList givens_;
  std::string key_text_;
};

// The name of one joint probability, P(X=a, Y=b). The states are borrowed.
class CStateConfiguration {
 public:
  CStateConfiguration() = default;

  // A null ends the states.
  explicit CStateConfiguration(CStateList states);

  void Assign(const CStateConfiguration& other) { *this = other; }

  // The key's target, then its givens.
  void AssignFromKey(const CProbabilityKey& key);

  const CStateList& GetStates() const { return states_; }

  // Equal for the same states in any order.
  const std::string& GetKeyText() const { return key_text_; }

  std::string ToString() const;  // "p(X=a,Y=b)"

 private:
  void BuildKey();

  CStateList states_;
  std::string key_text_;
};

// "p(target|givens)", or "p(target)" when the givens are empty.
std::string FormatProbabilityText(const std::string& target, const std::string& givens);
