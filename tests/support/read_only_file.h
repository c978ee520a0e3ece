#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/win32/handle.h"

// While it lives, the file can be read but neither written nor replaced. The read-only attribute
// would not do: under Wine it does not stop the superuser. A missing file is created.
class CReadOnlyFile {
 public:
  explicit CReadOnlyFile(const std::string& path) {
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("Cannot open " + path);
    file_.reset(file);
  }

 private:
  CKernelHandle file_;
};
