#include "bayesnet/model/configurations.h"
#include "bayesnet/model/model.h"

namespace {

const CState* FindStateByOwnerName(const CProbabilityKey& key, const std::string& name) {
  if (key.GetTargetVariable()->GetName() == name) return key.GetTarget();
  for (const CState* state : key.GetGivens()) {
    if (state->GetOwner().GetName() == name) return state;
  }
  return nullptr;
}

// Each entry of the family's table from `value_of`, with a variable that has evidence in that state
// alone.
template <typename ValueOf>
bool FillFamilyPotential(const CBayesNetModel& model, const CVariableFamily& family,
                         CPotential& potential, const ValueOf& value_of) {
  potential.Init(family.GetNamesAndCardinalities(), model.StateLabeler());
  if (!family.GetVariable()) return true;

  bool is_complete = true;
  const CStateList targets = family.GetVariable()->GetStates(StateScope::kEvidenceOnly);
  const auto fill_row = [&](const CStateList& givens) {
    for (const CState* target : targets) {
      const CProbabilityKey key(target, givens);
      const std::optional<double> value = value_of(key);
      potential.SetValue(key.GetPotentialIndex(), value.value_or(0));
      is_complete &= value.has_value();
    }
  };
  ForEachConfiguration(family.GetParents().GetStateLists(StateScope::kEvidenceOnly), fill_row);
  return is_complete;
}

}  // namespace

bool CBayesNetModel::FillPotentialFromTables(const CVariableFamily& family,
                                             CPotential& potential) const {
  return FillFamilyPotential(*this, family, potential,
                             [this](const CProbabilityKey& key) { return GetProbability(key); });
}

bool CBayesNetModel::FillPotentialFrom(const CVariableFamily& family, CPotential& potential,
                                       const ValueOf& value_of) const {
  return FillFamilyPotential(*this, family, potential, value_of);
}

void CBayesNetModel::SetProbabilitiesFromPotential(const CPotential& potential,
                                                   const CVariableFamily& family,
                                                   CProbabilitySource source) {
  for (const CProbabilityKey& key : family.EnumerateKeys()) {
    CIntArray configuration;
    for (const std::string& name : potential.GetVariableNames()) {
      const CState* state = FindStateByOwnerName(key, name);
      if (!state) return;
      configuration.push_back(state->GetIndex());
    }
    SetProbability(potential.GetValue(configuration), key, source);
  }
}

std::string CBayesNetModel::StateLabel(std::string_view variable_name, int state) const {
  const CVariable* variable = FindVariable(variable_name);
  if (!variable) return {};
  const CState* labelled =
      variable->HasEvidence() ? variable->GetEvidenceState() : variable->FindStateByIndex(state);
  return labelled ? labelled->GetName() : "";
}

CPotential::LabelCallback CBayesNetModel::StateLabeler() const {
  return [this](std::string_view variable_name, int state) {
    return StateLabel(variable_name, state);
  };
}
