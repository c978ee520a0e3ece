#pragma once

#include <span>
#include <string>
#include <string_view>

#include "util/text.h"

// The one INI file of the add-in and the uninstaller. Values that must not be changed by hand are
// stored as digests. Nothing is cached, and each write tells whether it succeeded.

inline constexpr char kSettingsFile[] = "win4203988.ini";  // In the Windows folder.

// The digest that the file stores, from the build's chaining words (MORLAVEN_SETTINGS_WORDS).
// Other words would void every stored password, switch and list entry.
std::string SettingsDigest(std::string_view text);

// What whoever installs the filter writes

std::string ReadDataFolder();
std::string ReadInstallFolder();
bool IsLoggingOn();

// Switches. Each category has one under its own name, besides these two.

inline constexpr std::string_view kAllowOverrideSwitch = "Vandreth";
inline constexpr std::string_view kShowIntervalSwitch = "ShowInterval";

struct CSettingDigestInput {
  std::string ini_key;  // The switch's name without its blanks.
  std::string text;     // The key followed by "1" or "0".
};

CSettingDigestInput SettingDigestInput(std::string_view name, bool on);

// On unless the file holds exactly the digest for off.
bool ReadSwitch(std::string_view name);
[[nodiscard]] bool WriteSwitch(std::string_view name, bool on);

// A category's switch, by the same rule. A name that cannot stand as a key of its own in the file,
// as with a "=" in it, a "[" at its front, a control character, or the name of another setting
// there, stands under its digest instead: under the name itself it would read back as on, or
// change the other setting.
CSettingDigestInput CategoryDigestInput(std::string_view name, bool on);
bool ReadCategorySwitch(std::string_view name);
[[nodiscard]] bool WriteCategorySwitch(std::string_view name, bool on);

// The administrator password. Having none is the same as having the empty one.

std::string ReadPasswordDigest();
std::string ReadPasswordHint();
bool IsPasswordRight(std::string_view typed);
inline bool IsPasswordEmpty() { return IsPasswordRight(""); }

// After false, the old password still holds.
[[nodiscard]] bool WritePassword(std::string_view password, std::string_view hint);

// Lists, one to a section. An entry that does not stand under its own digest is not read, nor is an
// empty one. Entries are read in lower case, whatever a hand-edited line holds.

CStringList ReadListSection(const std::string& section);
[[nodiscard]] bool WriteListSection(const std::string& section,
                                    std::span<const std::string> entries);
