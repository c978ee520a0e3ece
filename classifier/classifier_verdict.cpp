#include <algorithm>

#include "classifier/content_classifier.h"
#include "util/numbers.h"

namespace {

CVerdict VerdictOf(bool allowed, const CCategoryModel& category, double probability) {
  // Only the counts of a damaged file give a probability above 1.
  const double percent = RoundNearest(std::clamp(probability, 0.0, 1.0) * 100);
  return {allowed, category.Name(), static_cast<int>(percent)};
}

double BadThreshold(const CCategoryModel& category) { return category.Parameters().bad_threshold; }

}  // namespace

// The outcome on one level of the hierarchy.
struct CContentClassifier::Choice {
  const CCategoryModel* blocker = nullptr;
  CVerdict verdict;
};

CVerdict CContentClassifier::ClassifyPage(const CPageDocument& page) const {
  std::vector<const CCategoryModel*> roots;
  for (const auto& category : categories_) {
    if (category->ParentName().empty()) roots.push_back(category.get());
  }
  return FindBlockingCategory(roots, page);
}

CVerdict CContentClassifier::FindBlockingCategory(std::span<const CCategoryModel* const> categories,
                                                  const CPageDocument& page) const {
  Choice choice = ChooseAmong(categories, page);
  while (choice.blocker) {
    Choice refined = ChooseAmong(choice.blocker->SubCategories(), page);
    if (!refined.blocker) break;
    choice = std::move(refined);
  }
  return choice.verdict;
}

// The first category above its superbad threshold wins at once. Among those above their bad
// thresholds the strictest threshold wins, not the highest score.
CContentClassifier::Choice CContentClassifier::ChooseAmong(
    std::span<const CCategoryModel* const> categories, const CPageDocument& page) const {
  Choice choice;
  double closest = 0;
  for (const CCategoryModel* category : categories) {
    if (!category->IsEnabled() || !FindNetwork(category->Name())) continue;
    const std::optional<double> score = category->ClassifyDocument(page);
    if (!score) continue;

    const bool is_superbad = *score > category->Parameters().superbad_threshold;
    const bool is_bad = *score > BadThreshold(*category);
    const bool is_stricter =
        !choice.blocker || BadThreshold(*category) > BadThreshold(*choice.blocker);
    if (is_superbad || (is_bad && is_stricter)) {
      choice = {category, VerdictOf(/*allowed=*/false, *category, *score)};
      if (is_superbad) break;
    } else if (!choice.blocker && *score > closest) {
      closest = *score;
      choice.verdict = VerdictOf(/*allowed=*/true, *category, *score);
    }
  }
  return choice;
}
