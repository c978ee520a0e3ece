#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "classifier/content_classifier.h"
#include "util/text.h"

// The settings as an administrator would give them in the dialogs, for the demo.
struct CPlainSettings {
  // UTF-8 files of addresses, one a line, as typed into Edit Blacklist and Edit Whitelist. Each
  // replaces its list.
  std::optional<std::filesystem::path> blacklist{};
  std::optional<std::filesystem::path> whitelist{};
  CStringList categories_off{};
  std::optional<bool> show_interval{};
  std::optional<bool> allow_override{};
  std::optional<std::string> password{};  // Empty removes it.
};

// Writes the settings into the settings file as the dialogs would: addresses normalised and under
// their digests, switches and the password as digests. The blacklist is saved before the whitelist,
// after the old whitelist has been emptied, so each list is checked against the other's new
// entries. Throws std::runtime_error for an address without a host, one that the other list
// covers, a category that the classifier lacks or that a category below it keeps on, and a write
// that fails.
void WritePlainSettings(const CPlainSettings& settings, CContentClassifier& classifier);

// The lines of the settings file that the filter ignores, each as "[SECTION] LINE: WHY": a value
// that is not the digest that its key needs, a key or section that the filter does not read, and a
// key that comes again. The classifier's categories are those whose switches the filter reads.
CStringList IgnoredSettingsLines(const CContentClassifier& classifier);
