#include "addin/dialogs/filter_settings_dialog.h"

#include <utility>

#include "addin/browser_page.h"
#include "addin/dialogs/change_password_dialog.h"
#include "addin/dialogs/password_dialog.h"
#include "addin/dialogs/select_categories_dialog.h"
#include "addin/dialogs/url_list_dialog.h"
#include "addin/messages.h"
#include "addin/resources/dialog_ids.h"
#include "addin/settings_file.h"

void ShowFilterSettings(ComPtr<IWebBrowser2> browser) {
  if (IsPasswordEmpty() || CPasswordDlg().DoModal()) {
    CFilterSettingsDlg(GetContentClassifier(), std::move(browser)).DoModal();
  }
}

CFilterSettingsDlg::CFilterSettingsDlg(CContentClassifier& classifier, ComPtr<IWebBrowser2> browser,
                                       HWND parent)
    : CDialog(IDD_FILTER_SETTINGS, parent),
      classifier_(classifier),
      browser_(std::move(browser)),
      choices_(CurrentChoices(classifier)) {}

void CFilterSettingsDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Check(IDC_ALLOW_OVERRIDE, choices_.allow_override);
  exchange.Check(IDC_SHOW_INTERVAL, choices_.show_interval);
}

void CFilterSettingsDlg::OnInitDialog() {
  ShowValues();
  SetWindowTextA(Handle(), (WindowText(Handle()) + " Version 2.1").c_str());
  BlockedList().SetItems(choices_.blocked_categories);
}

void CFilterSettingsDlg::OnButton(int id) {
  switch (id) {
    case IDC_SELECT_CATEGORIES:
      return OnSelectCategories();
    case IDC_CHANGE_PASSWORD:
      return OnChangePassword();
    case IDC_EDIT_WHITELIST:
      return OnEditWhitelist();
    case IDC_EDIT_BLACKLIST:
      return OnEditBlacklist();
    case IDC_SHOW_HELP:
      return OnHelp();
  }
}

void CFilterSettingsDlg::OnOK() {
  TakeValues();
  choices_.blocked_categories = BlockedList().Items();

  const SaveOutcome outcome = SaveChoices(classifier_, choices_);
  if (outcome == SaveOutcome::kWriteFailed) {
    return ShowMessage(kCannotWriteMessage, kMessageCaption);
  }
  if (outcome == SaveOutcome::kChanged) {
    ShowMessage(
        "Please close and re-open OTHER Internet Explorer windows to see the effects on these "
        "windows.",
        kMessageCaption);
  }
  Close(IDOK);
}

void CFilterSettingsDlg::OnSelectCategories() {
  CSelectCategoriesDlg dialog(classifier_, BlockedList().Items(), Handle());
  if (dialog.DoModal()) BlockedList().SetItems(dialog.Selection());
}

void CFilterSettingsDlg::OnChangePassword() { CChangePasswordDlg(Handle()).DoModal(); }

void CFilterSettingsDlg::OnEditWhitelist() { EditWhitelistDlg("", Handle()).DoModal(); }

void CFilterSettingsDlg::OnEditBlacklist() { EditBlacklistDlg(Handle()).DoModal(); }

void CFilterSettingsDlg::OnHelp() {
  Close(IDCANCEL);
  if (browser_quit_.HasQuit()) return;
  CBrowserPage(browser_).Navigate(std::string(kMakerAddress) + "/usage.htm");
}

CListBox CFilterSettingsDlg::BlockedList() const {
  return CListBox(Control(IDC_BLOCKED_CATEGORIES));
}
