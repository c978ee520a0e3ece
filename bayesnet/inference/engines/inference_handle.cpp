#include "bayesnet/inference/engines/inference_handle.h"

#include <new>

#include "bayesnet/inference/engines/gibbs_sampler.h"
#include "bayesnet/inference/engines/hetero_variable_elimination.h"
#include "bayesnet/inference/engines/variable_elimination.h"

namespace {

std::unique_ptr<CInferenceEngine> ChooseEngine(CBayesNetModel& model, InferenceMethod method) {
  // A custom function cannot be applied to two contributions at a time, so it needs whole tables.
  if (model.HasCustomFunctionVariable()) return std::make_unique<CVariableElimination>(model);
  if (model.HasFunctionalVariable()) return std::make_unique<CHeteroVariableElimination>(model);
  if (method == InferenceMethod::kGibbsSampling) return std::make_unique<CGibbsSampler>(model);
  return std::make_unique<CVariableElimination>(model);
}

}  // namespace

CInferenceHandle CreateInferenceEngine(CBayesNetModel& model, InferenceMethod method) {
  try {
    return CInferenceHandle(ChooseEngine(model, method));
  } catch (const std::bad_alloc&) {
    return CInferenceHandle(nullptr);
  }
}
