/*
 * Deletes the settings file both before and after a scope, so that no test sees what another one
 * stored.
 */
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "addin/settings_file.h"
#include "util/path.h"

// Starts without a settings file, and leaves none behind.
class CFreshSettings {
 public:
  CFreshSettings() { Remove(); }
  CFreshSettings(const CFreshSettings&) = delete;
  CFreshSettings& operator=(const CFreshSettings&) = delete;
  ~CFreshSettings() { Remove(); }

  // The profile functions look for a bare file name in the Windows folder, but DeleteFileA does
  // not, so it needs the full path.
  static std::string Path() {
    std::array<char, MAX_PATH> folder{};
    GetWindowsDirectoryA(folder.data(), folder.size());
    return JoinPath(folder.data(), kSettingsFile);
  }

 private:
  static void Remove() {
    DeleteFileA(Path().c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, kSettingsFile);  // Drops cached values.
  }
};
