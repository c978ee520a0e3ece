#include "addin/category_switches.h"

#include "addin/filter_state.h"
#include "addin/settings_file.h"
#include "classifier/content_classifier.h"

void ApplyCategorySwitches(CContentClassifier& classifier) {
  for (const auto& category : classifier.Categories()) {
    category->SetEnabled(ReadCategorySwitch(category->Name()));
  }
}

void LoadCategoryFlags() {
  const std::lock_guard lock(g_FilterLock);
  CContentClassifier& classifier = GetContentClassifier();
  ApplyCategorySwitches(classifier);
  g_FilteringEnabled = !classifier.EnabledCategoryNames().empty();
}
