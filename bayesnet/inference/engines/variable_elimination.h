#pragma once

#include <optional>
#include <vector>

#include "bayesnet/inference/engines/inference_engine.h"

// Exact inference over one factor for each family. The result is not scaled: its entries are the
// probabilities of the query's configurations together with the evidence. Without a query and
// without evidence there is no answer.
class CVariableElimination : public CInferenceEngine {
 public:
  explicit CVariableElimination(CBayesNetModel& model) : CInferenceEngine(model) {}

  // The families, each after those of its children. Empty when the arcs form a cycle.
  std::vector<CVariableFamily> BuildEliminationOrder() const;

 private:
  std::optional<CPotential> Compute(const CVariableList& query) override;
};
