#include "platform/whole_file.h"

#include <atomic>
#include <utility>

#include "platform/code_page.h"
#include "platform/ignore_exceptions.h"

namespace {

std::atomic<int> g_CallsUntilFault = 0;

template <typename Error = CFileError>
void CountCall() {
  if (g_CallsUntilFault > 0 && --g_CallsUntilFault == 0) throw Error("Injected fault");
}

// Not derived from the file's own name, which may already be as long as a name can be.
std::string TemporaryPathBeside(const std::string& path) {
  static std::atomic<uint32_t> serial = 0;
  const std::string folder = path.substr(0, FindLastCharacter(path, "\\/") + 1);
  return folder + '~' + std::to_string(ProcessId()) + '-' + std::to_string(++serial) + ".tmp";
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  CountCall<CFileOpenError>();
  CFile file(path, CFile::Mode::kRead);
  std::string bytes;
  const uint64_t size = file.Size();
  if (size > bytes.max_size()) throw CFileError(path + ": File too large");
  bytes.resize(size);

  size_t filled = 0;
  while (filled < bytes.size()) {
    CountCall();
    const size_t count = file.Read(std::span(bytes).subspan(filled));
    if (count == 0) break;
    filled += count;
  }
  bytes.resize(filled);
  return bytes;
}

void ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  CFileReplacement replacement(path);
  replacement.Write(bytes);
  replacement.Commit();
}

void AppendFileBytes(const std::string& path, std::string_view bytes, std::string_view header) {
  CountCall<CFileOpenError>();
  CFile file(path, CFile::Mode::kAppend);
  CountCall();
  if (!header.empty() && file.Size() == 0) file.Write(header);
  file.Write(bytes);
}

CFileReplacement::CFileReplacement(std::string path)
    : path_(std::move(path)), temporary_path_(TemporaryPathBeside(path_)) {
  if (path_.empty()) throw CFileOpenError("No file name");
  CountCall<CFileOpenError>();
  temporary_.emplace(temporary_path_, CFile::Mode::kCreate);
}

CFileReplacement::~CFileReplacement() {
  temporary_.reset();
  // A stray temporary harms nothing, and the error that led here matters more.
  if (!temporary_path_.empty()) IgnoreExceptions([this] { RemoveFile(temporary_path_); });
}

void CFileReplacement::Write(std::string_view bytes) {
  CountCall();
  temporary_.value().Write(bytes);
}

void CFileReplacement::Commit() {
  CountCall();
  temporary_.value().Flush();
  temporary_.reset();
  try {
    CountCall();
    RenameFile(temporary_path_, path_, IfTargetExists::kReplace);
  } catch (const CFileError& error) {
    // Only now does a read-only target or an impossible name show.
    throw CFileOpenError(path_ + " cannot be replaced by " + error.what());
  }
  temporary_path_.clear();
}

CFileFault::CFileFault(int n) { g_CallsUntilFault = n; }

CFileFault::~CFileFault() { g_CallsUntilFault = 0; }

bool CFileFault::HasStruck() const { return g_CallsUntilFault == 0; }
