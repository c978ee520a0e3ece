#include "platform/win32/application.h"

#include <array>

#include "platform/code_page.h"

// The linker's name for the first byte of the module.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

CApplication* g_Application = nullptr;

std::string ProfileName() { return ApplicationName() + ".ini"; }

}  // namespace

HINSTANCE ModuleInstance() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

std::string ModulePath() {
  std::array<char, 4096> buffer{};
  return {buffer.data(), GetModuleFileNameA(ModuleInstance(), buffer.data(), buffer.size())};
}

std::string ApplicationName() {
  const std::string path = ModulePath();
  const std::string file_name = path.substr(FindLastCharacter(path, "\\") + 1);
  return file_name.substr(0, FindLastCharacter(file_name, "."));
}

std::string LoadResourceString(UINT id) {
  std::string text(32768, '\0');
  text.resize(LoadStringA(ModuleInstance(), id, text.data(), static_cast<int>(text.size())));
  return text;
}

std::string ReadApplicationProfile(const std::string& section, const std::string& key) {
  std::array<char, 4096> buffer{};
  GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(), buffer.size(),
                           ProfileName().c_str());
  return buffer.data();
}

bool WriteApplicationProfile(const std::string& section, const std::string& key,
                             const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                    ProfileName().c_str());
}

CApplication::CApplication() { g_Application = this; }

CApplication::~CApplication() { g_Application = nullptr; }

CApplication* CApplication::Current() { return g_Application; }

void CApplication::ShowHelp() const {
  const std::string path = ModulePath();
  const std::string help_file = path.substr(0, FindLastCharacter(path, ".")) + ".hlp";
  WinHelpA(MainWindow(), help_file.c_str(), HELP_FINDER, 0);
}

HWND DefaultOwnerWindow() {
  if (const HWND active = GetActiveWindow()) return active;
  const CApplication* application = CApplication::Current();
  return application && application->IsOnMainThread() ? application->MainWindow() : nullptr;
}
