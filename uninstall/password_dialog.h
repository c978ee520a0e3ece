#pragma once

#include <optional>
#include <string>

#include "addin/settings_file.h"
#include "platform/win32/dialog.h"
#include "uninstall/uninstall_filter.h"

// Asks for the administrator password, and uninstalls the filter once it is right. The dialog then
// ends with OK, whether or not the uninstalling worked.
class CUninstallPasswordDlg : public CDialog {
 public:
  CUninstallPasswordDlg();

  bool IsPasswordEmpty() const { return stored_digest_ == SettingsDigest(""); }
  UninstallOutcome Outcome() const { return outcome_; }

 private:
  void DoDataExchange(CDataExchange& exchange) override;
  void OnInitDialog() override;
  void OnOK() override;

  std::optional<LRESULT> OnMessage(const CMessage& message) override;
  std::optional<LRESULT> OnPaint();
  HICON OnQueryDragIcon() const { return icon_; }

  const std::string stored_digest_ = ReadPasswordDigest();
  std::string hint_ = ReadPasswordHint();
  std::optional<std::string> password_;  // Nothing for one that no stored password can be.
  HICON icon_;                           // Shared: the system frees it.
  UninstallOutcome outcome_ = UninstallOutcome::kFailed;
};
