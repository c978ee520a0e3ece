#pragma once

#include <optional>
#include <string>

#include "platform/win32/dialog.h"
#include "platform/win32/list_controls.h"

// Edits a copy of one of the two address lists. OK replaces the list and its section of the file.
class CEditUrlListDlg : public CDialog {
 public:
  struct Kind;  // All that differs between the two lists.

 protected:
  CEditUrlListDlg(const Kind& kind, std::string url, HWND parent);

 private:
  void DoDataExchange(CDataExchange& exchange) override;
  void OnInitDialog() override;
  void OnButton(int id) override;
  void OnOK() override { OnSave(); }

  void OnAdd();
  void OnRemove();
  void OnSave();

  CListBox List() const;

  const Kind& kind_;
  std::optional<std::string> url_;  // Nothing for a typed text that no address can hold.
};

class EditWhitelistDlg : public CEditUrlListDlg {
 public:
  // The address stands ready to be added.
  explicit EditWhitelistDlg(std::string url, HWND parent = nullptr);
};

class EditBlacklistDlg : public CEditUrlListDlg {
 public:
  explicit EditBlacklistDlg(HWND parent = nullptr);
};
