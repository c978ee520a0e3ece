#include "bayesnet/inference/engines/inference_engine.h"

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

}  // namespace

std::optional<CPotential> CInferenceEngine::Infer(const CVariableList& query) {
  try {
    if (!HaveDistinctNames(model_.GetConnectedVariables())) return std::nullopt;
    auto result = Compute(query);
    if (result && !query.empty() && result->Sum() == 0) return std::nullopt;
    return result;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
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
  if (!model_.FillPotentialFromTables(family, factor)) return std::nullopt;
  if (!factor.GetDuplicateVariables().empty()) return std::nullopt;
  return factor;
}
