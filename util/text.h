#pragma once

#include <cstdarg>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Editing, splitting and joining texts. Characters are bytes, and case matters.

using CStringList = std::vector<std::string>;

// Has the compiler check a call's arguments against its printf format.
#ifdef __MINGW32__
#define PRINTF_FORMAT(format_position, first_argument) \
  [[gnu::format(gnu_printf, format_position, first_argument)]]
#else
#define PRINTF_FORMAT(format_position, first_argument) \
  [[gnu::format(printf, format_position, first_argument)]]
#endif

// printf into a text of any length.
PRINTF_FORMAT(1, 2) std::string FormatText(const char* format, ...);
PRINTF_FORMAT(1, 0) std::string FormatTextV(const char* format, va_list arguments);

// Editing

// Leftmost first and without overlap. An empty search text occurs nowhere.
[[nodiscard]] std::string ReplaceAll(std::string_view text, std::string_view search,
                                     std::string_view replacement);
[[nodiscard]] std::string RemoveChars(std::string_view text, std::string_view characters);
[[nodiscard]] std::string PadRight(std::string_view text, size_t length, char padding);

// Puts the prefix before every line that is not empty.
[[nodiscard]] std::string PrefixLines(std::string_view prefix, std::string_view text);

// Both remove a whole run, and tell whether there was one.
bool TrimLeadingChar(std::string& text, char c);
bool TrimTrailingChar(std::string& text, char c);

inline void SwapStrings(std::string& a, std::string& b) { a.swap(b); }

// Splitting in two

// Views into the text that was split. Without a separator, all of it is on the left.
struct CTextSplit {
  std::string_view left;
  std::string_view right;
  bool found = false;
};

CTextSplit SplitAtChar(std::string_view text, char separator);

// Cuts `text` down to what follows the first `search`, and returns where that stood.
// Without one, nothing changes.
std::optional<size_t> SplitAtSubstring(std::string_view search, std::string& text,
                                       std::string* left = nullptr);

// Cuts `text` down to what follows the first run of at least `shortest` separators, and returns
// where that rest began. Without such a run, nothing changes.
std::optional<size_t> SplitAtSeparatorRun(std::string_view separators, int shortest,
                                          std::string& text, std::string* left = nullptr);

// Splitting into lists

// The non-empty pieces between any of the delimiters.
CStringList SplitTokens(std::string_view text, std::string_view delimiters);

// Every piece, also the empty ones: always one more than there are separators.
CStringList SplitToList(std::string_view text, char separator);

// Each piece with its separator, then the rest unless it is empty.
CStringList SplitToListKeepSeparator(std::string_view text, char separator);

// Every piece but an empty last one. An empty separator occurs nowhere.
CStringList SplitToListAtString(std::string_view text, std::string_view separator);

CStringList SplitChars(std::string_view text);

// Joining

std::string JoinWithString(std::span<const std::string> texts, std::string_view separator);
std::string JoinWithChar(std::span<const std::string> texts, char separator);
std::string JoinStrings(std::span<const std::string> texts);

// Joins what `to_text` makes of each element.
template <typename Range, typename ToText>
std::string JoinAsText(const Range& elements, std::string_view separator, ToText to_text) {
  CStringList texts;
  for (const auto& element : elements) texts.emplace_back(to_text(element));
  return JoinWithString(texts, separator);
}
