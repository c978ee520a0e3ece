#include "addin/dialogs/password_dialog.h"

#include "addin/messages.h"

void CPasswordDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_HINT, hint_);
  exchange.ExactText(IDC_PASSWORD, password_);
}

void CPasswordDlg::OnOK() {
  if (VerifyPassword()) Close(IDOK);
}

bool CPasswordDlg::VerifyPassword() {
  TakeValues();
  if (password_ && IsPasswordRight(*password_)) return true;
  ShowMessage("The password is incorrect.", kMessageCaption);
  FocusControl(IDC_PASSWORD);
  return false;
}
