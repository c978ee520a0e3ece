#include "util/text_file.h"

#include <algorithm>

#include "platform/whole_file.h"
#include "util/text.h"

namespace {

// Ctrl-Z, where reading in text mode stops.
constexpr char kEndOfText = '\x1A';

std::string ToDiskForm(std::string_view text) { return ReplaceAll(text, "\n", "\r\n"); }

// A file that cannot be read has nothing to end, and is then appended to as it is.
std::string BytesOrNone(const std::string& path) try {
  return ReadFileBytes(path);
} catch (const CFileOpenError&) {
  return {};
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path) try {
  std::string bytes = ReadFileBytes(path);
  bytes.resize(std::min(bytes.size(), bytes.find(kEndOfText)));
  return ReplaceAll(bytes, "\r\n", "\n");
} catch (const CFileError&) {
  return std::nullopt;
}

bool WriteTextFile(const std::string& path, std::string_view text) try {
  ReplaceFileBytes(path, ToDiskForm(text));
  return true;
} catch (const CFileError&) {
  return false;
}

bool AppendTextFile(const std::string& path, std::string_view text, std::string_view header) try {
  AppendFileBytes(path, ToDiskForm(text), ToDiskForm(header));
  return true;
} catch (const CFileError&) {
  return false;
}

bool AppendTextLines(const std::string& path, std::string_view lines) try {
  const std::string bytes = BytesOrNone(path);
  const size_t text_end = std::min(bytes.size(), bytes.find(kEndOfText));
  std::string addition = ToDiskForm(lines);
  if (text_end > 0 && bytes[text_end - 1] != '\n') addition.insert(0, "\r\n");
  if (text_end == bytes.size()) {
    AppendFileBytes(path, addition);
  } else {
    ReplaceFileBytes(path, bytes.substr(0, text_end) + addition + bytes.substr(text_end));
  }
  return true;
} catch (const CFileError&) {
  return false;
}
