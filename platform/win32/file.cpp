#include "platform/file.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/win32/system.h"

namespace {

// Network drives refuse very large single transfers.
constexpr size_t kLargestTransfer = 1 << 24;

std::string ErrorText(const std::string& path) {
  const DWORD error = GetLastError();
  return path + ": " + SystemErrorText(error);
}

HANDLE Open(const std::string& path, CFile::Mode mode) {
  const auto open = [&](DWORD access, DWORD disposition) {
    return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  if (mode == CFile::Mode::kRead) return open(GENERIC_READ, OPEN_EXISTING);
  if (mode == CFile::Mode::kCreate) return open(GENERIC_WRITE, CREATE_ALWAYS);
  // With this right alone, every write lands at the end, whatever other processes append.
  return open(FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, OPEN_ALWAYS);
}

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

DWORD TransferSize(size_t size) { return static_cast<DWORD>(std::min(size, kLargestTransfer)); }

}  // namespace

CFile::CFile(const std::string& path, Mode mode)
    : path_(path), handle_(reinterpret_cast<intptr_t>(Open(path, mode))) {
  if (AsHandle(handle_) == INVALID_HANDLE_VALUE) throw CFileOpenError(ErrorText(path));
}

CFile::~CFile() { CloseHandle(AsHandle(handle_)); }

uint64_t CFile::Size() const {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(AsHandle(handle_), &size)) throw CFileError(ErrorText(path_));
  return size.QuadPart;
}

size_t CFile::Read(std::span<char> buffer) {
  DWORD count = 0;
  if (!ReadFile(AsHandle(handle_), buffer.data(), TransferSize(buffer.size()), &count, nullptr)) {
    throw CFileError(ErrorText(path_));
  }
  return count;
}

void CFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD count = 0;
    const bool written =
        WriteFile(AsHandle(handle_), bytes.data(), TransferSize(bytes.size()), &count, nullptr);
    if (!written || count == 0) throw CFileError(ErrorText(path_));
    bytes.remove_prefix(count);
  }
}

void CFile::Flush() {
  if (!FlushFileBuffers(AsHandle(handle_))) throw CFileError(ErrorText(path_));
}

void RenameFile(const std::string& from, const std::string& to, IfTargetExists if_exists) {
  const DWORD flags = if_exists == IfTargetExists::kReplace
                          ? MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH
                          : MOVEFILE_COPY_ALLOWED;
  if (!MoveFileExA(from.c_str(), to.c_str(), flags)) throw CFileError(ErrorText(from));
}

void RemoveFile(const std::string& path) {
  if (!DeleteFileA(path.c_str())) throw CFileError(ErrorText(path));
}

std::vector<std::string> ListFiles(const std::string& folder) {
  WIN32_FIND_DATAA entry{};
  const HANDLE first = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (first == INVALID_HANDLE_VALUE) return {};
  const std::unique_ptr<void, decltype(&FindClose)> search(first, &FindClose);

  std::vector<std::string> names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(entry.cFileName);
  } while (FindNextFileA(search.get(), &entry));
  return names;
}

std::string CurrentFolder() {
  std::array<char, 4096> buffer{};
  const DWORD length = GetCurrentDirectoryA(buffer.size(), buffer.data());
  return {buffer.data(), length < buffer.size() ? length : 0};
}

uint32_t ProcessId() { return GetCurrentProcessId(); }
