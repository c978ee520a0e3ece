#pragma once

#include <windows.h>

#include <shlwapi.h>

#include <string>
#include <utility>

#include "util/win32/registry_path.h"

// A key of the local machine, open for writing, that is deleted with all that it holds.
class CTempKey : public CRegKeyPath {
 public:
  explicit CTempKey(std::string path) : CRegKeyPath(HKEY_LOCAL_MACHINE), path_(std::move(path)) {
    CreatePath(path_);
  }

  ~CTempKey() {
    Collapse();
    SHDeleteKeyA(HKEY_LOCAL_MACHINE, path_.c_str());
  }

 private:
  const std::string path_;
};
