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

void CBayesNetModel::RestoreObservedVariables() {
  for (CVariable* variable : connected_) {
    if (variable->IsHardObserved()) variable->SetObserved(nullptr);
  }
}
