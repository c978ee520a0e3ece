#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "bayesnet/inference/engines/inference_engine.h"

// Approximate inference: it redraws every unobserved variable again and again, and counts the
// query's configurations. The result holds the query variables alone, in their order, and sums to
// 1; for an empty query it is empty.
//
// During an inference, each variable's current sample is its evidence. The model's tables must not
// change while the sampler lives.
class CGibbsSampler : public CInferenceEngine {
 public:
  explicit CGibbsSampler(CBayesNetModel& model) : CInferenceEngine(model) {}

  // The variable's distribution given the evidence on its Markov blanket, all of which needs some.
  std::optional<CDoubleVector> BlanketConditional(const CVariable* variable);

 private:
  std::optional<CPotential> Compute(const CVariableList& query) override;

  CVariableList SampledVariables(const CVariableList& query) const;
  bool Redraw(CVariable& variable, CRandomGenerator& random);
  // Products of probabilities, or sums of their logarithms where the products would underflow.
  enum class Scale { kPlain, kLogarithms };
  std::optional<std::vector<double>> BlanketWeights(const CVariable& variable,
                                                    const CStateList& blanket, Scale scale);
  std::optional<double> BlanketWeight(const CState& state, const CStateList& blanket, Scale scale);

  // By key text.
  std::unordered_map<std::string, double> blanket_weights_;
  std::unordered_map<std::string, double> blanket_log_weights_;
};
