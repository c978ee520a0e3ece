// Tessivar: retraining a category. It learns in a private copy, outside the lock, so that other
// windows go on checking pages with the category as it was.

#include <unordered_set>
#include <utility>

#include "addin/filter_state.h"
#include "addin/tessivar.h"
#include "addin/trainer/content_files.h"
#include "classifier/content_classifier.h"
#include "util/list_file.h"

namespace {

std::optional<CCategoryModel> UntrainedCopyOf(const std::string& category) {
  const std::lock_guard lock(g_FilterLock);
  const CCategoryModel* const model = GetContentClassifier().FindCategory(category);
  return model ? std::optional(model->UntrainedCopy()) : std::nullopt;
}

bool HasNetworkForm(const std::string& category) {
  const std::lock_guard lock(g_FilterLock);
  return GetContentClassifier().FindNetwork(category) != nullptr;
}

void PutIntoService(CCategoryModel trained) {
  WriteOrComplain([&] {
    CCategoryModel* const model = GetContentClassifier().FindCategory(trained.Name());
    if (!model) return true;  // A regeneration has dropped it meanwhile.
    model->TakeCountsFrom(std::move(trained));
    return model->SaveModel(WordTable::kWrite) && GetContentClassifier().SaveAllModels();
  });
}

}  // namespace

void Tessivar::Retrain(const std::string& category) {
  std::optional<CCategoryModel> model = UntrainedCopyOf(category);
  if (!model) return;

  switch (model->Parameters().training_algorithm) {
    case TrainingAlgorithm::kSimple:
      if (RetrainSimple(*model)) PutIntoService(std::move(*model));
      break;
    case TrainingAlgorithm::kOnErrors:
    case TrainingAlgorithm::kPrimedOnErrors:
      if (RetrainOnErrors(*model)) PutIntoService(std::move(*model));
      break;
    default:
      SaveContentFile();
  }
}

bool Tessivar::RetrainSimple(CCategoryModel& model) {
  return TrainOnEveryPage(model, FetchTrainingPages(model.Name()));
}

bool Tessivar::RetrainOnErrors(CCategoryModel& model) {
  return HasNetworkForm(model.Name()) && TrainInPasses(model, FetchTrainingPages(model.Name()));
}

// A page need not have been scored: a category that knows no words yet scores none. An address is
// taken once, on the side of the list that names it first: lists may include one another, and the
// Categorize dialog appends without looking.
CTrainingPages Tessivar::FetchTrainingPages(const std::string& category) {
  CTrainingPages pages;
  std::unordered_set<std::string> taken;
  for (const PageClass side : {PageClass::kBad, PageClass::kGood}) {
    CStringList urls;
    ReadTextLines(training_files_.TrainingListPath(category, side), urls);
    for (const std::string& url : urls) {
      if (!taken.insert(url).second) continue;
      CPageDocument page(url);
      const bool is_checked = FetchPage(page, Fetch::kCachedIfPossible).has_value();
      if (is_checked && !page.Tokens().empty()) pages[side].push_back(std::move(page));
    }
  }
  return pages;
}
