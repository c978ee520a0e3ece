#include "platform/win32/dialog.h"

#include "platform/win32/application.h"

// Its controls hold any text that is typed, also where the code page has no room for it.
bool CDialog::DoModal() {
  return DialogBoxParamW(ModuleInstance(), MAKEINTRESOURCEW(template_id_),
                         parent_ ? parent_ : DefaultOwnerWindow(), StartUp,
                         reinterpret_cast<LPARAM>(this)) == IDOK;
}

// Once the window is attached, its messages arrive through OnMessage.
INT_PTR CALLBACK CDialog::StartUp(HWND window, UINT id, WPARAM, LPARAM lparam) noexcept try {
  if (id != WM_INITDIALOG) return FALSE;
  auto& dialog = *reinterpret_cast<CDialog*>(lparam);
  if (!dialog.Attach(window)) return EndDialog(window, IDCANCEL);
  dialog.OnInitDialog();
  return TRUE;  // The first tab stop gets the focus.
} catch (...) {
  return EndDialog(window, IDCANCEL);
}

std::optional<LRESULT> CDialog::OnMessage(const CMessage& message) {
  if (message.id != WM_COMMAND || HIWORD(message.wparam) != BN_CLICKED) return std::nullopt;
  OnClick(LOWORD(message.wparam));
  return 0;
}

void CDialog::OnClick(int id) {
  // The Enter key can name a default button that is disabled.
  if (Control(id) && !IsWindowEnabled(Control(id))) return;

  switch (id) {
    case IDOK:
      return OnOK();
    case IDCANCEL:
      return OnCancel();
    default:
      return OnButton(id);
  }
}

void CDialog::OnOK() {
  if (TakeValues()) Close(IDOK);
}

void CDialog::OnButton(int id) {
  if (CApplication* application = CApplication::Current()) application->OnCommand(id);
}

void CDialog::ShowValues() {
  CDataExchange exchange(Handle(), CDataExchange::Direction::kToControls);
  DoDataExchange(exchange);
}

bool CDialog::TakeValues() {
  CDataExchange exchange(Handle(), CDataExchange::Direction::kFromControls);
  DoDataExchange(exchange);
  const std::optional<CDataExchange::Fault>& fault = exchange.FirstFault();
  if (!fault) return true;

  ShowMessage(fault->message, ApplicationName(), MB_OK | MB_ICONEXCLAMATION);
  FocusControl(fault->control_id);
  return false;
}

void CDialog::FocusControl(int id) const {
  Send(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(id)), TRUE);
}

void CDialog::ShowMessage(const std::string& text, const std::string& caption, UINT flags) const {
  MessageBoxA(Handle(), text.c_str(), caption.c_str(), flags);
}
