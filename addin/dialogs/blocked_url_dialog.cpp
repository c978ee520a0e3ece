#include "addin/dialogs/blocked_url_dialog.h"

#include <utility>

#include "addin/dialogs/url_list_dialog.h"
#include "addin/filter_state.h"
#include "addin/messages.h"
#include "util/text.h"

CBlockedUrlDlg::CBlockedUrlDlg(std::string category, int percent, std::string url, HWND parent)
    : CPasswordDlg(IDD_BLOCKED_URL, parent),
      url_(std::move(url)),
      category_(std::move(category)),
      verdict_(FormatText("Category: %s\nLikelihood: %d%%", category_.c_str(), percent)) {}

void CBlockedUrlDlg::DoDataExchange(CDataExchange& exchange) {
  CPasswordDlg::DoDataExchange(exchange);
  exchange.Text(IDC_VERDICT, verdict_);
}

void CBlockedUrlDlg::OnInitDialog() {
  ShowValues();
  if (category_ == kBlacklistCategory) EnableWindow(Control(IDOK), FALSE);
}

void CBlockedUrlDlg::OnButton(int id) {
  if (id == IDC_UNBLOCK) OnUnblock();
}

void CBlockedUrlDlg::OnOK() {
  if (!VerifyAdministrator()) return;
  const bool saved = EditWhitelistDlg(url_, Handle()).DoModal();
  Close(saved ? IDOK : IDCANCEL);
}

void CBlockedUrlDlg::OnUnblock() {
  if (!VerifyAdministrator()) return;
  unblocked_ = true;
  Close(IDOK);
}

bool CBlockedUrlDlg::VerifyAdministrator() {
  if (!IsPasswordEmpty()) return VerifyPassword();
  ShowMessage("Please set an administrator password to use this feature.", kMessageCaption);
  return false;
}
