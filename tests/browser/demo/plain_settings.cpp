#include "tests/browser/demo/plain_settings.h"

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "addin/filter_choices.h"
#include "addin/filter_state.h"
#include "addin/settings_file.h"
#include "addin/url_list.h"
#include "platform/code_page.h"
#include "platform/win32/wide_text.h"
#include "tests/browser/html/encoding.h"
#include "tests/browser/web.h"
#include "util/lists.h"
#include "util/win32/profile.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMainSection[] = "ContentFiltering";

// The entries of a file of addresses, in the order of its lines, each once.
CStringList ReadAddresses(const fs::path& file) {
  std::optional<std::string> text = ReadAnyFile(file);
  if (!text) throw std::runtime_error("cannot read " + file.filename().string());
  if (text->starts_with(kUtf8Mark)) text->erase(0, kUtf8Mark.size());

  CStringList entries;
  int number = 0;
  for (const std::string& line : SplitToList(*text, '\n')) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // As the browser gives an address, so that the entry can match it.
    const std::optional<std::string> entry = NormalizeListEntry(UrlToMultiByte(FromUtf8(line)));
    if (!entry) {
      throw std::runtime_error(FormatText("%s, line %d: an address needs a host",
                                          file.filename().string().c_str(), number));
    }
    if (!Contains(entries, *entry)) entries.push_back(*entry);
  }
  return entries;
}

void SaveList(const CStringList& entries, bool (*is_on_other_list)(std::string_view),
              const std::string& other_list, bool (*save)(std::span<const std::string>)) {
  for (const std::string& entry : entries) {
    if (is_on_other_list(entry)) {
      throw std::runtime_error(entry + " is on the " + other_list + " already");
    }
  }
  CStringList stored(entries.rbegin(), entries.rend());  // The file holds them last to first.
  if (!save(stored)) throw std::runtime_error("cannot write the settings file");
}

void WriteLists(const CPlainSettings& settings) {
  LoadWhitelist();
  LoadBlacklist();
  const auto whitelist =
      settings.whitelist ? std::optional(ReadAddresses(*settings.whitelist)) : std::nullopt;
  if (whitelist) SaveList({}, IsBlacklisted, "blacklist", SaveWhitelist);
  if (settings.blacklist) {
    SaveList(ReadAddresses(*settings.blacklist), IsWhitelisted, "whitelist", SaveBlacklist);
  }
  if (whitelist) SaveList(*whitelist, IsBlacklisted, "blacklist", SaveWhitelist);
}

CStringList BlockedCategories(const CPlainSettings& settings,
                              const CContentClassifier& classifier) {
  const CStringList names = AllCategoryNames(classifier);
  for (const std::string& off : settings.categories_off) {
    if (!Contains(names, off)) {
      throw std::runtime_error("there is no category " + off + "; the content file has " +
                               JoinWithChar(names, ','));
    }
  }
  CStringList blocked;
  for (const std::string& name : CurrentChoices(classifier).blocked_categories) {
    if (!Contains(settings.categories_off, name)) blocked.push_back(name);
  }
  blocked = WithAncestors(classifier, blocked);
  for (const std::string& off : settings.categories_off) {
    if (Contains(blocked, off)) {
      throw std::runtime_error("a category below " + off + " keeps it on; switch that off too");
    }
  }
  return blocked;
}

void WriteChoices(const CPlainSettings& settings, CContentClassifier& classifier) {
  LoadUserOptions();
  for (const auto& category : classifier.Categories()) {
    category->SetEnabled(ReadCategorySwitch(category->Name()));
  }
  CFilterChoices choices = CurrentChoices(classifier);
  choices.blocked_categories = BlockedCategories(settings, classifier);
  choices.allow_override = settings.allow_override.value_or(choices.allow_override);
  choices.show_interval = settings.show_interval.value_or(choices.show_interval);
  if (SaveChoices(classifier, choices) == SaveOutcome::kWriteFailed) {
    throw std::runtime_error("cannot write the settings file");
  }
}

CStringList SectionNames() {
  std::string names(0x10000, '\0');
  names.resize(GetPrivateProfileSectionNamesA(names.data(), names.size(), kSettingsFile));
  CStringList sections = SplitToList(names, '\0');
  std::erase(sections, "");
  return sections;
}

// Why the filter ignores a line of one of its sections, or nothing when it reads the line.
using CLineCheck =
    std::function<std::optional<std::string>(std::string_view key, std::string_view value)>;

std::optional<std::string> CheckListLine(std::string_view key, std::string_view value) {
  if (value.empty()) return "an empty address";
  if (key != SettingsDigest(value)) return "its key is not the digest of the address";
  return std::nullopt;
}

std::optional<std::string> CheckPasswordLine(std::string_view key, std::string_view /*value*/) {
  if (!EqualsNoCase(key, "D")) return "the filter reads no such key";
  return std::nullopt;
}

CLineCheck MainLineCheck(const CContentClassifier& classifier) {
  std::map<std::string, std::string>
      switches;  // The name without blanks, by the key in lower case.
  for (const std::string& name : classifier.CategoryNames()) {
    const CSettingDigestInput input = CategoryDigestInput(name, true);
    switches.emplace(ToLower(input.ini_key), RemoveChars(name, " "));
  }
  for (const std::string_view name : {kAllowOverrideSwitch, kShowIntervalSwitch}) {
    switches.emplace(ToLower(name), name);
  }
  return [switches](std::string_view key, std::string_view value) -> std::optional<std::string> {
    const auto found = switches.find(ToLower(key));
    if (found == switches.end()) {
      for (const char* free : {"DataFolder", "Logging", "PasswordHint", "InstallFolder"}) {
        if (EqualsNoCase(key, free)) return std::nullopt;
      }
      return "the filter reads no such key";
    }
    const std::string& name = found->second;
    if (value == SettingsDigest(name + "1") || value == SettingsDigest(name + "0")) {
      return std::nullopt;
    }
    return "the value is not the digest for on or off, so the switch is on";
  };
}

}  // namespace

void WritePlainSettings(const CPlainSettings& settings, CContentClassifier& classifier) {
  WriteLists(settings);
  WriteChoices(settings, classifier);
  if (settings.password && !WritePassword(*settings.password, ReadPasswordHint())) {
    throw std::runtime_error("cannot write the settings file");
  }
}

CStringList IgnoredSettingsLines(const CContentClassifier& classifier) {
  const std::map<std::string, CLineCheck> checks = {{"contentfiltering", MainLineCheck(classifier)},
                                                    {"license", CheckPasswordLine},
                                                    {"whitelist", CheckListLine},
                                                    {"blacklist", CheckListLine}};
  CStringList ignored;
  for (const std::string& section : SectionNames()) {
    const std::string place = "[" + section + "] ";
    const auto check = checks.find(ToLower(section));
    std::set<std::string> keys;
    for (const std::string& line : ReadIniSection(section, kSettingsFile)) {
      const CTextSplit split = SplitAtChar(line, '=');
      std::optional<std::string> why;
      if (check == checks.end()) {
        why = "the filter reads no such section";
      } else if (!keys.insert(ToLower(split.left)).second && check->first != "whitelist" &&
                 check->first != "blacklist") {
        why = "the key comes again, and only its first line counts";
      } else {
        why = check->second(split.left, split.right);
      }
      if (why) ignored.push_back(place + line + ": " + *why);
    }
  }
  return ignored;
}
