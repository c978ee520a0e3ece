#pragma once

#include "bayesnet/model/model.h"

// Makes these states the model's only hard observations for the length of a scope.
class CObservationScope {
 public:
  CObservationScope(CBayesNetModel& model, const CStateList& states) : model_(model) {
    model_.ReplaceObservations(states);
  }
  CObservationScope(const CObservationScope&) = delete;
  CObservationScope& operator=(const CObservationScope&) = delete;
  ~CObservationScope() { model_.RestoreObservedVariables(); }

 private:
  CBayesNetModel& model_;
};
