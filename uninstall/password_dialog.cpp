#include "uninstall/password_dialog.h"

#include "platform/win32/application.h"
#include "uninstall/resource_ids.h"

CUninstallPasswordDlg::CUninstallPasswordDlg()
    : CDialog(IDD_ENTER_PASSWORD, nullptr),
      icon_(LoadIconA(ModuleInstance(), MAKEINTRESOURCEA(IDI_APPLICATION_ICON))) {}

void CUninstallPasswordDlg::DoDataExchange(CDataExchange& exchange) {
  exchange.Text(IDC_HINT, hint_);
  exchange.ExactText(IDC_PASSWORD, password_);
}

void CUninstallPasswordDlg::OnInitDialog() {
  ShowValues();
  Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
}

void CUninstallPasswordDlg::OnOK() {
  TakeValues();
  if (!password_ || SettingsDigest(*password_) != stored_digest_) {
    ShowMessage("Sorry the password does not match.  Please enter it again.", ApplicationName());
    FocusControl(IDC_PASSWORD);
    return;
  }
  outcome_ = UninstallFilter();
  if (outcome_ != UninstallOutcome::kRemoved) {
    ShowMessage("The filter could not be removed.", ApplicationName(), MB_OK | MB_ICONERROR);
  }
  Close(IDOK);
}

std::optional<LRESULT> CUninstallPasswordDlg::OnMessage(const CMessage& message) {
  switch (message.id) {
    case WM_PAINT:
      return OnPaint();
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(OnQueryDragIcon());
    default:
      return CDialog::OnMessage(message);
  }
}

// A minimised dialog draws its icon itself.
std::optional<LRESULT> CUninstallPasswordDlg::OnPaint() {
  if (!IsIconic(Handle())) return std::nullopt;

  RECT client{};
  GetClientRect(Handle(), &client);
  PAINTSTRUCT paint{};
  const HDC context = BeginPaint(Handle(), &paint);
  Send(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(context));
  DrawIcon(context, (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
           (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, icon_);
  EndPaint(Handle(), &paint);
  return 0;
}
