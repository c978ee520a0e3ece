#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "util/path.h"

// Removes a profile file from the Windows folder at the end of a scope.
class CTempProfile {
 public:
  explicit CTempProfile(const std::string& name) {
    std::array<char, MAX_PATH> folder{};
    GetWindowsDirectoryA(folder.data(), folder.size());
    path_ = JoinPath(folder.data(), name);
  }
  ~CTempProfile() { DeleteFileA(path_.c_str()); }

 private:
  std::string path_;
};
