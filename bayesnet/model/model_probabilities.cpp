#include <algorithm>

#include "bayesnet/model/model.h"

namespace {

// Stores P(a|b) = P(a) P(b|a) / P(b), when only it is missing and none of the others is 0.
bool ApplyBayesRule(CBayesNetModel& model, const CState* a, const CState* b,
                    CProbabilitySource source) {
  const CProbabilityKey wanted(a, {b});
  if (model.GetProbability(wanted)) return false;
  const double prior = model.GetProbability(CProbabilityKey(a)).value_or(0);
  const double likelihood = model.GetProbability(CProbabilityKey(b, {a})).value_or(0);
  const double evidence = model.GetProbability(CProbabilityKey(b)).value_or(0);
  if (prior == 0 || likelihood == 0 || evidence == 0) return false;
  model.SetProbability(prior * likelihood / evidence, wanted, source);
  return true;
}

bool CompleteArc(CBayesNetModel& model, const CVariable& parent, const CVariable& child) {
  bool has_stored = false;
  for (const CState* x : parent.GetStates()) {
    for (const CState* y : child.GetStates()) {
      has_stored |= ApplyBayesRule(model, x, y, kFromBayesRuleForParent) ||
                    ApplyBayesRule(model, y, x, kFromBayesRuleForChild);
    }
  }
  return has_stored;
}

}  // namespace

std::optional<double> CBayesNetModel::GetProbability(const CProbabilityKey& key) const {
  const CVariable* owner = key.GetTargetVariable();
  return owner ? owner->GetProbability(key) : std::nullopt;
}

std::optional<CProbabilityEntry> CBayesNetModel::GetProbabilityEntry(
    const CProbabilityKey& key) const {
  const CVariable* owner = key.GetTargetVariable();
  return owner ? owner->GetProbabilityEntry(key) : std::nullopt;
}

void CBayesNetModel::SetProbability(double value, const CProbabilityKey& key,
                                    CProbabilitySource source) {
  if (CVariable* owner = key.GetTargetVariable()) owner->SetProbabilityEntry(value, key, source);
}

void CBayesNetModel::RemoveProbability(const CProbabilityKey& key) {
  if (CVariable* owner = key.GetTargetVariable()) owner->RemoveProbabilityEntry(key);
}

void CBayesNetModel::SetProbabilitiesByKeys(const CDoubleVector& values,
                                            const std::vector<CProbabilityKey>& keys,
                                            CProbabilitySource source) {
  for (int i = 0; const CProbabilityKey& key : keys) SetProbability(values[i++], key, source);
}

void CBayesNetModel::SetConditionalProbabilities(const CDoubleVector& values,
                                                 const CProbabilityQuery& query,
                                                 CProbabilitySource source) {
  SetProbabilitiesByKeys(values, query.ExpandTargetStates(), source);
}

CStoredProbabilities CBayesNetModel::LookupProbabilities(
    const std::vector<CProbabilityKey>& keys) const {
  CStoredProbabilities stored{CDoubleVector(static_cast<int>(keys.size()))};
  for (int i = 0; const CProbabilityKey& key : keys) {
    const auto value = GetProbability(key);
    stored.values.Set(i++, value.value_or(kMissingProbability));
    stored.is_complete &= value.has_value();
  }
  return stored;
}

CStoredProbabilities CBayesNetModel::GetConditionalProbabilities(
    const CProbabilityQuery& query) const {
  return LookupProbabilities(query.ExpandTargetStates());
}

std::vector<CProbabilityEntry> CBayesNetModel::GetProbabilitiesByOrigin(Origin origin) const {
  std::vector<CProbabilityEntry> entries;
  for (const CVariable* holder : GetAllVariables()) {
    for (const CProbabilityEntry& entry : holder->GetProbabilityEntries()) {
      if (entry.GetOrigin() == origin) entries.push_back(entry);
    }
  }
  return entries;
}

bool CBayesNetModel::HasGivenProbabilityMentioning(const CVariable* variable) const {
  return std::ranges::any_of(GetAllVariables(), [&](const CVariable* holder) {
    return holder->HasGivenEntryMentioning(variable);
  });
}

void CBayesNetModel::RemoveProbabilitiesMentioning(const CVariableList& variables,
                                                   ExplicitEntries explicit_entries) {
  for (CVariable* holder : GetAllVariables()) {
    holder->RemoveProbabilityEntriesMentioning(variables, explicit_entries);
  }
}

void CBayesNetModel::RemoveProbabilitiesMentioningVariable(CVariable* variable,
                                                           ExplicitEntries explicit_entries) {
  RemoveProbabilitiesMentioning({variable}, explicit_entries);
}

void CBayesNetModel::RemoveProbabilitiesByOrigin(Origin origin) {
  for (CVariable* holder : GetAllVariables()) holder->RemoveProbabilityEntriesByOrigin(origin);
}

bool CBayesNetModel::CompleteByBayesRule() {
  bool has_stored = false;
  for (const CVariable* parent : connected_) {
    for (const CVariable* child : parent->GetChildren()) {
      has_stored |= CompleteArc(*this, *parent, *child);
    }
  }
  return has_stored;
}

bool CBayesNetModel::CompleteBySumRuleOnce() {
  bool has_stored = false;
  for (CVariable* variable : GetAllVariables()) has_stored |= variable->CompleteBySumRule();
  return has_stored;
}

void CBayesNetModel::CompleteBySumRule() {
  while (CompleteBySumRuleOnce()) {
  }
}
