#include "addin/dialogs/change_password_dialog.h"

#include "addin/messages.h"
#include "addin/resources/dialog_ids.h"

CChangePasswordDlg::CChangePasswordDlg(HWND parent) : CDialog(IDD_CHANGE_PASSWORD, parent) {}

void CChangePasswordDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_OLD_HINT, old_hint_);
  exchange.ExactText(IDC_OLD_PASSWORD, old_password_);
  exchange.ExactText(IDC_NEW_PASSWORD, new_password_);
  exchange.ExactText(IDC_CONFIRM_PASSWORD, confirmation_);
  exchange.Text(IDC_NEW_HINT, new_hint_);
}

void CChangePasswordDlg::OnOK() {
  TakeValues();
  if (!old_password_ || !IsPasswordRight(*old_password_)) {
    ShowMessage("The old password does not match the existing password.", kMessageCaption);
    FocusControl(IDC_OLD_PASSWORD);
  } else if (!new_password_) {
    // Its digest would be that of the stand-ins, which other texts share.
    ShowMessage(
        "The new password holds a character that this system cannot store. Please choose another "
        "password.",
        kMessageCaption);
    FocusControl(IDC_NEW_PASSWORD);
  } else if (new_password_ != confirmation_) {
    ShowMessage("Please enter a new password or make sure the confirmed password is the same.",
                kMessageCaption);
    FocusControl(IDC_NEW_PASSWORD);
  } else if (!WritePassword(*new_password_, new_hint_)) {
    ShowMessage(kCannotWriteMessage, kMessageCaption);
  } else {
    Close(IDOK);
  }
}
