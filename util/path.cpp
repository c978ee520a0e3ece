#include "util/path.h"

#include <algorithm>

#include "platform/code_page.h"
#include "util/lists.h"

namespace {

bool HasForbiddenCharacter(std::string_view name) {
  const auto is_control = [](unsigned char c) { return c < ' '; };
  return std::ranges::any_of(name, is_control) ||
         FindLastCharacter(name, kNotInFileNames) != std::string_view::npos;
}

// Windows drops final dots and blanks, so ".. " leaves the folder as ".." does.
bool IsOnlyDots(std::string_view name) {
  return name.find_first_not_of(". ") == std::string_view::npos;
}

// A device stays one with any extension.
bool IsDevice(std::string_view name) {
  constexpr std::string_view kDevices[] = {"con",    "prn",    "aux",    "nul",
                                           "clock$", "conin$", "conout$"};
  constexpr std::string_view kPortNumbers = "123456789\xB9\xB2\xB3";  // Superscripts count, too.
  std::string stem = ToLower(SplitAtChar(name, '.').left);
  TrimTrailingChar(stem, ' ');
  const bool is_port = stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
                       Contains(kPortNumbers, stem.back());
  return is_port || Contains(kDevices, stem);
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
  return std::string(folder).append("\\").append(name);
}

std::string DirectoryPart(std::string_view path) {
  const size_t backslash = FindLastCharacter(path, "\\");
  return backslash == std::string_view::npos ? "" : std::string(path.substr(0, backslash));
}

std::string PathInFolder(std::string_view folder, std::string_view name) {
  if (HasForbiddenCharacter(name) || IsOnlyDots(name) || IsDevice(name)) return {};
  return JoinPath(folder, name);
}
