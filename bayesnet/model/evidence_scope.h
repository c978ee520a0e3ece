#pragma once

#include <utility>
#include <vector>

#include "bayesnet/model/model.h"

// Makes these states the model's only evidence for the length of a scope. Its end clears all
// evidence, so scopes on one model do not nest.
class CEvidenceScope {
 public:
  CEvidenceScope(CBayesNetModel& model, const CStateList& states) : model_(model) {
    model_.ReplaceEvidence(states);
  }
  CEvidenceScope(const CEvidenceScope&) = delete;
  CEvidenceScope& operator=(const CEvidenceScope&) = delete;
  ~CEvidenceScope() { model_.ClearEvidence(); }

 private:
  CBayesNetModel& model_;
};

// Sets the evidence of single variables, and gives them back what they had at the end of a scope.
class CEvidenceOverride {
 public:
  CEvidenceOverride() = default;
  // Only keeps the evidence of these, to give it back.
  explicit CEvidenceOverride(const CVariableList& kept) {
    for (CVariable* variable : kept) saved_.emplace_back(variable, variable->GetEvidenceState());
  }
  CEvidenceOverride(const CEvidenceOverride&) = delete;
  CEvidenceOverride& operator=(const CEvidenceOverride&) = delete;
  ~CEvidenceOverride() {
    for (; !saved_.empty(); saved_.pop_back()) {
      saved_.back().first->SetEvidenceState(saved_.back().second);
    }
  }

  void Set(CVariable& variable, const CState* state) {
    saved_.emplace_back(&variable, variable.GetEvidenceState());
    variable.SetEvidenceState(state);
  }

 private:
  std::vector<std::pair<CVariable*, const CState*>> saved_;
};
