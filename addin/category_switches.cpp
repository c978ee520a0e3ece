#include "addin/category_switches.h"

#include "addin/filter_state.h"
#include "addin/settings_file.h"
#include "classifier/content_classifier.h"

void LoadCategoryFlags() {
  const std::lock_guard lock(g_FilterLock);
  const CContentClassifier& classifier = GetContentClassifier();
  for (const auto& category : classifier.Categories()) {
    category->SetEnabled(ReadSwitch(category->Name()));
  }
  g_FilteringEnabled = !classifier.EnabledCategoryNames().empty();
}
