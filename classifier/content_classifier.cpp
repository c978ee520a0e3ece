/*
 * Serves name lookups from by_name_ and arranges the loaded categories into a tree.
 * AddAncestorNames and BuildHierarchy both go through FindCategory, so a parent counts as present
 * only if that table knows its name.
 */
#include "classifier/content_classifier.h"

#include <string_view>
#include <unordered_set>
#include <utility>

#include "util/lists.h"

namespace {

CContentClassifier g_ContentClassifier;

}  // namespace

CContentClassifier& GetContentClassifier() { return g_ContentClassifier; }

CCategoryModel* CContentClassifier::FindCategory(std::string_view name) const {
  const Named* named = by_name_.Find(name);
  return named ? named->category : nullptr;
}

CBayesNetModel* CContentClassifier::FindNetwork(std::string_view name) const {
  const Named* named = by_name_.Find(name);
  return named ? named->network : nullptr;
}

CStringList CContentClassifier::EnabledCategoryNames() const {
  CStringList names;
  for (const auto& category : categories_) {
    if (category->IsEnabled()) names.push_back(category->Name());
  }
  return names;
}

// A parent's name is added even when no category bears it; the failed lookup then ends the walk.
void CContentClassifier::AddAncestorNames(std::string_view name, CStringList& names) const {
  // A line of parent names that comes round again ends before it repeats one.
  std::unordered_set<std::string_view> seen{name};
  // Collected apart from names, so growing names cannot invalidate a name argument that views one
  // of its elements.
  CStringList line;
  for (const CCategoryModel* category = FindCategory(name); category;
       category = FindCategory(line.back())) {
    const std::string& parent = category->ParentName();
    if (parent.empty() || !seen.insert(parent).second) break;
    line.push_back(parent);
  }
  AppendStringList(std::move(line), names);
}

bool CContentClassifier::BuildHierarchy(std::span<CCategoryModel* const> sub_categories) const {
  bool all_placed = true;
  for (CCategoryModel* category : sub_categories) {
    CCategoryModel* parent = FindCategory(category->ParentName());
    // A failure is only noted, so the categories after it are still placed.
    if (!parent || !parent->AddSubCategory(*category)) all_placed = false;
  }
  return all_placed;
}

void CContentClassifier::Clear() {
  // The table holds bare pointers to the categories and networks, so it is emptied before they are
  // destroyed.
  by_name_.Clear();
  categories_.clear();
  networks_.DeleteAll();
  names_.clear();
}
