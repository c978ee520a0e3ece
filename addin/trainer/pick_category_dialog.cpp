#include "addin/trainer/pick_category_dialog.h"

#include <utility>

#include "addin/filter_choices.h"
#include "addin/filter_state.h"
#include "addin/messages.h"
#include "addin/resources/trainer_dialog_ids.h"
#include "platform/win32/application.h"
#include "platform/win32/list_controls.h"

CPickCategoryDlg::CPickCategoryDlg(const CContentClassifier& classifier, std::string folder,
                                   std::string url, HWND parent)
    : CDialog(IDD_PICK_CATEGORY, parent), classifier_(classifier), url_(std::move(url)) {
  files_.SetDataFolder(std::move(folder));
  RecallChoices();
}

void CPickCategoryDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_PAGE_URL, url_);
  exchange.ComboText(IDC_CATEGORY, category_);
  exchange.Check(IDC_BELONGS, belongs_);
  exchange.Text(IDC_FILE_PREFIX, prefix_);
}

void CPickCategoryDlg::OnInitDialog() {
  CComboBox(Control(IDC_CATEGORY)).SetItems(AllCategoryNames(classifier_));
  ShowValues();
}

void CPickCategoryDlg::OnButton(int id) {
  if (id == IDC_STOP) OnStop();
  if (id == IDC_EXIT) OnExit();
}

void CPickCategoryDlg::OnOK() {
  TakeValues();
  if (category_.empty()) {
    ShowMessage("Please select a category.", ApplicationName());
    return FocusControl(IDC_CATEGORY);
  }
  const PageClass side = belongs_ ? PageClass::kBad : PageClass::kGood;
  if (!files_.AppendTrainingUrl(prefix_ + category_, url_, side)) {
    return ShowMessage(kCannotWriteMessage, ApplicationName());
  }
  RememberChoices();
  Close(IDOK);
}

void CPickCategoryDlg::OnStop() {
  stopped_ = true;
  Close(IDCANCEL);
}

void CPickCategoryDlg::OnExit() {
  exited_ = true;
  Close(IDCANCEL);
}

void CPickCategoryDlg::RecallChoices() {
  const std::lock_guard lock(g_FilterLock);
  category_ = s_LastCategory;
  belongs_ = s_LastYes;
  prefix_ = s_LastPrefix;
}

void CPickCategoryDlg::RememberChoices() const {
  const std::lock_guard lock(g_FilterLock);
  s_LastCategory = category_;
  s_LastYes = belongs_;
  s_LastPrefix = prefix_;
}
