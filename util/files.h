#pragma once

#include <string>
#include <string_view>

// These three log a failure at level 0, and tell their caller nothing.
void FileRename(const std::string& from, const std::string& to);
void FileCopy(const std::string& source, const std::string& destination);
void FileRemove(const std::string& path);

// Creates a missing file, and leaves an existing one's content alone.
bool CanCreateFile(const std::string& path);

// The full path of one file, with a value of the caller's attached.
class CFolderPath {
 public:
  // An empty or omitted folder is the current one.
  CFolderPath(std::string_view folder, std::string_view name, void* user_value);
  CFolderPath(std::string_view name, void* user_value);

  const std::string& Path() const { return path_; }
  void* UserValue() const { return user_value_; }

  void RemoveFile() const { FileRemove(path_); }

 private:
  std::string path_;
  void* user_value_;
};
