#include "tests/support/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/whole_file.h"
#include "util/path.h"
#include "util/text.h"

namespace fs = std::filesystem;

namespace {

fs::path SystemPath(std::string path) {
  std::ranges::replace(path, '\\', '/');
  return path;
}

}  // namespace

CTempFolder::CTempFolder() {
  static std::atomic<int> serial = 0;
  fs::path folder;
  do {
    folder = fs::temp_directory_path() / FormatText("morlaven-%u-%d", ProcessId(), ++serial);
  } while (!fs::create_directory(folder));
  path_ = ReplaceAll(folder.string(), "/", "\\");
}

CTempFolder::~CTempFolder() {
  std::error_code ignored;
  fs::remove_all(SystemPath(path_), ignored);
}

std::string CTempFolder::PathOf(std::string_view name) const { return JoinPath(path_, name); }

std::string CTempFolder::Write(std::string_view name, std::string_view bytes) const {
  CFile(PathOf(name), CFile::Mode::kCreate).Write(bytes);
  return PathOf(name);
}

std::string CTempFolder::MakeFolder(std::string_view name) const {
  fs::create_directories(SystemPath(PathOf(name)));
  return PathOf(name);
}

std::string CTempFolder::Read(std::string_view name) const { return ReadFileBytes(PathOf(name)); }

bool CTempFolder::Has(std::string_view name) const { return fs::exists(SystemPath(PathOf(name))); }
