#include "addin/settings_file.h"

#include <algorithm>
#include <tuple>

#include "platform/code_page.h"
#include "util/md5.h"
#include "util/win32/profile.h"

namespace {

constexpr CMd5 kSettingsMd5(MORLAVEN_SETTINGS_WORDS);

constexpr char kMainSection[] = "ContentFiltering";
constexpr char kDataFolderKey[] = "DataFolder";
constexpr char kInstallFolderKey[] = "InstallFolder";
constexpr char kLoggingKey[] = "Logging";
constexpr char kHintKey[] = "PasswordHint";
constexpr char kPasswordSection[] = "License";
constexpr char kPasswordKey[] = "D";

std::string ReadSetting(const std::string& key) {
  return ReadIniString(kMainSection, key, "", kSettingsFile);
}

bool WriteSetting(const std::string& key, std::string_view value) {
  return WriteIniString(kMainSection, key, value, kSettingsFile);
}

bool WritePasswordDigest(std::string_view digest) {
  return WriteIniString(kPasswordSection, kPasswordKey, digest, kSettingsFile);
}

bool IsOtherSetting(std::string_view key) {
  constexpr std::string_view kOtherKeys[] = {kDataFolderKey,       kInstallFolderKey,
                                             kLoggingKey,          kHintKey,
                                             kAllowOverrideSwitch, kShowIntervalSwitch};
  return std::ranges::any_of(kOtherKeys,
                             [&](std::string_view other) { return EqualsNoCase(key, other); });
}

// The file reads a line up to its first "=", takes one that starts with "[" for a section, and a
// line break or NUL would cut the key.
bool CanStandAsKey(std::string_view key) {
  const auto is_control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
  return !key.empty() && !key.starts_with('[') && key.find('=') == std::string_view::npos &&
         std::ranges::none_of(key, is_control) && !IsOtherSetting(key);
}

}  // namespace

std::string SettingsDigest(std::string_view text) { return kSettingsMd5.HexDigestOfString(text); }

std::string ReadDataFolder() { return ReadSetting(kDataFolderKey); }

std::string ReadInstallFolder() { return ReadSetting(kInstallFolderKey); }

bool IsLoggingOn() { return ReadIniInt(kMainSection, kLoggingKey, 0, kSettingsFile) != 0; }

CSettingDigestInput SettingDigestInput(std::string_view name, bool on) {
  const std::string ini_key = RemoveChars(name, " ");
  return {ini_key, ini_key + (on ? "1" : "0")};
}

// The digest is what it always was; only the key moves.
CSettingDigestInput CategoryDigestInput(std::string_view name, bool on) {
  CSettingDigestInput input = SettingDigestInput(name, on);
  if (!CanStandAsKey(input.ini_key)) input.ini_key = SettingsDigest(input.ini_key);
  return input;
}

namespace {

bool IsOn(const CSettingDigestInput& off) {
  return ReadSetting(off.ini_key) != SettingsDigest(off.text);
}

bool Write(const CSettingDigestInput& input) {
  return WriteSetting(input.ini_key, SettingsDigest(input.text));
}

}  // namespace

bool ReadSwitch(std::string_view name) { return IsOn(SettingDigestInput(name, false)); }

bool WriteSwitch(std::string_view name, bool on) { return Write(SettingDigestInput(name, on)); }

bool ReadCategorySwitch(std::string_view name) { return IsOn(CategoryDigestInput(name, false)); }

bool WriteCategorySwitch(std::string_view name, bool on) {
  return Write(CategoryDigestInput(name, on));
}

std::string ReadPasswordDigest() {
  return ReadIniString(kPasswordSection, kPasswordKey, SettingsDigest(""), kSettingsFile);
}

std::string ReadPasswordHint() { return ReadSetting(kHintKey); }

bool IsPasswordRight(std::string_view typed) {
  return SettingsDigest(typed) == ReadPasswordDigest();
}

bool WritePassword(std::string_view password, std::string_view hint) {
  const std::string old_digest = ReadPasswordDigest();
  if (!WritePasswordDigest(SettingsDigest(password))) return false;
  if (WriteSetting(kHintKey, hint)) return true;
  std::ignore = WritePasswordDigest(old_digest);
  return false;
}

CStringList ReadListSection(const std::string& section) {
  CStringList entries;
  for (const std::string& line : ReadIniSection(section, kSettingsFile)) {
    const CTextSplit split = SplitAtChar(line, '=');
    // No dialog saves an empty entry, which every address would start with. Addresses are
    // compared in lower case, as the dialogs save them, so a hand-written entry is put so too.
    if (!split.right.empty() && split.left == SettingsDigest(split.right)) {
      entries.push_back(ToLower(split.right));
    }
  }
  return entries;
}

bool WriteListSection(const std::string& section, std::span<const std::string> entries) {
  CStringList lines;
  for (const std::string& entry : entries) lines.push_back(SettingsDigest(entry) + "=" + entry);
  return WriteIniSection(section, lines, kSettingsFile);
}
