#include "bayesnet/inference/engines/inference_engine.h"

#include <cmath>
#include <new>
#include <string_view>
#include <unordered_set>

namespace {

// Potentials would take two variables of one name for the same.
bool HaveDistinctNames(const CVariableList& variables) {
  std::unordered_set<std::string_view> names;
  for (const CVariable* variable : variables) names.insert(variable->GetName());
  return names.size() == variables.size();
}

// Below this, what the products lost to underflow on the way may count. Every factor is at most 1,
// so what is lost in one step stays below the smallest double.
constexpr double kLeastPlainEntry = 0x1p-960;

bool IsTooSmallForPlainProducts(const CPotential& result) {
  return result.GetEntryCount() > 0 && result.Largest() < kLeastPlainEntry;
}

// A variable that combines its parents may have only a table for each parent alone. Its whole table
// then follows from those by its function, unless that leaves some contributions without a value.
bool FillByFunction(const CBayesNetModel& model, const CVariableFamily& family,
                    CPotential& factor) {
  const CVariable* variable = family.GetVariable();
  if (!variable || !variable->CombinesParents() || family.GetParents() != variable->GetParents()) {
    return false;
  }
  const bool is_custom = variable->GetFunctionType() == FunctionType::kCustom;
  if (!is_custom && !variable->CombinesEveryTwoStates()) return false;
  return model.FillPotentialFrom(
      family, factor, [&](const CProbabilityKey& key) { return model.ComputeFactorization(key); });
}

}  // namespace

std::optional<CPotential> CInferenceEngine::Infer(const CVariableList& query) {
  try {
    if (!HaveDistinctNames(model_.GetConnectedVariables())) return std::nullopt;
    auto result = Compute(query);
    if (result && IsTooSmallForPlainProducts(*result)) result = ComputeInLogarithms(query);
    if (result && !query.empty() && result->Sum() == 0) return std::nullopt;
    return result;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<CPotential> CInferenceEngine::ComputeInLogarithms(const CVariableList& query) {
  in_logarithms_ = true;
  std::optional<CPotential> result;
  try {
    result = Compute(query);
  } catch (...) {
    in_logarithms_ = false;
    throw;
  }
  in_logarithms_ = false;
  if (result) {
    const double largest = result->Largest();
    result->TakeExponentials(query.empty() || !std::isfinite(largest) ? 0 : largest);
  }
  return result;
}

std::optional<CDoubleVector> CInferenceEngine::GetPosterior(CVariable* variable) {
  if (!variable) return std::nullopt;
  if (const CState* evidence = variable->GetEvidenceState()) {
    CDoubleVector certainty(variable->GetStateCount());
    certainty.Set(evidence->GetIndex(), 1);
    return certainty;
  }
  const auto result = Infer({variable});
  if (!result) return std::nullopt;
  CDoubleVector posterior = result->GetValues();
  posterior.NormalizeTo(1);
  return posterior;
}

std::optional<CPotential> CInferenceEngine::GetJoint(const CVariableList& variables) {
  CVariableList query = variables;
  std::erase_if(query, [](const CVariable* variable) { return variable->HasEvidence(); });
  auto joint = Infer(query);
  if (joint && joint->GetEntryCount() > 1) joint->Normalize(1);
  return joint;
}

std::optional<CPotential> CInferenceEngine::FamilyFactor(const CVariableFamily& family) const {
  CPotential factor;
  if (!model_.FillPotentialFromTables(family, factor) && !FillByFunction(model_, family, factor)) {
    return std::nullopt;
  }
  if (!factor.GetDuplicateVariables().empty()) return std::nullopt;
  if (in_logarithms_) factor.TakeLogarithms();
  return factor;
}
