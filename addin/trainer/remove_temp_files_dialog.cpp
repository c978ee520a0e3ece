#include "addin/trainer/remove_temp_files_dialog.h"

#include <commdlg.h>

#include <array>
#include <optional>

#include "addin/resources/trainer_dialog_ids.h"
#include "classifier/data_folder.h"
#include "util/list_file.h"
#include "util/path.h"

namespace {

using CPathBuffer = std::array<char, 4096>;

// Also for a path that names no folder.
std::string FolderOf(const std::string& path) {
  CPathBuffer full_path{};
  GetFullPathNameA(path.c_str(), full_path.size(), full_path.data(), nullptr);
  return DirectoryPart(full_path.data());
}

std::optional<std::string> AskForListFile(HWND owner, const std::string& suggestion) {
  CPathBuffer path{};
  suggestion.copy(path.data(), path.size() - 1);

  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner;
  request.lpstrFilter = "Data Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
  request.lpstrDefExt = "txt";
  request.lpstrFile = path.data();
  request.nMaxFile = path.size();
  request.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;  // The current folder is the browser's.
  if (!GetOpenFileNameA(&request)) return std::nullopt;
  return path.data();
}

}  // namespace

CRemoveTempFilesDlg::CRemoveTempFilesDlg(HWND parent) : CDialog(IDD_REMOVE_TEMP_FILES, parent) {}

void CRemoveTempFilesDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_LIST_PATH, list_path_);
  exchange.Check(IDC_FOLLOW_INCLUDES, follow_includes_);
}

void CRemoveTempFilesDlg::OnButton(int id) {
  if (id == IDC_BROWSE) OnBrowse();
}

void CRemoveTempFilesDlg::OnOK() {
  TakeValues();
  CStringList urls;
  ReadTextLines(list_path_, urls, {.skip_includes = !follow_includes_});

  const std::string cache_folder = PageCacheFolder(FolderOf(list_path_));
  for (const std::string& url : urls) DeleteFileA(PageFileName(url, cache_folder).c_str());
  Close(IDOK);
}

void CRemoveTempFilesDlg::OnBrowse() {
  TakeValues();
  list_path_ = AskForListFile(Handle(), list_path_).value_or(list_path_);
  ShowValues();
}
