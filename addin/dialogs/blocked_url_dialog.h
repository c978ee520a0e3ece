#pragma once

#include <string>

#include "addin/dialogs/password_dialog.h"

// Lets the administrator unblock a page once, or add its address to the whitelist. After either,
// DoModal is true and the caller should load the page again.
class CBlockedUrlDlg : public CPasswordDlg {
 public:
  CBlockedUrlDlg(std::string category, int percent, std::string url, HWND parent = nullptr);

  // Whether Unblock was chosen: the caller then lets the next page through.
  bool WasUnblocked() const { return unblocked_; }

 private:
  void DoDataExchange(CDataExchange& exchange) override;
  void OnInitDialog() override;
  void OnButton(int id) override;

  void OnOK() override;  // "Add to Whitelist"
  void OnUnblock();

  // Refuses everybody while no password is set.
  bool VerifyAdministrator();

  std::string url_;
  std::string category_;
  std::string verdict_;
  bool unblocked_ = false;
};
