// The profile functions over files held in memory, so that what keeps its settings in the INI
// file runs in every build. A file keeps what the system's keeps once it is written and read
// again: names compare without case, a line is read up to its first '=', and the white space and
// Ctrl-Zs around a key or a value are gone.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/code_page.h"
#include "util/number_text.h"
#include "util/win32/profile.h"

namespace {

struct CIniLine {
  std::string key;
  std::optional<std::string> value;  // Nothing for a line without '='.
};

using CIniSection = std::vector<CIniLine>;

std::string Trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r\x1A";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) + 1 - first));
}

CIniLine AsStored(std::string_view key, std::optional<std::string_view> value) {
  return {Trimmed(key), value ? std::optional(Trimmed(*value)) : std::nullopt};
}

CIniSection& Section(const std::string& section, const std::string& file) {
  static std::map<std::pair<std::string, std::string>, CIniSection> files;
  return files[{ToLower(file), ToLower(section)}];
}

CIniLine* Find(CIniSection& lines, std::string_view key) {
  for (CIniLine& line : lines) {
    if (EqualsNoCase(line.key, Trimmed(key))) return &line;
  }
  return nullptr;
}

}  // namespace

std::string ReadIniString(const std::string& section, const std::string& key,
                          const std::string& fallback, const std::string& file) {
  const CIniLine* line = Find(Section(section, file), key);
  if (!line || !line->value || line->value->empty()) return fallback;
  return line->value->substr(0, 4095);
}

int ReadIniInt(const std::string& section, const std::string& key, int fallback,
               const std::string& file) {
  const std::string text = ReadIniString(section, key, "", file);
  return text.empty() ? fallback : ParseWrappedInt(text);
}

bool WriteIniString(const std::string& section, const std::string& key, std::string_view value,
                    const std::string& file) {
  CIniSection& lines = Section(section, file);
  CIniLine stored = AsStored(key, AsIniLine(value));
  if (CIniLine* line = Find(lines, key)) {
    *line = std::move(stored);
  } else {
    lines.push_back(std::move(stored));
  }
  return true;
}

CStringList ReadIniSection(const std::string& section, const std::string& file) {
  CStringList lines;
  for (const CIniLine& line : Section(section, file)) {
    lines.push_back(line.value ? line.key + "=" + *line.value : line.key);
  }
  return lines;
}

bool WriteIniSection(const std::string& section, std::span<const std::string> lines,
                     const std::string& file) {
  CIniSection stored;
  size_t bytes = 1;
  for (const std::string& text : lines) {
    const std::string line = AsIniLine(text);
    if (line.empty()) continue;
    bytes += line.size() + 1;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      stored.push_back(AsStored(line, std::nullopt));
    } else {
      stored.push_back(AsStored(line.substr(0, equals), line.substr(equals + 1)));
    }
  }
  if (bytes > kIniSectionLimit) return false;
  Section(section, file) = std::move(stored);
  return true;
}
