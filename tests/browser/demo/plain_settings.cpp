/*
 * Writes lists, switches and password into the filter's settings file through the add-in's own
 * save functions, and tells which lines of that file have no effect. WritePlainSettings takes the
 * lists, then the switches, then the password, and an exception stops it with the earlier parts
 * already written. The switches pass through the caller's classifier, whose categories must be
 * loaded by then. IgnoredSettingsLines only reads: it feeds the lines in file order to one
 * CSettingsLines, which remembers the current section, its keys and where each section first came.
 */
#include "tests/browser/demo/plain_settings.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "addin/filter_choices.h"
#include "addin/filter_state.h"
#include "addin/settings_file.h"
#include "addin/url_list.h"
#include "platform/code_page.h"
#include "platform/win32/wide_text.h"
#include "tests/browser/html/encoding.h"
#include "tests/browser/web.h"
#include "tests/support/fresh_settings.h"
#include "util/lists.h"
#include "util/win32/profile.h"

namespace fs = std::filesystem;

namespace {

// The "\r" is here because lines are split at "\n" alone, which leaves it at the end of each line
// of a CRLF file.
constexpr std::string_view kBlanks = " \t\r";

// The result is a view into the text, so the caller's string must outlive it. Text of blanks alone
// gives an empty view.
std::string_view WithoutBlanksAround(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// With no output buffer the call only counts the characters, and the flag makes it return 0 for a
// malformed sequence. It also returns 0 for a length of 0, hence the test for empty bytes.
bool IsUtf8(std::string_view bytes) {
  return bytes.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(),
                                              static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

bool IsAscii(std::string_view bytes) {
  // Without the cast, a byte such as 0xC3 would be negative where char is signed, and would pass
  // as ASCII.
  return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Lists

struct CTypedEntry {
  std::string entry;  // As the browser gives the address, so that it can match it.
  int line = 0;
};

// The entries of a file of addresses, in the order of their lines, each once.
std::vector<CTypedEntry> ReadAddresses(const fs::path& file) {
  const std::string name = ShownPath(file);
  std::optional<std::string> text = ReadAnyFile(file);
  if (!text) throw std::runtime_error("cannot read " + name);
  if (text->starts_with(kUtf8Mark)) text->erase(0, kUtf8Mark.size());

  std::vector<CTypedEntry> entries;
  int number = 0;
  for (const std::string& line : SplitToList(*text, '\n')) {
    const std::string place = FormatText("%s, line %d: ", name.c_str(), ++number);
    const std::string_view typed = WithoutBlanksAround(line);
    if (typed.empty() || typed.starts_with('#')) continue;
    // Comes after the test for remarks, so a remark may hold any bytes, and before FromUtf8, which
    // needs valid input.
    if (!IsUtf8(typed)) throw std::runtime_error(place + "the line is not UTF-8");
    const std::optional<std::string> entry = NormalizeListEntry(UrlToMultiByte(FromUtf8(typed)));
    if (!entry) throw std::runtime_error(place + "an address needs a host");
    if (std::ranges::none_of(entries, [&](const auto& taken) { return taken.entry == *entry; })) {
      entries.push_back({*entry, number});
    }
  }
  return entries;
}

// Pairs a list's save function with the lookup of the opposite list, so that the same code serves
// both directions.
struct CPlainList {
  const char* name;
  bool (*save)(std::span<const std::string>);
  bool (*is_on_other_list)(std::string_view);
  const char* other_name;
};

constexpr CPlainList kBlacklist{"blacklist", SaveBlacklist, IsWhitelisted, "whitelist"};
constexpr CPlainList kWhitelist{"whitelist", SaveWhitelist, IsBlacklisted, "blacklist"};

void SaveList(const CPlainList& list, const std::vector<CTypedEntry>& entries) {
  CStringList stored;  // The file holds them last to first.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    stored.push_back(entry->entry);
  }
  if (!list.save(stored)) throw std::runtime_error(kCannotWriteSettings);
}

// As the list dialog refuses an entry that the other list covers.
void CheckAgainstOtherList(const CPlainList& list, const fs::path& file,
                           const std::vector<CTypedEntry>& entries) {
  for (const CTypedEntry& entry : entries) {
    if (list.is_on_other_list(entry.entry)) {
      throw std::runtime_error(FormatText("%s, line %d: the %s covers this address already",
                                          ShownPath(file).c_str(), entry.line, list.other_name));
    }
  }
}

// Both lists are saved before either is checked, so each is checked against the other as it ends
// up. A list that is not given stays as the settings file has it.
void WriteLists(const CPlainSettings& settings) {
  // Both are loaded even when only one file is given, since that file's entries are checked
  // against the other list.
  LoadWhitelist();
  LoadBlacklist();
  const std::pair<const CPlainList&, const std::optional<fs::path>&> lists[] = {
      {kBlacklist, settings.blacklist}, {kWhitelist, settings.whitelist}};
  std::vector<std::vector<CTypedEntry>> entries;
  for (const auto& [list, file] : lists) {
    // A list without a file still gets an empty vector, which keeps entries[i] in step with
    // lists[i] below.
    entries.push_back(file ? ReadAddresses(*file) : std::vector<CTypedEntry>{});
    if (file) SaveList(list, entries.back());
  }
  for (size_t i = 0; i < std::size(lists); ++i) {
    if (lists[i].second) CheckAgainstOtherList(lists[i].first, *lists[i].second, entries[i]);
  }
}

// Switches

CStringList BlockedCategories(const CPlainSettings& settings,
                              const CContentClassifier& classifier) {
  // Starts from the categories that are blocked now and takes out those to switch off. Names are
  // checked first, so that a misspelt one is an error and not silently without effect.
  const CStringList names = AllCategoryNames(classifier);
  for (const std::string& off : settings.categories_off) {
    if (!Contains(names, off)) {
      throw std::runtime_error("--off " + off + ": there is no category " + off +
                               "; the content file has " +
                               (names.empty() ? "none" : JoinWithChar(names, ',')));
    }
  }
  CStringList blocked;
  for (const std::string& name : CurrentChoices(classifier).blocked_categories) {
    if (!Contains(settings.categories_off, name)) blocked.push_back(name);
  }
  for (const std::string& off : settings.categories_off) {
    for (const std::string& name : blocked) {
      // With "Gambling" off but "Gambling-Lottery" still blocked, the ancestors of the latter
      // include "Gambling", which would come back on in the return below. So this is refused.
      if (Contains(WithAncestors(classifier, CStringList{name}), off)) {
        throw std::runtime_error("--off " + off + ": " + name + ", a category below " + off +
                                 ", keeps it on; switch that off too");
      }
    }
  }
  return WithAncestors(classifier, blocked);
}

// Options that are not given keep their present value. For that, the user options and each
// category's switch are read from the settings before CurrentChoices gathers them; otherwise the
// save could write the classifier's earlier switches over them.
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
    throw std::runtime_error(kCannotWriteSettings);
  }
}

// The lines that the filter ignores

// Why the filter ignores a line of one of its sections, or nothing when it reads the line.
using CLineCheck =
    std::function<std::optional<std::string>(std::string_view key, std::string_view value)>;

// The value is compared as it stands, quotes included. An empty one is refused first, since its
// key could still be a matching digest.
std::optional<std::string> CheckListLine(std::string_view key, std::string_view value) {
  if (value.empty()) return "the address is empty";
  if (key != SettingsDigest(value)) return "its key is not the digest of the address";
  return std::nullopt;
}

// Any value passes, since a digest does not show whether the password is the one meant.
std::optional<std::string> CheckPasswordLine(std::string_view key, std::string_view /*value*/) {
  if (!EqualsNoCase(key, "D")) return "the filter reads no such key";
  return std::nullopt;
}

// The filter reads the number at the start, and 0 without one.
std::optional<std::string> CheckLoggingValue(std::string_view value) {
  // The index of the first character after an optional sign. "-5" and "1x" pass, while "yes" and a
  // lone "-" do not.
  const size_t digit = value.starts_with('-') || value.starts_with('+') ? 1 : 0;
  if (value.size() > digit && value[digit] >= '0' && value[digit] <= '9') return std::nullopt;
  return "the value is no number, so the log file stays off";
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
  // The map is captured by value, since the returned function outlives this call.
  return [switches](std::string_view key, std::string_view value) -> std::optional<std::string> {
    if (EqualsNoCase(key, "Logging")) return CheckLoggingValue(value);
    const auto found = switches.find(ToLower(key));
    if (found == switches.end()) {
      for (const char* free : {"DataFolder", "PasswordHint", "InstallFolder"}) {
        if (EqualsNoCase(key, free)) return std::nullopt;
      }
      return "the filter reads no such key";
    }
    const std::string& name = found->second;
    // The digest covers the switch's name and its state, so the digest for "VideoGames0" counts
    // only under the key of that switch. Another switch's digest, or an empty value, counts as
    // neither.
    if (value == SettingsDigest(name + "1") || value == SettingsDigest(name + "0")) {
      return std::nullopt;
    }
    return "the value is not the digest for on or off, so the switch is on";
  };
}

struct CSectionCheck {
  CLineCheck check;
  bool reads_each_line;  // A list: every line counts, and is read as it stands.
};

// Reads the file as the system's reader does: blanks around a line, a key and a value do not count,
// a line that starts with ";" is a remark, and of a section or key that comes again only the first
// counts. A key's value is taken from that reader, which drops quotes around it.
class CSettingsLines {
 public:
  // The section names are in lower case because Take looks them up by ToLower.
  explicit CSettingsLines(const CContentClassifier& classifier)
      : checks_{{"contentfiltering", {MainLineCheck(classifier), false}},
                {"license", {CheckPasswordLine, false}},
                {"whitelist", {CheckListLine, true}},
                {"blacklist", {CheckListLine, true}}} {}

  // Why the filter ignores the line, or nothing.
  std::optional<std::string> Take(std::string_view line, int number) {
    // A "[" without any "]" is no header and goes on to be judged as a key line. The name runs to
    // the last "]": in "[License]" that is at 8, which leaves the 7 characters from 1.
    if (line.starts_with('[') && line.find(']') != line.npos) {
      StartSection(line.substr(1, line.rfind(']') - 1), number);
      return std::nullopt;
    }
    if (!section_) return "the line comes before any section";
    if (first_line_ != number_) {
      return FormatText("the section came before, at line %d, and only that one counts",
                        first_line_);
    }
    const auto check = checks_.find(ToLower(*section_));
    if (check == checks_.end()) return "the filter reads no such section";
    const CTextSplit split = SplitAtChar(line, '=');
    const std::string key(WithoutBlanksAround(split.left));
    if (check->second.reads_each_line)
      return check->second.check(key, WithoutBlanksAround(split.right));
    // A failed emplace leaves the first line's number in the map, which the message then shows.
    if (!keys_.emplace(ToLower(key), number).second) {
      return FormatText("the key came before, at line %d, and only that line counts",
                        keys_[ToLower(key)]);
    }
    // The reader finds the value by section and key, not by line. This is why repeated sections
    // and keys must have returned above: for them it would give the first line's value.
    return check->second.check(key, ReadIniString(*section_, key, "", kSettingsFile));
  }

  const std::optional<std::string>& Section() const { return section_; }

 private:
  // For a name seen before, emplace changes nothing and gives the earlier entry, so first_line_
  // stays at the first header. The keys start afresh, since the same key may stand in another
  // section.
  void StartSection(std::string_view name, int number) {
    section_ = std::string(name);
    number_ = number;
    first_line_ = sections_.emplace(ToLower(name), number).first->second;
    keys_.clear();
  }

  std::map<std::string, CSectionCheck> checks_;
  std::map<std::string, int>
      sections_;  // Where each section first starts, by its name in lower case.
  std::optional<std::string> section_;
  int number_ = 0;
  int first_line_ = 0;
  std::map<std::string, int> keys_;  // Of this section, as sections_.
};

}  // namespace

void WritePlainSettings(const CPlainSettings& settings, CContentClassifier& classifier) {
  WriteLists(settings);
  WriteChoices(settings, classifier);
  // The present hint is handed back in, so that a new password does not cost the user the hint.
  // Without a password in the settings, the stored one stays.
  if (settings.password && !WritePassword(*settings.password, ReadPasswordHint())) {
    throw std::runtime_error(kCannotWriteSettings);
  }
}

CStringList IgnoredSettingsLines(const CContentClassifier& classifier) {
  // A file that cannot be read counts as empty, and so gives no ignored lines.
  std::string text = ReadAnyFile(CFreshSettings::Path()).value_or("");
  const bool is_utf8_file = text.starts_with(kUtf8Mark);
  if (is_utf8_file) text.erase(0, kUtf8Mark.size());

  CSettingsLines reader(classifier);
  CStringList ignored;
  int number = 0;
  for (const std::string& whole_line : SplitToList(text, '\n')) {
    const std::string_view line = WithoutBlanksAround(whole_line);
    ++number;
    if (line.empty() || line.starts_with(';')) continue;
    std::optional<std::string> why = reader.Take(line, number);
    if (!why) continue;
    // Only a hint at the likely cause, added to a line that is ignored anyway. "Caf\xC3\xA9" gets
    // it; "Caf\xE9" does not, as a lone 0xE9 is not valid UTF-8.
    if (!is_utf8_file && !IsAscii(line) && IsUtf8(line)) {
      *why += "; the line is UTF-8, while the filter reads the file in the code page";
    }
    const std::string place = reader.Section() ? "[" + *reader.Section() + "] " : "";
    ignored.push_back(FormatText("line %d: ", number) + place + std::string(line) +
                      ": ignored, since " + *why);
  }
  return ignored;
}

std::string ShownPath(const fs::path& path) {
  std::string shown = ToUtf8(path.wstring());
  // Comes before the drive is looked for, so that "Z:\home\a" becomes "Z:/home/a" and then
  // "/home/a".
  std::ranges::replace(shown, '\\', '/');
  if (shown.starts_with("Z:/") || shown.starts_with("z:/")) shown.erase(0, 2);
  return shown;
}
