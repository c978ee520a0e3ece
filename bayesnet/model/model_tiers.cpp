#include <algorithm>
#include <utility>

#include "bayesnet/model/model.h"

namespace {

constexpr std::string_view kFixedMark = "!";

}  // namespace

void CBayesNetModel::SetTiers(const CTierList& tiers) {
  SetModified();
  tiers_.Copy(tiers);
}

bool CBayesNetModel::ParseTiers(CTierList& tiers, const CStringList& lines) const {
  tiers.clear();
  CVariableList fixed;
  for (const std::string& line : lines) {
    CVariableList tier;
    for (const std::string& item : SplitTokens(line, ",")) {
      const bool is_fixed = item.starts_with(kFixedMark);
      CVariable* variable = FindVariable(is_fixed ? item.substr(kFixedMark.size()) : item);
      if (!variable) return false;
      tier.push_back(variable);
      if (is_fixed) fixed.push_back(variable);
    }
    if (!tier.empty()) tiers.push_back(std::move(tier));
  }
  tiers.SetFixedVariables(std::move(fixed));
  return true;
}

CStringList CBayesNetModel::TiersToText(const CTierList& tiers) {
  const auto marked_name = [&](const CVariable* variable) {
    const bool is_fixed = Contains(tiers.GetFixedVariables(), variable);
    return std::string(is_fixed ? kFixedMark : "") + variable->GetName();
  };
  CStringList lines;
  for (const CVariableList& tier : tiers) {
    if (!tier.empty()) lines.push_back(JoinAsText(tier, ",", marked_name));
  }
  return lines;
}

void CBayesNetModel::BuildTiersByDepth(CTierList& tiers) const {
  const auto is_placed = [&](const CVariable* parent) { return tiers.ContainsVariable(parent); };
  tiers.clear();
  CVariableList remaining = GetAllVariables();
  while (true) {
    CVariableList tier;
    for (CVariable* variable : remaining) {
      if (std::ranges::all_of(variable->GetParents(), is_placed)) tier.push_back(variable);
    }
    if (tier.empty()) return;
    remaining.RemoveAllOf(tier);
    tiers.push_back(std::move(tier));
  }
}

CVariableList CBayesNetModel::GetTierOrderedVariables() const {
  CVariableList ordered = tiers_.GetAllVariables();
  std::erase_if(ordered, [&](const CVariable* variable) { return !IsConnected(variable); });
  ordered.AppendUnique(connected_);
  return ordered;
}
