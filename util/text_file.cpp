#include "util/text_file.h"

#include <algorithm>

#include "platform/whole_file.h"
#include "util/text.h"

namespace {

// Ctrl-Z, where reading in text mode stops.
constexpr char kEndOfText = '\x1A';

std::string ToDiskForm(std::string_view text) { return ReplaceAll(text, "\n", "\r\n"); }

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
