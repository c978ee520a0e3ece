#pragma once

#include <optional>

#include "bayesnet/model/model.h"

// Answers queries from the tables of a model's connected variables and the evidence on them.
//
// There is no answer when a table lacks an entry, a product is too large, two of the variables
// have the same name, or a query that is not empty meets impossible evidence. Evidence however
// unlikely is not impossible: a result too small for plain products is computed again in
// logarithms.
class CInferenceEngine {
 public:
  CInferenceEngine(const CInferenceEngine&) = delete;
  CInferenceEngine& operator=(const CInferenceEngine&) = delete;
  virtual ~CInferenceEngine() = default;

  // Proportional to the probability of each configuration of the query together with the
  // evidence. The result orders its variables as it likes, and may hold observed ones with a
  // single state. Where those probabilities underflow, the largest entry is 1; for an empty query
  // the one entry is the nearest double to the probability of the evidence.
  std::optional<CPotential> Infer(const CVariableList& query);

  // An observed variable is certain, and needs no inference.
  std::optional<CDoubleVector> GetPosterior(CVariable* variable);

  // Over the unobserved ones among the variables, with sum 1. But a single entry is not scaled:
  // for no variables it is the probability of the evidence.
  std::optional<CPotential> GetJoint(const CVariableList& variables);

 protected:
  explicit CInferenceEngine(CBayesNetModel& model) : model_(model) {}

  CBayesNetModel& Model() const { return model_; }

  // Nothing when an entry is missing or a parent is listed twice. A variable that combines its
  // parents and lacks an entry of its whole table has that table from its tables for single
  // parents, by its function. In logarithms while the engine computes in them.
  std::optional<CPotential> FamilyFactor(const CVariableFamily& family) const;
  bool InLogarithms() const { return in_logarithms_; }

 private:
  // May throw std::bad_alloc.
  virtual std::optional<CPotential> Compute(const CVariableList& query) = 0;

  std::optional<CPotential> ComputeInLogarithms(const CVariableList& query);

  CBayesNetModel& model_;
  bool in_logarithms_ = false;
};
