/*
 * Looks up named functions and holds the pointer to the process-wide extension. Registering and
 * both lookups go through PositionOf, so they agree on which names are the same.
 */
#include "bayesnet/model/model_extension.h"

#include <utility>

#include "platform/code_page.h"

namespace {

CModelExtension* g_ModelExtension = nullptr;

}  // namespace

CNamedFunction::CNamedFunction(std::string name, Callback callback, std::string description)
    : name_(std::move(name)),
      callback_(std::move(callback)),
      description_(std::move(description)) {}

void CModelExtension::Register(std::string name, CNamedFunction::Callback callback,
                               std::string description) {
  const auto position = PositionOf(name);
  // A known name is overwritten in its slot and a new one gets a fresh slot, so PositionOf never
  // has two matches to choose from.
  CNamedFunction& function = position ? functions_[*position] : functions_.emplace_back();
  function = {std::move(name), std::move(callback), std::move(description)};
}

CNamedFunction::Callback CModelExtension::FindFunction(std::string_view name) const {
  const auto position = PositionOf(name);
  return position ? functions_[*position].GetCallback() : nullptr;
}

std::optional<std::string> CModelExtension::FindText(std::string_view name) const {
  const auto position = PositionOf(name);
  if (!position) return std::nullopt;
  return functions_[*position].GetDescription();
}

std::optional<size_t> CModelExtension::PositionOf(std::string_view name) const {
  for (size_t i = 0; i < functions_.size(); ++i) {
    if (EqualsNoCase(functions_[i].GetName(), name)) return i;
  }
  return std::nullopt;
}

CModelExtension* GetModelExtension() { return g_ModelExtension; }

// The extension is borrowed and must outlive the scope. Scopes may nest but must end in reverse
// order, since each puts back the pointer it found.
CModelExtensionScope::CModelExtensionScope(CModelExtension& extension)
    : saved_(std::exchange(g_ModelExtension, &extension)) {}

CModelExtensionScope::~CModelExtensionScope() { g_ModelExtension = saved_; }
