#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::string NativePath(std::string path) {
  std::ranges::replace(path, '\\', '/');
  return path;
}

std::string ErrorText(const std::string& path, int error = errno) {
  return path + ": " + std::generic_category().message(error);
}

int OpenFlags(CFile::Mode mode) {
  if (mode == CFile::Mode::kRead) return O_RDONLY;
  return O_WRONLY | O_CREAT | (mode == CFile::Mode::kAppend ? O_APPEND : O_TRUNC);
}

int Open(const std::string& path, CFile::Mode mode) {
  const std::string native = NativePath(path);
  std::error_code ignored;
  if (std::filesystem::is_directory(native, ignored)) throw CFileOpenError(ErrorText(path, EISDIR));
  const int descriptor = open(native.c_str(), OpenFlags(mode) | O_CLOEXEC, 0666);
  if (descriptor < 0) throw CFileOpenError(ErrorText(path));
  return descriptor;
}

}  // namespace

CFile::CFile(const std::string& path, Mode mode) : path_(path), handle_(Open(path, mode)) {}

CFile::~CFile() { close(handle_); }

uint64_t CFile::Size() const {
  struct stat status {};
  if (fstat(handle_, &status) != 0) throw CFileError(ErrorText(path_));
  return status.st_size;
}

size_t CFile::Read(std::span<char> buffer) {
  const ssize_t count = read(handle_, buffer.data(), buffer.size());
  if (count < 0) throw CFileError(ErrorText(path_));
  return count;
}

void CFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(handle_, bytes.data(), bytes.size());
    if (count <= 0) throw CFileError(ErrorText(path_));
    bytes.remove_prefix(count);
  }
}

void CFile::Flush() {
  if (fsync(handle_) != 0) throw CFileError(ErrorText(path_));
}

void RenameFile(const std::string& from, const std::string& to, IfTargetExists if_exists) {
  const std::string target = NativePath(to);
  if (if_exists == IfTargetExists::kFail && access(target.c_str(), F_OK) == 0) {
    throw CFileError(ErrorText(to, EEXIST));
  }
  if (std::rename(NativePath(from).c_str(), target.c_str()) != 0) throw CFileError(ErrorText(from));
}

void RemoveFile(const std::string& path) {
  if (unlink(NativePath(path).c_str()) != 0) throw CFileError(ErrorText(path));
}

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry :
       std::filesystem::directory_iterator(NativePath(folder + '\\'), ignored)) {
    if (!entry.is_directory(ignored)) names.push_back(entry.path().filename());
  }
  return names;
}

std::string CurrentFolder() {
  std::error_code ignored;
  std::string folder = std::filesystem::current_path(ignored);
  std::ranges::replace(folder, '/', '\\');
  return folder;
}

uint32_t ProcessId() { return getpid(); }
