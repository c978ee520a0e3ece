#pragma once

#include <string>

#include "platform/win32/dialog.h"

// Asks for an address list, and deletes its pages from the page cache beside it.
class CRemoveTempFilesDlg : public CDialog {
 public:
  explicit CRemoveTempFilesDlg(HWND parent = nullptr);

 private:
  void DoDataExchange(CDataExchange& exchange) override;
  void OnButton(int id) override;
  void OnOK() override;

  void OnBrowse();

  std::string list_path_;
  bool follow_includes_ = false;
};
