#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bayesnet/model/model_list.h"
#include "classifier/category_model.h"
#include "classifier/data_folder.h"
#include "classifier/page_document.h"
#include "classifier/verdict.h"
#include "util/string_map.h"

// Owns the categories and their network forms, and decides on a page. It takes no lock of its own.
// Pointers to either are valid until the next load or Clear.
class CContentClassifier : public CDataFolderObject {
 public:
  using CategoryList = std::vector<std::unique_ptr<CCategoryModel>>;

  struct ModelFile {
    std::string name;
    std::string parent_name;
  };

  // Categories

  // Roots and sub-categories alike; after LoadModels in the fixed category order.
  const CategoryList& Categories() const { return categories_; }

  // Each gives the first of the name, in constant time, by the name that it was loaded with.
  CCategoryModel* FindCategory(std::string_view name) const;
  CBayesNetModel* FindNetwork(std::string_view name) const;

  // In the order in which they were read.
  const CStringList& CategoryNames() const { return names_; }
  CStringList EnabledCategoryNames() const;

  // Appends the category's parent, that one's parent, and so on.
  void AddAncestorNames(std::string_view name, CStringList& names) const;

  // Puts each category under its parent. False when a parent is missing or would close a cycle;
  // such a category is never scored.
  bool BuildHierarchy(std::span<CCategoryModel* const> sub_categories) const;

  void Clear();

  // Verdict

  CVerdict ClassifyPage(const CPageDocument& page) const;

  // The verdict of these categories. Sub-categories refine a block and never lift it.
  CVerdict FindBlockingCategory(std::span<const CCategoryModel* const> categories,
                                const CPageDocument& page) const;

  // Files

  // Both replace the categories. After false, those read before the damage are kept, unlinked.
  bool LoadModels();      // From the content file.
  bool LoadModelFiles();  // From every model file. Builds no hierarchy.

  // A file "A-B.ed2" holds the category "A-B", whose parent is "A".
  std::vector<ModelFile> ListModelFiles() const;

  // Writes the content file. False when it cannot be created; later errors throw CFileError.
  // Either way the old file stays as it was.
  bool SaveAllModels() const;

 private:
  struct Choice;

  Choice ChooseAmong(std::span<const CCategoryModel* const> categories,
                     const CPageDocument& page) const;
  std::unique_ptr<CCategoryModel> NewCategory(std::string_view name) const;
  void Enrol(CCategoryModel& category);

  // The first category of a name, and the first network.
  struct Named {
    CCategoryModel* category = nullptr;
    CBayesNetModel* network = nullptr;
  };

  CModelList networks_;
  CategoryList categories_;
  CStringList names_;
  COrderedMap<Named> by_name_;  // A page's check finds a network for every category that it scores.
};

// The process-wide classifier.
CContentClassifier& GetContentClassifier();
