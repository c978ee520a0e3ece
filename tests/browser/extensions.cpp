#include "tests/browser/extensions.h"

#include <objbase.h>

#include <optional>

#include "platform/code_page.h"
#include "platform/win32/wide_text.h"
#include "util/path.h"
#include "util/text.h"
#include "util/win32/registry_path.h"

namespace {

constexpr char kHelperObjectsKey[] =
    R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Browser Helper Objects)";
constexpr char kExtensionsKey[] = R"(SOFTWARE\Microsoft\Internet Explorer\Extensions)";
constexpr char kRunsComObject[] = "{1FBA04EE-3024-11D2-8F1F-0000F87ABD16}";

CStringList SubkeyNames(const char* path) {
  CStringList names;
  CRegKeyPath(HKEY_LOCAL_MACHINE).EnumSubKeys(path, names);
  return names;
}

std::string ValueText(const std::string& path, const char* name) {
  CRegKeyPath key(HKEY_LOCAL_MACHINE);
  return key.OpenPath(path, CRegKeyPath::Access::kRead) ? key.ReadString(name) : "";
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
