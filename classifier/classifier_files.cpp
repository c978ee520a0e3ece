#include <algorithm>
#include <utility>

#include "classifier/archive.h"
#include "classifier/category_order.h"
#include "classifier/content_classifier.h"
#include "platform/code_page.h"
#include "util/lists.h"

namespace {

std::string ParentNameIn(const std::string& name) {
  const size_t hyphen = name.rfind('-');
  return hyphen == std::string::npos ? "" : name.substr(0, hyphen);
}

// An NTFS folder lists its names in the order of their upper case: "AB" comes before "A_B".
// Letters beyond ASCII are compared by their lower case.
std::string FolderOrderKey(std::string_view name) {
  std::string key = ToLower(name);
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

bool CContentClassifier::LoadModels() try {
  Clear();
  const std::string path = ContentFilePath(DataFolder());
  auto archive = CArchiveReader::Open(path);
  if (!archive) return false;

  std::vector<CCategoryModel*> sub_categories;
  bool has_lowered = false;
  for (size_t left = archive->ReadCount(); left > 0; --left) {
    auto category = NewCategory(archive->ReadString());
    if (category->LoadModelRecord(*archive) > 0 && !std::exchange(has_lowered, true)) {
      LogLoweredCounts(path);
    }
    Enrol(*category);
    if (!category->ParentName().empty()) sub_categories.push_back(category.get());
    InsertByCategoryOrder(categories_, std::move(category));
  }
  // A count that was lowered would leave whole categories unread.
  archive->ExpectEnd();
  BuildHierarchy(sub_categories);
  return true;
} catch (const CFileError&) {
  return false;
}

bool CContentClassifier::LoadModelFiles() try {
  Clear();
  for (const ModelFile& file : ListModelFiles()) {
    auto category = NewCategory(file.name);
    if (!category->ReadModelFile(ModelFilePath(DataFolder(), file.name))) continue;
    category->SetParentName(file.parent_name);
    Enrol(*category);
    categories_.push_back(std::move(category));
  }
  return true;
} catch (const CFileError&) {
  return false;
}

std::vector<CContentClassifier::ModelFile> CContentClassifier::ListModelFiles() const {
  // In the order of an NTFS folder, whatever the file system.
  CStringList file_names = ListFiles(DataFolder());
  std::ranges::sort(file_names, {}, FolderOrderKey);

  std::vector<ModelFile> files;
  for (std::string& name : file_names) {
    if (!name.ends_with(kModelFileExtension)) continue;
    name.resize(name.size() - kModelFileExtension.size());
    files.push_back({name, ParentNameIn(name)});
  }
  return files;
}

bool CContentClassifier::SaveAllModels() const {
  CArchiveWriter archive;
  archive.WriteCount(categories_.size());
  for (const auto& category : categories_) {
    archive.WriteString(category->Name());
    category->StoreModelRecord(archive);
  }
  return archive.Save(ContentFilePath(DataFolder()));
}

std::unique_ptr<CCategoryModel> CContentClassifier::NewCategory(std::string_view name) const {
  auto category = std::make_unique<CCategoryModel>(std::string(name));
  category->SetDataFolder(DataFolder());
  return category;
}

// Gives a category that has been read its network form and its place in the list of names. The
// first category of a name is the one found by it, and stays the first in the category list too:
// all of one name share one place in the fixed order.
void CContentClassifier::Enrol(CCategoryModel& category) {
  CBayesNetModel& network = networks_.AddNewModel();
  network.SetInfo({.name = category.Name(), .data_folder = DataFolder()});
  CCategoryModel::BuildNetwork(network);
  if (Named& named = by_name_[category.Name()]; !named.category) named = {&category, &network};
  names_.push_back(category.Name());
}
