#include "addin/settings_file.h"

#include <tuple>

#include "platform/code_page.h"
#include "util/md5.h"
#include "util/win32/profile.h"

namespace {

constexpr CMd5 kSettingsMd5(MORLAVEN_SETTINGS_WORDS);

constexpr char kMainSection[] = "ContentFiltering";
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

}  // namespace

std::string SettingsDigest(std::string_view text) { return kSettingsMd5.HexDigestOfString(text); }

std::string ReadDataFolder() { return ReadSetting("DataFolder"); }

std::string ReadInstallFolder() { return ReadSetting("InstallFolder"); }

bool IsLoggingOn() { return ReadIniInt(kMainSection, "Logging", 0, kSettingsFile) != 0; }

CSettingDigestInput SettingDigestInput(std::string_view name, bool on) {
  const std::string ini_key = RemoveChars(name, " ");
  return {ini_key, ini_key + (on ? "1" : "0")};
}

bool ReadSwitch(std::string_view name) {
  const CSettingDigestInput off = SettingDigestInput(name, false);
  return ReadSetting(off.ini_key) != SettingsDigest(off.text);
}

bool WriteSwitch(std::string_view name, bool on) {
  const CSettingDigestInput input = SettingDigestInput(name, on);
  return WriteSetting(input.ini_key, SettingsDigest(input.text));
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
