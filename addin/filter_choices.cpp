#include "addin/filter_choices.h"

#include <string_view>
#include <unordered_set>

#include "addin/filter_state.h"
#include "addin/settings_file.h"

namespace {

// Sets switches, each only once the file has taken its new value.
class CSwitchWriter {
 public:
  void SetOption(std::string_view name, std::atomic<bool>& option, bool on) {
    if (option != on && Write(WriteSwitch, name, on)) option = on;
  }

  void SetCategory(CCategoryModel& category, bool on) {
    if (category.IsEnabled() != on && Write(WriteCategorySwitch, category.Name(), on)) {
      category.SetEnabled(on);
    }
  }

  SaveOutcome Outcome() const { return outcome_; }

 private:
  bool Write(bool (*write)(std::string_view, bool), std::string_view name, bool on) {
    const bool written = outcome_ != SaveOutcome::kWriteFailed && write(name, on);
    outcome_ = written ? SaveOutcome::kChanged : SaveOutcome::kWriteFailed;
    return written;
  }

  SaveOutcome outcome_ = SaveOutcome::kUnchanged;
};

}  // namespace

CFilterChoices CurrentChoices(const CContentClassifier& classifier) {
  const std::lock_guard lock(g_FilterLock);
  return {classifier.EnabledCategoryNames(), g_AllowOverride, g_ShowInterval};
}

SaveOutcome SaveChoices(CContentClassifier& classifier, const CFilterChoices& choices) {
  const std::lock_guard lock(g_FilterLock);
  CSwitchWriter writer;
  writer.SetOption(kAllowOverrideSwitch, g_AllowOverride, choices.allow_override);
  writer.SetOption(kShowIntervalSwitch, g_ShowInterval, choices.show_interval);
  const std::unordered_set<std::string_view> blocked(choices.blocked_categories.begin(),
                                                     choices.blocked_categories.end());
  for (const std::string& name : classifier.CategoryNames()) {
    if (CCategoryModel* category = classifier.FindCategory(name)) {
      writer.SetCategory(*category, blocked.contains(name));
    }
  }

  // Filtering stays on without a category, as a new window turns it on: the blacklist still
  // blocks, also where no content file gives categories at all.
  const bool was_filtering = g_FilteringEnabled.exchange(true);
  if (writer.Outcome() == SaveOutcome::kWriteFailed) return SaveOutcome::kWriteFailed;
  return was_filtering ? writer.Outcome() : SaveOutcome::kChanged;
}

CStringList AllCategoryNames(const CContentClassifier& classifier) {
  const std::lock_guard lock(g_FilterLock);
  return classifier.CategoryNames();
}

CStringList WithAncestors(const CContentClassifier& classifier,
                          std::span<const std::string> names) {
  const std::lock_guard lock(g_FilterLock);
  CStringList selection;
  std::unordered_set<std::string> chosen;  // A file may hold tens of thousands of categories.
  for (const std::string& name : names) {
    CStringList lineage = {name};
    classifier.AddAncestorNames(name, lineage);
    for (std::string& member : lineage) {
      if (chosen.insert(member).second) selection.push_back(std::move(member));
    }
  }
  return selection;
}
