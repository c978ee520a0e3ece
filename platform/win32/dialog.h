#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/win32/data_exchange.h"
#include "platform/win32/window.h"

// A modal dialog from one of the module's templates.
class CDialog : public CWindow {
 public:
  // Runs the dialog until it is closed, and tells whether that was with OK. A dialog that cannot
  // be opened counts as cancelled.
  bool DoModal();

 protected:
  // Without a parent, the dialog belongs to DefaultOwnerWindow.
  CDialog(int template_id, HWND parent) : template_id_(template_id), parent_(parent) {}

  // Names each control with the member that it shows.
  virtual void DoDataExchange(CDataExchange&) {}

  // By default, these show the values; take them and close; and close.
  virtual void OnInitDialog() { ShowValues(); }
  virtual void OnOK();
  virtual void OnCancel() { Close(IDCANCEL); }

  // A click on any other button. By default, it goes to the application object.
  virtual void OnButton(int id);

  std::optional<LRESULT> OnMessage(const CMessage& message) override;

  void ShowValues();

  // False after telling the user of a faulty field and putting the focus there.
  bool TakeValues();

  void Close(int result) { EndDialog(Handle(), result); }

  HWND Control(int id) const { return GetDlgItem(Handle(), id); }
  void FocusControl(int id) const;  // Also selects an edit's text.

  void ShowMessage(const std::string& text, const std::string& caption, UINT flags = MB_OK) const;

 private:
  static INT_PTR CALLBACK StartUp(HWND window, UINT id, WPARAM wparam, LPARAM lparam) noexcept;
  void OnClick(int id);

  int template_id_;
  HWND parent_;
};
