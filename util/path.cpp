#include "util/path.h"

#include "platform/code_page.h"

std::string JoinPath(std::string_view folder, std::string_view name) {
  return std::string(folder).append("\\").append(name);
}

std::string DirectoryPart(std::string_view path) {
  const size_t backslash = FindLastCharacter(path, "\\");
  return backslash == std::string_view::npos ? "" : std::string(path.substr(0, backslash));
}
