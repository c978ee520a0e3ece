#include "bayesnet/inference/engines/hetero_variable_elimination.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "bayesnet/model/evidence_scope.h"
#include "util/logger.h"

namespace {

constexpr int kTraceLevel = 3;

bool IsTracing() { return GetLogger().Wants(kTraceLevel); }

void Trace(std::string_view title, const CPotentialList& factors) {
  GetLogger().Write(kTraceLevel, title);
  factors.PrintAll(kTraceLevel);
}

// The list's order, except that a variable which comes after one of its children waits till the
// end.
CVariableList VisitingOrder(const CVariableList& variables) {
  CVariableList order;
  CVariableList waiting;
  std::unordered_set<const CVariable*> placed;
  const auto is_placed = [&](const CVariable* variable) { return placed.contains(variable); };
  for (CVariable* variable : variables) {
    if (std::ranges::any_of(variable->GetChildren(), is_placed)) {
      waiting.push_back(variable);
    } else {
      order.push_back(variable);
      placed.insert(variable);
    }
  }
  order.insert(order.end(), waiting.begin(), waiting.end());
  return order;
}

}  // namespace

CHeteroVariableElimination::CHeteroVariableElimination(CBayesNetModel& model)
    : CInferenceEngine(model), deputies_(model) {
  for (CVariable* variable : model.GetConnectedVariables()) {
    // Factors are combined only on a variable that the model finds by its name.
    const bool is_findable = model.FindVariable(variable->GetName()) == variable;
    if (variable->CombinesParents() && is_findable) deputies_.Add(*variable);
  }
}

std::string CHeteroVariableElimination::DeputyName(const CVariable& variable) const {
  const CVariable* deputy = deputies_.Find(variable);
  return deputy ? deputy->GetName() : CDeputies::PreferredName(variable);
}

std::optional<CPotential> CHeteroVariableElimination::Compute(const CVariableList& query) {
  auto factors = BuildFactors(query);
  if (!factors) return std::nullopt;
  CPotential result = EliminateAll(std::move(*factors));
  for (const auto& [variable, deputy] : deputies_) {
    result.RenameVariable(deputy->GetName(), variable->GetName());
  }
  return result;
}

std::optional<CHeteroVariableElimination::Factors> CHeteroVariableElimination::BuildFactors(
    const CVariableList& query) const {
  Factors factors;
  for (CVariable* variable : VisitingOrder(Model().GetConnectedVariables())) {
    CVariable* outcome = variable;
    if (variable->CombinesParents()) {
      if (!AddFunctionalFactors(*variable, factors)) return std::nullopt;
      factors.order.push_back(variable);
      outcome = deputies_.Find(*variable);
    } else if (!AddOrdinaryFactor(*variable, factors)) {
      return std::nullopt;
    }
    if (!variable->HasEvidence() && !Contains(query, variable)) factors.order.push_back(outcome);
  }
  if (IsTracing()) GetLogger().Write(kTraceLevel, "VE1 ELIM SEQ: " + factors.order.Describe());
  return factors;
}

bool CHeteroVariableElimination::AddOrdinaryFactor(CVariable& variable, Factors& factors) const {
  auto factor = FactorOverDeputies(variable.GetFamily());
  if (factor) factors.homogeneous.push_back(std::move(*factor));
  return factor.has_value();
}

bool CHeteroVariableElimination::AddFunctionalFactors(CVariable& variable, Factors& factors) const {
  // Otherwise every configuration would come out impossible.
  if (!variable.CombinesEveryTwoStates()) return false;
  auto identity = MakeIdentityFactor(variable);
  if (!identity) return false;
  factors.homogeneous.push_back(std::move(*identity));

  // Whatever the outcome is known to be, a parent may have contributed any state.
  CEvidenceOverride evidence;
  evidence.Set(variable, nullptr);
  for (CVariable* parent : variable.GetParents()) {
    auto factor = FactorOverDeputies(CVariableFamily(&variable, {parent}));
    if (!factor) return false;
    factors.heterogeneous.push_back(std::move(*factor));
  }
  return true;
}

std::optional<CPotential> CHeteroVariableElimination::FactorOverDeputies(
    const CVariableFamily& family) const {
  auto factor = FamilyFactor(family);
  if (!factor) return std::nullopt;
  for (const CVariable* parent : family.GetParents()) {
    if (parent->CombinesParents()) factor->RenameVariable(parent->GetName(), DeputyName(*parent));
  }
  return factor;
}

std::optional<CPotential> CHeteroVariableElimination::MakeIdentityFactor(
    const CVariable& variable) const {
  const CVariable* deputy = deputies_.Find(variable);
  if (!deputy) return std::nullopt;
  const CStateList outcomes = variable.GetStates(StateScope::kEvidenceOnly);
  CPotential identity({{deputy->GetName(), variable.GetName()},
                       {static_cast<int>(outcomes.size()), variable.GetStateCount()}},
                      Model().StateLabeler());
  for (int i = 0; const CState* outcome : outcomes) {
    identity.SetValue({i++, outcome->GetIndex()}, 1);
  }
  if (InLogarithms()) identity.TakeLogarithms();
  return identity;
}

void CHeteroVariableElimination::EliminateVariable(const CVariable& variable,
                                                   Factors& factors) const {
  const std::string& name = variable.GetName();
  CPotential product = factors.heterogeneous.TakeMentioning(name).CombineAll(Model());
  CPotentialList& destination = product.IsEmpty() ? factors.homogeneous : factors.heterogeneous;
  product.Multiply(factors.homogeneous.TakeMentioning(name).ProductOfAll());
  if (product.IsEmpty()) return;
  product.SumOut(name);
  destination.push_back(std::move(product));
}

CPotential CHeteroVariableElimination::EliminateAll(Factors factors) const {
  // The traces label states by the evidence, which the deputies now carry.
  CEvidenceOverride evidence;
  for (const auto& [variable, deputy] : deputies_) {
    if (!variable->HasEvidence()) continue;
    evidence.Set(*deputy, deputy->FindStateByIndex(variable->GetEvidenceState()->GetIndex()));
    evidence.Set(*variable, nullptr);
  }

  GetLogger().Write(kTraceLevel, "VE1 Before ELIMINATE");
  Trace("VE1 Homo Factors:", factors.homogeneous);
  Trace("VE1: Hetero Factors:", factors.heterogeneous);
  for (const CVariable* variable : factors.order) {
    EliminateVariable(*variable, factors);
    GetLogger().Printf(kTraceLevel, "VE1 After ELIMINATE: %s", variable->GetName().c_str());
    Trace("VE1 Homo Factors", factors.homogeneous);
    Trace("VE1 Hetero Factors", factors.heterogeneous);
  }

  CPotential result = factors.heterogeneous.CombineAll(Model());
  result.Print(kTraceLevel, "VE1 Final After COMBINE:");
  for (const CPotential& factor : factors.homogeneous) result.Multiply(factor);
  result.Print(kTraceLevel, "VE1 Final After MULTIPLY:");
  return result;
}
