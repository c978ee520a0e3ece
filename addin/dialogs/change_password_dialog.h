#pragma once

#include <optional>
#include <string>

#include "addin/settings_file.h"
#include "platform/win32/dialog.h"

// Sets the administrator password and its hint. An empty new password removes it.
class CChangePasswordDlg : public CDialog {
 public:
  explicit CChangePasswordDlg(HWND parent = nullptr);

 private:
  void DoDataExchange(CDataExchange& exchange) override;
  void OnOK() override;

  // Each password is nothing when it holds a character that the code page lacks.
  std::string old_hint_ = ReadPasswordHint();
  std::optional<std::string> old_password_;
  std::optional<std::string> new_password_;
  std::optional<std::string> confirmation_;
  std::string new_hint_ = old_hint_;
};
