#include "util/text.h"

#include <algorithm>
#include <cstdio>

#include "util/tokenizer.h"

namespace {

constexpr size_t kNowhere = std::string_view::npos;

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

CStringList SplitAtEvery(std::string_view text, std::string_view separator) {
  CStringList pieces;
  for (size_t end = 0; !separator.empty() && (end = text.find(separator)) != kNowhere;) {
    pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  pieces.emplace_back(text);
  return pieces;
}

void CutOut(std::string& text, size_t start, size_t end, std::string* left) {
  if (left) *left = text.substr(0, start);
  text.erase(0, end);
}

}  // namespace

std::string FormatText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string text = FormatTextV(format, arguments);
  va_end(arguments);
  return text;
}

std::string FormatTextV(const char* format, va_list arguments) {
  va_list measured;
  va_copy(measured, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measured);
  va_end(measured);

  std::string text(std::max(length, 0), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

std::string ReplaceAll(std::string_view text, std::string_view search,
                       std::string_view replacement) {
  std::string result;
  for (size_t at = 0; !search.empty() && (at = text.find(search)) != kNowhere;) {
    result.append(text.substr(0, at)).append(replacement);
    text.remove_prefix(at + search.size());
  }
  result.append(text);
  return result;
}

std::string RemoveChars(std::string_view text, std::string_view characters) {
  std::string result(text);
  std::erase_if(result, [&](char c) { return characters.find(c) != kNowhere; });
  return result;
}

std::string PadRight(std::string_view text, size_t length, char padding) {
  std::string result(text);
  if (result.size() < length) result.resize(length, padding);
  return result;
}

std::string PrefixLines(std::string_view prefix, std::string_view text) {
  std::string result;
  char previous = '\n';
  for (const char c : text) {
    if (IsLineBreak(previous) && !IsLineBreak(c)) result += prefix;
    result += c;
    previous = c;
  }
  return result;
}

bool TrimLeadingChar(std::string& text, char c) {
  const bool had_one = text.starts_with(c);
  text.erase(0, text.find_first_not_of(c));
  return had_one;
}

bool TrimTrailingChar(std::string& text, char c) {
  const bool had_one = text.ends_with(c);
  text.erase(text.find_last_not_of(c) + 1);
  return had_one;
}

CTextSplit SplitAtChar(std::string_view text, char separator) {
  const size_t at = text.find(separator);
  if (at == kNowhere) return {text, {}, false};
  return {text.substr(0, at), text.substr(at + 1), true};
}

std::optional<size_t> SplitAtSubstring(std::string_view search, std::string& text,
                                       std::string* left) {
  const size_t at = text.find(search);
  if (at == kNowhere) return std::nullopt;
  CutOut(text, at, at + search.size(), left);
  return at;
}

std::optional<size_t> SplitAtSeparatorRun(std::string_view separators, int shortest,
                                          std::string& text, std::string* left) {
  for (size_t start = text.find_first_of(separators); start != kNowhere;) {
    const size_t end = std::min(text.find_first_not_of(separators, start), text.size());
    if (end - start >= static_cast<size_t>(std::max(shortest, 1))) {
      CutOut(text, start, end, left);
      return end;
    }
    start = text.find_first_of(separators, end);
  }
  return std::nullopt;
}

CStringList SplitTokens(std::string_view text, std::string_view delimiters) {
  CStringList tokens;
  ForEachToken(text, CCharSet(delimiters),
               [&](std::string_view token) { tokens.emplace_back(token); });
  return tokens;
}

CStringList SplitToList(std::string_view text, char separator) {
  return SplitAtEvery(text, {&separator, 1});
}

CStringList SplitToListKeepSeparator(std::string_view text, char separator) {
  CStringList pieces = SplitToList(text, separator);
  for (size_t i = 0; i + 1 < pieces.size(); ++i) pieces[i] += separator;
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

CStringList SplitToListAtString(std::string_view text, std::string_view separator) {
  CStringList pieces = SplitAtEvery(text, separator);
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

CStringList SplitChars(std::string_view text) {
  CStringList characters;
  for (const char c : text) characters.emplace_back(1, c);
  return characters;
}

std::string JoinWithString(std::span<const std::string> texts, std::string_view separator) {
  std::string result;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) result += separator;
    result += texts[i];
  }
  return result;
}

std::string JoinWithChar(std::span<const std::string> texts, char separator) {
  return JoinWithString(texts, {&separator, 1});
}

std::string JoinStrings(std::span<const std::string> texts) { return JoinWithString(texts, ""); }
