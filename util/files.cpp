#include "util/files.h"

#include <vector>

#include "platform/whole_file.h"
#include "util/logger.h"
#include "util/path.h"

namespace {

constexpr size_t kCopyBlockSize = 1 << 16;

void CopyBytes(const std::string& source_path, const std::string& destination_path) {
  std::optional<CFile> source(std::in_place, source_path, CFile::Mode::kRead);
  CFileReplacement destination(destination_path);
  std::vector<char> block(kCopyBlockSize);
  while (const size_t count = source->Read(block)) destination.Write({block.data(), count});
  source.reset();  // It may be the very file that is about to be replaced.
  destination.Commit();
}

}  // namespace

void FileRename(const std::string& from, const std::string& to) try {
  RenameFile(from, to, IfTargetExists::kFail);
} catch (const CFileError& error) {
  GetLogger().Printf(0, "FileRename: Error - %s", error.what());
}

void FileCopy(const std::string& source, const std::string& destination) try {
  CopyBytes(source, destination);
} catch (const CFileError& error) {
  GetLogger().Printf(0, "FileCopy: Error - %s", error.what());
}

void FileRemove(const std::string& path) try { RemoveFile(path); } catch (const CFileError& error) {
  GetLogger().Printf(0, "FileRemove: Error - %s", error.what());
}

bool CanCreateFile(const std::string& path) try {
  const CFile file(path, CFile::Mode::kAppend);
  return true;
} catch (const CFileError&) {
  return false;
}

CFolderPath::CFolderPath(std::string_view folder, std::string_view name, void* user_value)
    : path_(JoinPath(folder.empty() ? CurrentFolder() : folder, name)), user_value_(user_value) {}

CFolderPath::CFolderPath(std::string_view name, void* user_value) : user_value_(user_value) {
  const std::string folder = CurrentFolder();
  path_ = folder.empty() ? std::string(name) : JoinPath(folder, name);
}
