/*
 * Builds the byte strings by which conditional and joint probabilities are found, with their
 * printed form and table positions. Each state adds its variable's index and its own, read once at
 * construction. A conditional key puts the target first and sorts the givens behind it; a
 * configuration sorts its states together.
 */
#include "bayesnet/model/probability_key.h"

#include <algorithm>
#include <utility>

#include "bayesnet/model/variable.h"
#include "util/number_text.h"

namespace {

int VariableIndex(const CState* state) { return state->GetOwner().GetIndex(); }

void AppendState(const CState* state, std::string& key) {
  key += EncodeIntKey(VariableIndex(state));
  key += EncodeIntKey(state->GetIndex());
}

void AppendInVariableOrder(CStateList states, std::string& key) {
  // The list is a copy, so the stored states keep the caller's order for printing. Two states of
  // one variable stay in the order given.
  std::stable_sort(states.begin(), states.end(), [](const CState* a, const CState* b) {
    return VariableIndex(a) < VariableIndex(b);
  });
  for (const CState* state : states) AppendState(state, key);
}

CStateList TargetAndGivens(const CProbabilityKey& key) {
  CStateList states = key.GetGivens();
  if (key.GetTarget()) states.insert(states.begin(), key.GetTarget());
  return states;
}

}  // namespace

CProbabilityKey::CProbabilityKey(const CState* target, CStateList givens)
    : target_(target), givens_(std::move(givens).UpToNull()) {
  BuildKey();
}

void CProbabilityKey::BuildKey() {
  if (target_) AppendState(target_, key_text_);
  AppendInVariableOrder(givens_, key_text_);
}

CVariableList CProbabilityKey::GetVariables() const {
  CVariableList variables;
  for (const CState* state : TargetAndGivens(*this)) variables.AddUnique(&state->GetOwner());
  return variables;
}

bool CProbabilityKey::Mentions(const CVariable& variable) const {
  // Without a target the first comparison is null against an address, so the givens alone decide.
  return GetTargetVariable() == &variable || givens_.FindStateOf(variable);
}

CIntArray CProbabilityKey::GetPotentialIndex() const {
  CIntArray indices;
  for (const CState* state : TargetAndGivens(*this)) {
    // Evidence shrinks a variable to one table position, 0: target state 2 with a given state 1
    // whose variable has evidence yields {2, 0}.
    indices.push_back(state->GetOwner().HasEvidence() ? 0 : state->GetIndex());
  }
  return indices;
}

std::string CProbabilityKey::ToString() const {
  return FormatProbabilityText(target_ ? target_->GetText() : "", givens_.ToString());
}

CStateConfiguration::CStateConfiguration(CStateList states)
    : states_(std::move(states).UpToNull()) {
  BuildKey();
}

void CStateConfiguration::BuildKey() { AppendInVariableOrder(states_, key_text_); }

// The target loses its special place: p(X=a|Y=b) and p(Y=b|X=a) give the same key text here.
void CStateConfiguration::AssignFromKey(const CProbabilityKey& key) {
  *this = CStateConfiguration(TargetAndGivens(key));
}

std::string CStateConfiguration::ToString() const {
  return FormatProbabilityText(states_.ToString(), "");
}

std::string FormatProbabilityText(const std::string& target, const std::string& givens) {
  return "p(" + target + (givens.empty() ? "" : "|") + givens + ')';
}
