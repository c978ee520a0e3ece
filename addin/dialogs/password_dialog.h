#pragma once

#include <optional>
#include <string>

#include "addin/resources/dialog_ids.h"
#include "addin/settings_file.h"
#include "platform/win32/dialog.h"

// Asks for the administrator password until it is right, or the user gives up.
class CPasswordDlg : public CDialog {
 public:
  explicit CPasswordDlg(HWND parent = nullptr) : CDialog(IDD_PASSWORD, parent) {}

 protected:
  // For other templates that have the hint and the password.
  CPasswordDlg(int template_id, HWND parent) : CDialog(template_id, parent) {}

  void DoDataExchange(CDataExchange& exchange) override;
  void OnOK() override;

  // Whether the typed password is right. Tells the user when it is not.
  bool VerifyPassword();

 private:
  std::string hint_ = ReadPasswordHint();
  std::optional<std::string> password_;  // Nothing for one that no stored password can be.
};
