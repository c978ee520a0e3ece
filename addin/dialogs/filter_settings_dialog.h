#pragma once

#include <windows.h>

#include <exdisp.h>

#include "addin/filter_choices.h"
#include "addin/quit_watch.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/dialog.h"
#include "platform/win32/list_controls.h"

// The Tools-menu command: asks for the administrator password, unless none is set, and then runs
// the settings dialog. The browser is for the help page, and may be null.
void ShowFilterSettings(ComPtr<IWebBrowser2> browser);

// The categories to block and the two options, which OK saves. The dialogs for the password and the
// address lists that it opens save their own changes.
class CFilterSettingsDlg : public CDialog {
 public:
  CFilterSettingsDlg(CContentClassifier& classifier, ComPtr<IWebBrowser2> browser,
                     HWND parent = nullptr);

 private:
  void DoDataExchange(CDataExchange& exchange) override;
  void OnInitDialog() override;
  void OnButton(int id) override;
  void OnOK() override;

  void OnSelectCategories();
  void OnChangePassword();
  void OnEditWhitelist();
  void OnEditBlacklist();
  void OnHelp();

  CListBox BlockedList() const;

  CContentClassifier& classifier_;
  ComPtr<IWebBrowser2> browser_;
  CQuitWatch browser_quit_{browser_.Get()};  // The window may close behind the dialog.
  CFilterChoices choices_;
};
