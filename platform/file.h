#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The system's files. Paths use backslashes on every system. Most callers want whole_file.h.

class CFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file could not be opened or created, so nothing was read or changed.
class CFileOpenError : public CFileError {
 public:
  using CFileError::CFileError;
};

// An open file, shared with other readers and writers. Every operation throws CFileError.
class CFile {
 public:
  enum class Mode {
    kRead,
    kCreate,  // Empties an existing file.
    kAppend,  // Creates a missing file.
  };

  CFile(const std::string& path, Mode mode);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  ~CFile();

  uint64_t Size() const;

  // The number of bytes read; 0 at the end of the file.
  size_t Read(std::span<char> buffer);
  void Write(std::string_view bytes);

  // Returns once the bytes are on the disk.
  void Flush();

  // Borrowed: a HANDLE on Windows, else a file descriptor.
  intptr_t SystemHandle() const { return handle_; }

 private:
  std::string path_;
  intptr_t handle_;
};

enum class IfTargetExists { kFail, kReplace };

// Both throw CFileError.
void RenameFile(const std::string& from, const std::string& to, IfTargetExists if_exists);
void RemoveFile(const std::string& path);

// The names of a folder's files, without its folders, in no set order. None for a missing folder.
std::vector<std::string> ListFiles(const std::string& folder);

// Empty when it cannot be read.
std::string CurrentFolder();

uint32_t ProcessId();
