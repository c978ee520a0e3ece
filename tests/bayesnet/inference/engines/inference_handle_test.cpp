/*
 * Checks which engine is picked for a model and a method, and that a handle is certain of an
 * observed variable but has no answer for a null variable or a null engine.
 */
#include "bayesnet/inference/engines/inference_handle.h"

#include "bayesnet/inference/engines/gibbs_sampler.h"
#include "bayesnet/inference/engines/hetero_variable_elimination.h"
#include "bayesnet/inference/engines/variable_elimination.h"
#include "tests/bayesnet/network.h"
#include "tests/support/test.h"

namespace {

template <typename Engine>
bool Holds(const CInferenceHandle& handle) {
  // A dynamic_cast of a null pointer yields null, so a handle without an engine holds no type at
  // all.
  return dynamic_cast<const Engine*>(handle.GetEngine()) != nullptr;
}

}  // namespace

TEST_CASE("Functional variables decide the engine before the method does") {
  constexpr InferenceMethod kSampling = InferenceMethod::kGibbsSampling;
  CNetwork net("A>B>C Lone");
  net["Lone"].SetFunctionType(FunctionType::kMax);
  // Lone is functional but has no arcs, so it does not count.
  CHECK(Holds<CVariableElimination>(CreateInferenceEngine(net)));
  CHECK(Holds<CGibbsSampler>(CreateInferenceEngine(net, kSampling)));
  net["B"].SetFunctionType(FunctionType::kMax);
  CHECK(Holds<CHeteroVariableElimination>(CreateInferenceEngine(net, kSampling)));
  // B is still kMax here, so one connected kCustom variable outweighs it.
  net["C"].SetFunctionType(FunctionType::kCustom);
  CHECK(Holds<CVariableElimination>(CreateInferenceEngine(net, kSampling)));
}

TEST_CASE("An observed variable is certain without any table") {
  CNetwork net;
  net.Add("A", 3);
  net.Connect("A>B");
  net.SetEvidence(net.States("A=1"));
  CHECK(IsNear(CreateInferenceEngine(net).GetPosterior(&net["A"]), {0, 1, 0}));
  CHECK_FALSE(CreateInferenceEngine(net).GetPosterior(nullptr));
  CHECK_FALSE(CInferenceHandle(nullptr).GetPosterior(&net["A"]));
}
