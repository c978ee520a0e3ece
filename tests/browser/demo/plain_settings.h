#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "addin/settings_file.h"
#include "classifier/content_classifier.h"
#include "util/text.h"

// Why a write of the filter's own settings file failed.
inline const std::string kCannotWriteSettings =
    std::string("cannot write the filter's settings file, ") + kSettingsFile +
    " in the Windows folder";

// The settings as an administrator would give them in the dialogs, for the demo.
struct CPlainSettings {
  // UTF-8 files of addresses, one a line, as typed into Edit Blacklist and Edit Whitelist. Blank
  // lines and lines that start with "#" are skipped. Each file replaces its list.
  std::optional<std::filesystem::path> blacklist{};
  std::optional<std::filesystem::path> whitelist{};
  CStringList categories_off{};
  std::optional<bool> show_interval{};
  std::optional<bool> allow_override{};
  std::optional<std::string> password{};  // In the code page. Empty removes it.
};

// Writes the settings into the settings file as the dialogs would: addresses normalised and under
// their digests, switches and the password as digests. Each list is checked against the other one
// as it ends up, so the order of the two does not matter. Throws std::runtime_error, naming the
// file and the line, for a line that is not UTF-8, an address without a host and one that the
// other list covers; and for a category that the classifier lacks or that a category below it
// keeps on, and a write that fails.
void WritePlainSettings(const CPlainSettings& settings, CContentClassifier& classifier);

// The lines of the settings file that the filter ignores, each as "line N: [SECTION] LINE: ignored,
// since WHY": a value that is not the digest that its key needs, a key or section that the filter
// does not read, a key or a section that comes again, and a line before any section. Values are
// taken as the filter reads them, without quotes around them. The classifier's categories are those
// whose switches the filter reads.
CStringList IgnoredSettingsLines(const CContentClassifier& classifier);

// A file as its user knows it: Wine's drive Z: is the root of the system, and folders are
// separated by "/". In UTF-8.
std::string ShownPath(const std::filesystem::path& path);
