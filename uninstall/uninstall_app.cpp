#include "uninstall/uninstall_app.h"

#include "platform/file.h"
#include "uninstall/password_dialog.h"
#include "uninstall/resource_ids.h"
#include "uninstall/uninstall_filter.h"
#include "util/path.h"

namespace {

constexpr char kMarkerFile[] = "Vandreth.txt";

bool CreateMarker() try {
  const CFile marker(kMarkerFile, CFile::Mode::kCreate);
  return true;
} catch (const CFileError&) {
  return false;
}

// An earlier run wrote its marker into the install folder, or else where it was started.
void RemoveMarkers() {
  DeleteFileA(kMarkerFile);
  const std::string install_folder = ReadInstallFolder();
  if (!install_folder.empty()) DeleteFileA(JoinPath(install_folder, kMarkerFile).c_str());
}

}  // namespace

bool CUninstallApp::InitInstance() {
  CUninstallPasswordDlg dialog;
  SetMainWindow(&dialog);
  if (dialog.IsPasswordEmpty()) {
    Finish(UninstallFilter());
  } else if (dialog.DoModal()) {
    Finish(dialog.Outcome());
  } else {
    RemoveMarkers();
  }
  SetMainWindow(nullptr);
  return false;
}

void CUninstallApp::OnCommand(int id) {
  if (id == ID_HELP) ShowHelp();
}

// Without the library nothing was tried, so nothing tells the caller that the filter has gone.
void CUninstallApp::Finish(UninstallOutcome outcome) {
  if (outcome == UninstallOutcome::kLibraryMissing) {
    RemoveMarkers();
    failed_ = true;
    return;
  }
  const bool marked = CreateMarker();
  failed_ = outcome != UninstallOutcome::kRemoved || !marked;
}
