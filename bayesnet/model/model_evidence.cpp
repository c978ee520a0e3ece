#include <algorithm>
#include <iterator>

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

// A hard-observed variable may be unconnected, with its parents aside and no children. Ending an
// observation moves the variable between the lists, so they are walked in copies.
void CBayesNetModel::RestoreObservedVariables() {
  for (const CVariableList* list : {&unconnected_, &connected_}) {
    for (CVariable* variable : CVariableList(*list)) {
      if (variable->IsHardObserved()) variable->SetObserved(nullptr);
    }
  }
}

CVariableList CBayesNetModel::GetHardObservedVariables() const {
  CVariableList observed;
  for (const CVariableList* list : {&connected_, &unconnected_}) {
    std::ranges::copy_if(*list, std::back_inserter(observed), &CVariable::IsHardObserved);
  }
  return observed;
}
