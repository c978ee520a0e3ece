#pragma once

#include <windows.h>

#include <string>

#include "platform/whole_file.h"
#include "platform/win32/application.h"
#include "tests/support/temp_folder.h"
#include "util/path.h"
#include "util/text_file.h"

// Puts the recorder under a tool's name into a new current folder, where the system looks early.
class CRecordedTool {
 public:
  explicit CRecordedTool(const std::string& name) {
    folder_.Write(name, ReadFileBytes(JoinPath(DirectoryPart(ModulePath()), "recorder.exe")));
    SetCurrentDirectoryA(folder_.Path().c_str());
  }
  ~CRecordedTool() { SetCurrentDirectoryA(former_folder_.c_str()); }

  std::string CommandLines() const {
    return ReadTextFile(folder_.PathOf("record.txt")).value_or("");
  }

 private:
  const std::string former_folder_ = CurrentFolder();
  const CTempFolder folder_;
};
