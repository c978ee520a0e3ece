#include "bayesnet/inference/engines/deputies.h"

#include <algorithm>

namespace {

constexpr char kDeputyMark = '\'';

// Leaves a model that was unmodified unmodified at the end of a scope.
class CUnnoticedEdit {
 public:
  explicit CUnnoticedEdit(CBayesNetModel& model)
      : model_(model), was_modified_(model.IsModified()) {}
  CUnnoticedEdit(const CUnnoticedEdit&) = delete;
  CUnnoticedEdit& operator=(const CUnnoticedEdit&) = delete;
  ~CUnnoticedEdit() {
    if (!was_modified_) model_.ClearModified();
  }

 private:
  CBayesNetModel& model_;
  bool was_modified_;
};

}  // namespace

bool IsDeputyName(std::string_view name) {
  return name.empty() || name.find(kDeputyMark) == name.size() - 1;
}

std::string StripDeputyMark(std::string_view name) {
  if (!name.empty() && IsDeputyName(name)) name.remove_suffix(1);
  return std::string(name);
}

CDeputies::~CDeputies() {
  const CUnnoticedEdit edit(model_);
  for (const Pair& pair : pairs_) model_.RemoveVariable(pair.deputy->GetName());
}

std::string CDeputies::PreferredName(const CVariable& variable) {
  return variable.GetName() + kDeputyMark;
}

void CDeputies::Add(CVariable& variable) {
  std::string name = PreferredName(variable);
  while (model_.FindVariable(name)) name += kDeputyMark;

  const CUnnoticedEdit edit(model_);
  CVariable* deputy = model_.AddVariable(name);
  pairs_.push_back({&variable, deputy});
  for (const CState* state : variable.GetStates()) {
    deputy->AddState(state->GetName(), state->GetInterval());
  }
}

CVariable* CDeputies::Find(const CVariable& variable) const {
  const auto found = std::ranges::find(pairs_, &variable, &Pair::variable);
  return found == pairs_.end() ? nullptr : found->deputy;
}
