#include "tests/browser/extensions.h"

#include <objbase.h>
#include <shlwapi.h>

#include <array>
#include <optional>

#include "platform/code_page.h"
#include "platform/win32/wide_text.h"
#include "util/path.h"
#include "util/text.h"

namespace {

constexpr char kHelperObjectsKey[] =
    R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Browser Helper Objects)";
constexpr char kExtensionsKey[] = R"(SOFTWARE\Microsoft\Internet Explorer\Extensions)";
constexpr char kRunsComObject[] = "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}";

CStringList SubkeyNames(const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  CStringList names;
  std::array<char, MAX_PATH> name{};
  while (RegEnumKeyA(key, names.size(), name.data(), name.size()) == ERROR_SUCCESS) {
    names.emplace_back(name.data());
  }
  RegCloseKey(key);
  return names;
}

std::string ValueText(const std::string& path, const char* name) {
  std::array<char, MAX_PATH> text{};
  DWORD size = text.size() - 1;
  SHGetValueA(HKEY_LOCAL_MACHINE, path.c_str(), name, nullptr, text.data(), &size);
  return text.data();
}

std::optional<CLSID> ParseClassId(const std::string& text) {
  CLSID id{};
  if (FAILED(CLSIDFromString(ToWide(text).c_str(), &id))) return std::nullopt;
  return id;
}

}  // namespace

std::vector<CLSID> RegisteredHelperObjects() {
  std::vector<CLSID> helpers;
  for (const std::string& name : SubkeyNames(kHelperObjectsKey)) {
    if (const auto id = ParseClassId(name)) helpers.push_back(*id);
  }
  return helpers;
}

std::vector<CToolsCommand> RegisteredToolsCommands() {
  std::vector<CToolsCommand> commands;
  for (const std::string& name : SubkeyNames(kExtensionsKey)) {
    const std::string path = JoinPath(kExtensionsKey, name);
    const auto handler = ParseClassId(ValueText(path, "ClsidExtension"));
    if (handler && EqualsNoCase(ValueText(path, "CLSID"), kRunsComObject)) {
      commands.push_back({ValueText(path, "MenuText"), *handler});
    }
  }
  return commands;
}
