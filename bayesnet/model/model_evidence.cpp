#include "bayesnet/model/model.h"

void CBayesNetModel::SetEvidence(const CStateList& states) {
  for (CVariable* variable : connected_) {
    if (const CState* state = states.FindStateOf(*variable)) variable->SetEvidenceState(state);
  }
}

void CBayesNetModel::ClearEvidence() {
  for (CVariable* variable : connected_) variable->SetEvidenceState(nullptr);
}

void CBayesNetModel::ReplaceEvidence(const CStateList& states) {
  ClearEvidence();
  SetEvidence(states);
}

// A hard-observed variable may be unconnected, with its parents aside and no children.
void CBayesNetModel::RestoreObservedVariables() {
  for (CVariable* variable : CVariableList(unconnected_)) {
    if (!variable->IsHardObserved()) continue;
    variable->SetObserved(nullptr);
    UpdateConnection(variable);
  }
  for (CVariable* variable : connected_) {
    if (variable->IsHardObserved()) variable->SetObserved(nullptr);
  }
}
