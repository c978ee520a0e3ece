#include "classifier/content_classifier.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "util/lists.h"

namespace {

CContentClassifier g_ContentClassifier;

}  // namespace

CContentClassifier& GetContentClassifier() { return g_ContentClassifier; }

CCategoryModel* CContentClassifier::FindCategory(std::string_view name) const {
  const auto found = std::ranges::find(categories_, name, &CCategoryModel::Name);
  return found == categories_.end() ? nullptr : found->get();
}

CBayesNetModel* CContentClassifier::FindNetwork(std::string_view name) const {
  CBayesNetModel* const* network = networks_by_name_.Find(name);
  return network ? *network : nullptr;
}

CStringList CContentClassifier::EnabledCategoryNames() const {
  CStringList names;
  for (const auto& category : categories_) {
    if (category->IsEnabled()) names.push_back(category->Name());
  }
  return names;
}

void CContentClassifier::AddAncestorNames(std::string_view name, CStringList& names) const {
  std::vector<std::string_view> line{name};
  while (const CCategoryModel* category = FindCategory(line.back())) {
    const std::string& parent = category->ParentName();
    if (parent.empty() || Contains(line, parent)) break;
    line.emplace_back(parent);
  }
  AppendStringList({line.begin() + 1, line.end()}, names);
}

bool CContentClassifier::BuildHierarchy(std::span<CCategoryModel* const> sub_categories) const {
  // A file may hold tens of thousands of sub-categories. The first of a name is the one that
  // FindCategory would give.
  std::unordered_map<std::string_view, CCategoryModel*> by_name;
  by_name.reserve(categories_.size());
  for (const auto& category : categories_) by_name.try_emplace(category->Name(), category.get());

  bool all_placed = true;
  for (CCategoryModel* category : sub_categories) {
    const auto parent = by_name.find(category->ParentName());
    if (parent == by_name.end() || !parent->second->AddSubCategory(*category)) all_placed = false;
  }
  return all_placed;
}

void CContentClassifier::Clear() {
  categories_.clear();
  networks_by_name_.Clear();
  networks_.DeleteAll();
  names_.clear();
}
