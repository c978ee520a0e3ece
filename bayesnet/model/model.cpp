/*
 * Keeps the variables of a network and finds them by name or by whether they have arcs. variables_
 * owns them, while by_name_, connected_ and unconnected_ hold bare pointers to the same objects,
 * so an object may go only after the pointers to it. AddVariable enters a new one as unconnected,
 * and UpdateConnection later moves it between the two lists. NoteGraphChange raises the version
 * counts, which tell that results stored earlier may be out of date.
 */
#include "bayesnet/model/model.h"

#include <algorithm>
#include <utility>

#include "bayesnet/model/variable_kinds.h"
#include "platform/code_page.h"
#include "util/lists.h"
#include "util/logger.h"
#include "util/numbers.h"
#include "util/path.h"

void CBayesNetModel::Init(CModelInfo info) {
  SetInfo(std::move(info));
  Reset();
  if (info_.description.empty()) return;
  GetLogger().Printf(0, "Welcome to Bayesian Network Model in %s", info_.description.c_str());
}

std::string CBayesNetModel::GetFilePath(std::string_view file_name) const {
  return JoinPath(info_.data_folder, file_name);
}

void CBayesNetModel::Reset() {
  // The case table, tiers and lists refer to variables, so they are emptied before variables_
  // frees them.
  case_table_.reset();
  tiers_ = CTierList(tiers_.GetParentLimits());
  connected_.clear();
  unconnected_.clear();
  by_name_.Clear();
  variables_.clear();
  next_index_ = 0;
  observations_.Clear();
  data_source_ = {};
  NoteGraphChange();
}

bool CBayesNetModel::IsModified() const {
  return is_modified_ || std::ranges::any_of(variables_, &CVariable::IsModified);
}

void CBayesNetModel::ClearModified() {
  is_modified_ = false;
  for (const auto& variable : variables_) variable->SetModified(false);
}

CVariable* CBayesNetModel::AddVariable(std::string_view name, const CVariableOptions& options) {
  // Set before the lookup, so even a call that returns the known variable marks the model as
  // modified.
  SetModified();
  if (CVariable* known = FindVariable(name); known && options.reuse) return known;

  auto created = CreateVariable(name, next_index_, options.user_values, options.distribution);
  if (!created) return nullptr;
  CVariable* variable = variables_.emplace_back(std::move(created)).get();
  variable->model_ = this;
  // Counts up only for a variable that was created, and removal gives no index back, so no two
  // variables share one until Reset starts again at 0.
  ++next_index_;
  unconnected_.push_back(variable);
  by_name_[name] = variable;
  return variable;
}

bool CBayesNetModel::RemoveVariable(std::string_view name) {
  SetModified();
  CVariable* variable = FindVariable(name);
  // The parents of a hard-observed variable still have their arcs to it.
  if (!variable || variable->HasArcs() || variable->HasParentsSetAside()) return false;

  const CVariableList removed{variable};
  for (const auto& other : variables_) {
    other->RemoveProbabilityEntriesMentioning(removed, ExplicitEntries::kRemove);
    other->RemoveLinksTo(*variable);
    other->RemoveSavedParent(*variable);
    // Also an arc that the other end alone still records.
    if (other->RemoveArcsWith(*variable)) UpdateConnection(other.get());
  }
  if (case_table_) case_table_->RemoveColumn(*variable);
  // Must come before the variable leaves connected_, or the test would always fail and the version
  // counts would stay.
  if (IsConnected(variable)) NoteGraphChange();
  tiers_.RemoveVariable(variable);
  connected_.RemoveAllOf(removed);
  unconnected_.RemoveAllOf(removed);
  by_name_.Erase(name);
  // Frees the variable, so this comes last: the steps above still use the pointer.
  std::erase_if(variables_, [&](const auto& owned) { return owned.get() == variable; });
  return true;
}

CVariable* CBayesNetModel::FindVariable(std::string_view name) const {
  CVariable* const* found = by_name_.Find(name);
  return found ? *found : nullptr;
}

CVariable* CBayesNetModel::FindConnectedVariable(std::string_view name) const {
  CVariable* variable = FindVariable(name);
  return variable && variable->HasArcs() ? variable : nullptr;
}

CVariable* CBayesNetModel::FindUnconnectedVariable(std::string_view name) const {
  CVariable* variable = FindVariable(name);
  return variable && !variable->HasArcs() ? variable : nullptr;
}

CVariable* CBayesNetModel::FindConnectedVariableNoCase(std::string_view name) const {
  // Walks the connected list in order: of names that differ only in case, the first connected
  // wins.
  for (CVariable* variable : connected_) {
    if (EqualsNoCase(variable->GetName(), name)) return variable;
  }
  return nullptr;
}

const CState* CBayesNetModel::FindState(std::string_view text) const {
  const CTextSplit names = SplitAtChar(text, '=');
  const CVariable* variable = names.found ? FindVariable(names.left) : nullptr;
  return variable ? variable->FindState(names.right) : nullptr;
}

bool CBayesNetModel::LookupVariable(std::string_view name, CVariable*& variable) const {
  variable = FindVariable(name);
  return variable != nullptr;
}

bool CBayesNetModel::TryGetVariable(std::string_view name, CVariable*& variable) const {
  // LookupVariable would set the output to null for an unknown name, so the name is checked first.
  return by_name_.Contains(name) && LookupVariable(name, variable);
}

CVariableList CBayesNetModel::GetAllVariables() const {
  CVariableList all;
  // Goes through the names, so a variable whose name a later one took over is left out, though
  // variables_ still holds it.
  for (const auto& [name, variable] : by_name_) all.push_back(variable);
  return all;
}

CStringList CBayesNetModel::GetVariableNames() const {
  CStringList names;
  for (const CVariable* variable : GetAllVariables()) names.push_back(variable->GetName());
  return names;
}

bool CBayesNetModel::IsConnected(const CVariable* variable) const {
  return Contains(connected_, variable);
}

CVariableList CBayesNetModel::GetRootVariables() const {
  CVariableList roots = connected_;
  std::erase_if(roots, [](const CVariable* variable) { return variable->HasParents(); });
  return roots;
}

bool CBayesNetModel::HasFunctionalVariable() const {
  return std::ranges::any_of(connected_, &CVariable::IsFunctional);
}

bool CBayesNetModel::HasCustomFunctionVariable() const {
  return std::ranges::any_of(connected_, [](const CVariable* variable) {
    return variable->GetFunctionType() == FunctionType::kCustom;
  });
}

bool CBayesNetModel::HasSecondUserValue() const {
  return std::ranges::any_of(
      connected_, [](const CVariable* variable) { return variable->GetSecondUserValue() != 0; });
}

int CBayesNetModel::ParameterCount() const {
  // A double, since the sum can pass the range of int; SaturateToInt brings it back into range.
  double count = 0;
  for (const CVariable* variable : connected_) count += variable->ParameterCount();
  return SaturateToInt(count);
}
