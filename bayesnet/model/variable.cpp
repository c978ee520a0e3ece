/*
 * Manages a variable's name, states and evidence, and tells the model that lists it what changed.
 * Evidence and stored keys point to the states, so these keep their addresses while more are
 * added, and deletion clears such uses first. Outside a model the notices are skipped.
 */
#include "bayesnet/model/variable.h"

#include <utility>

#include "bayesnet/model/model.h"
#include "util/text.h"

CVariable::CVariable(std::string_view name, int index, CUserValues user_values)
    : name_(name), index_(index), user_values_(user_values) {}

CState& CVariable::AddState(std::string_view name, CState::Interval interval) {
  is_modified_ = true;
  NoteStatesChange();
  if (const CState* known = FindState(name)) {
    // FindState returns a const pointer, so the index is used to reach the same state in the owned
    // list. Its index and address stay, and existing keys still fit.
    CState& state = *states_[known->GetIndex()];
    state.SetInterval(std::move(interval));
    return state;
  }
  return *states_.emplace_back(
      std::make_unique<CState>(*this, name, GetStateCount(), std::move(interval)));
}

void CVariable::DeleteAllStates() {
  // Must come first: it drops the evidence, which points to a state about to go, and gives back
  // parents set aside, so that GetParents below includes them as holders.
  SetObserved(nullptr);
  // In a model any variable may hold a probability given these states, such as a computed one.
  CVariableList holders{this};
  if (model_) {
    holders.AppendUnique(model_->GetConnectedVariables());
    holders.AppendUnique(model_->GetUnconnectedVariables());
  } else {
    holders.AppendUnique(GetParents());
    holders.AppendUnique(GetChildren());
  }
  // Entries go before the states are destroyed, since their keys point to them.
  for (CVariable* holder : holders) {
    holder->RemoveProbabilityEntriesMentioning({this}, ExplicitEntries::kRemove);
  }
  NoteStatesChange();
  states_.clear();
}

void CVariable::NoteStatesChange() {
  if (model_ && model_->IsConnected(this)) model_->NoteGraphChange();
}

void CVariable::NoteTablesChange() {
  if (model_) model_->NoteTablesChange();
}

// A custom function is found by the name.
void CVariable::SetName(std::string_view name) {
  if (name_ != name) NoteTablesChange();
  Change(name_, name);
}

void CVariable::SetFunctionType(FunctionType type) {
  if (function_type_ != type) NoteTablesChange();
  Change(function_type_, type);
}

CStateList CVariable::GetStates(StateScope scope) const {
  // The evidence state then stands alone at position 0, where GetPotentialIndex expects it.
  // Without evidence the full list follows.
  if (scope == StateScope::kEvidenceOnly && evidence_) return {evidence_};
  CStateList states;
  states.reserve(states_.size());
  for (const auto& state : states_) states.push_back(state.get());
  return states;
}

CStringArrayEx CVariable::GetStateNames() const {
  CStringArrayEx names;
  for (const auto& state : states_) names.push_back(state->GetName());
  return names;
}

std::string CVariable::GetStatesText() const {
  return name_ + '=' + JoinWithChar(GetStateNames(), ',');
}

const CState* CVariable::FindState(std::string_view name) const {
  for (const auto& state : states_) {
    if (state->GetName() == name) return state.get();
  }
  return nullptr;
}

const CState* CVariable::FindStateByIndex(int index) const {
  return index >= 0 && index < GetStateCount() ? states_[index].get() : nullptr;
}

const CState* CVariable::FindStateByValue(double x) const {
  for (const auto& state : states_) {
    if (state->IntervalContains(x)) return state.get();
  }
  return nullptr;
}

CStringArrayEx CVariable::GetEvidenceStateNames() const {
  CStringArrayEx names;
  if (evidence_) names.push_back(evidence_->GetName());
  return names;
}

std::string CVariable::GetEvidenceText() const {
  return evidence_ ? name_ + '=' + evidence_->GetName() : name_;
}

void CVariable::SetEvidenceState(const CState* state) {
  if (!IsHardObserved()) evidence_ = state;
}

void CVariable::SetObserved(const CState* state) {
  // Appending lets the observed state change without losing parents saved earlier. With parents P
  // and Q, the first call saves both, a second finds none to add, and null swaps both back and
  // leaves the saved list empty.
  saved_parents_.insert(saved_parents_.end(), parents_.begin(), parents_.end());
  parents_.clear();
  if (!state) parents_.swap(saved_parents_);
  is_hard_observed_ = state != nullptr;
  // Written directly, because SetEvidenceState refuses changes while the flag is set.
  evidence_ = state;
  if (!model_) return;
  // The model is told only now, when parents, flag and evidence agree.
  model_->NoteObservationChange();
  // The parents that come back may connect the variable again.
  if (!state) model_->UpdateConnectionAfterObservation(this);
}
