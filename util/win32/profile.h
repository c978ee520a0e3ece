#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "util/text.h"

// INI files. A file name without a folder lies in the Windows folder. Every call goes to the file,
// and a file that cannot be read holds nothing. Each write tells whether it succeeded.

// An empty value reads like a missing one. At most 4095 characters are read.
std::string ReadIniString(const std::string& section, const std::string& key,
                          const std::string& fallback, const std::string& file);
int ReadIniInt(const std::string& section, const std::string& key, int fallback,
               const std::string& file);

[[nodiscard]] bool WriteIniString(const std::string& section, const std::string& key,
                                  std::string_view value, const std::string& file);

// A negative value is stored as unsigned: -1 is 4294967295.
[[nodiscard]] bool WriteIniInt(const std::string& section, const std::string& key, int value,
                               const std::string& file);

// A whole section as "key=value" lines. With one byte after each they must stay below this size:
// a larger section is read as far as its lines fit, and is not written at all.
inline constexpr size_t kIniSectionLimit = 0x400000;

CStringList ReadIniSection(const std::string& section, const std::string& file);
[[nodiscard]] bool WriteIniSection(const std::string& section, std::span<const std::string> lines,
                                   const std::string& file);

// A text as the writers store it: up to its first NUL, and with a blank for each line break, so
// that it cannot add keys or sections.
// Inline, so that a stand-in for the system's file in a test stores it alike.
inline std::string AsIniLine(std::string_view text) {
  std::string line = ReplaceAll(text.substr(0, text.find('\0')), "\r\n", " ");
  std::ranges::replace_if(
      line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}
