#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/file.h"

// Everything here throws CFileOpenError for a file that cannot be opened or created, and
// CFileError for what goes wrong after that.

std::string ReadFileBytes(const std::string& path);

// Whatever goes wrong, the path holds either all the old bytes or all the new ones.
void ReplaceFileBytes(const std::string& path, std::string_view bytes);

// The header comes first when the file is new or empty.
void AppendFileBytes(const std::string& path, std::string_view bytes, std::string_view header = {});

// ReplaceFileBytes in pieces. They go to a temporary beside the file, which Commit renames over it.
class CFileReplacement {
 public:
  explicit CFileReplacement(std::string path);
  ~CFileReplacement();

  void Write(std::string_view bytes);
  void Commit();

 private:
  std::string path_;
  std::string temporary_path_;  // Empty once committed.
  std::optional<CFile> temporary_;
};

// For tests: while it lives, the n-th system call of the operations above fails, counted from 1.
class CFileFault {
 public:
  explicit CFileFault(int n);
  CFileFault(const CFileFault&) = delete;
  CFileFault& operator=(const CFileFault&) = delete;
  ~CFileFault();

  bool HasStruck() const;
};
