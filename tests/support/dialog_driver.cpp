/*
 * Plays a user from a second thread while the calling thread is held up inside a modal dialog.
 * CUser polls the top-level windows until a wanted dialog takes input, and CShownDialog then works
 * its controls by window messages. CUserThread runs the script, then cancels whatever dialogs
 * still appear until the action has ended. The two threads share the flag action_ended_, which
 * stops every polling loop that watches for new dialogs. Failures of the script are kept and
 * thrown again on the calling thread.
 */
#include "tests/support/dialog_driver.h"

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <vector>

#include "platform/code_page.h"
#include "platform/win32/handle.h"
#include "platform/win32/list_controls.h"

namespace {

constexpr DWORD kPatienceMs = 60'000;
constexpr DWORD kPollMs = 5;

// For a window that has just gone, the buffer stays empty and no class matches.
bool HasClass(HWND window, std::string_view name) {
  std::array<char, 64> buffer{};
  GetClassNameA(window, buffer.data(), buffer.size());
  return EqualsNoCase(buffer.data(), name);
}

// Unlike GetWindowText, this reads the controls of other processes too.
std::string TextOf(HWND window) {
  // The extra byte is for the null that WM_GETTEXT writes. The second call returns the length
  // without it, and the resize cuts it off.
  std::string text(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0) + 1, '\0');
  text.resize(SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  return text;
}

// The top-level windows, for a null parent.
std::vector<HWND> WindowsIn(HWND parent) {
  struct Collector {
    static BOOL CALLBACK Add(HWND window, LPARAM list) {
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
      // FALSE would end the enumeration at the first window.
      return TRUE;
    }
  };
  std::vector<HWND> windows;
  if (parent) {
    EnumChildWindows(parent, Collector::Add, reinterpret_cast<LPARAM>(&windows));
  } else {
    EnumWindows(Collector::Add, reinterpret_cast<LPARAM>(&windows));
  }
  return windows;
}

bool TakesInput(HWND window) {
  const auto is_usable = [&] { return IsWindowVisible(window) && IsWindowEnabled(window); };
  if (!is_usable()) return false;
  SendMessageA(window, WM_NULL, 0, 0);  // Lets a running handler finish, which may close it.
  return is_usable();
}

std::vector<HWND> DialogsTakingInput(DWORD process_id) {
  std::vector<HWND> windows = WindowsIn(nullptr);
  std::erase_if(windows, [&](HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The order matters. TakesInput sends a message and waits for the answer, so it must come
    // last, or a busy window of some other program could hold up the search. #32770 is the
    // system's class for dialogs and message boxes alike.
    return owner != process_id || !HasClass(window, "#32770") || !TakesInput(window);
  });
  return windows;
}

bool IsMessageBox(HWND dialog) {
  const std::vector<HWND> controls = WindowsIn(dialog);
  // all_of holds for an empty list, so a dialog without controls has to be ruled out first.
  return !controls.empty() && std::ranges::all_of(controls, [](HWND control) {
    return HasClass(control, "Static") || HasClass(control, "Button");
  });
}

std::string MessageText(HWND box) {
  for (const HWND control : WindowsIn(box)) {
    // The icon of a message box is a Static control too, and is told from the text by its style.
    const bool is_icon = (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (HasClass(control, "Static") && !is_icon) return ReplaceAll(TextOf(control), "\r\n", "\n");
  }
  return "";
}

std::string Describe(HWND dialog) {
  return "[" + TextOf(dialog) + (IsMessageBox(dialog) ? ": " + MessageText(dialog) : "") + "]";
}

// The command may open another dialog, so it is not waited for. Sent messages keep their order.
void SendCommand(HWND dialog, int id) {
  SendNotifyMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  // This is answered only after the command's handler has returned, or from within the message
  // loop of a dialog that the handler opened. Either way the command has been taken up by then.
  SendMessageA(dialog, WM_NULL, 0, 0);
  // A closed dialog still takes messages, before its caller has seen the result.
  while (IsWindow(dialog) && !IsWindowVisible(dialog)) Sleep(kPollMs);
}

void Dismiss(HWND dialog) {
  // A box that has no control with the id IDCANCEL could not be closed by cancelling.
  const bool has_ok_alone = IsMessageBox(dialog) && !GetDlgItem(dialog, IDCANCEL);
  SendCommand(dialog, has_ok_alone ? IDOK : IDCANCEL);
}

// The thread that runs the script, and afterwards keeps the action from waiting for a user.
class CUserThread {
 public:
  CUserThread(const std::function<void(CUser&)>& script, DWORD process_id)
      : script_(script), process_id_(process_id) {
    // Started in the body, when all members are set, since the new thread uses them at once. The
    // script is held by reference and must outlive this object.
    thread_.reset(CreateThread(nullptr, 0, Main, this, 0, nullptr));
  }
  // Matters when the action throws and Finish is never reached: the thread must not outlive the
  // members it uses. After Finish, the second wait ends at once, because the handle of an ended
  // thread stays signalled.
  ~CUserThread() { Join(); }

  void Finish() {
    // failure_ and strays_ have no lock, so they may be read only once the thread has ended. A
    // failed script is reported before the dialogs it left open, which are often just its
    // consequence.
    Join();
    if (failure_) std::rethrow_exception(failure_);
    if (!strays_.empty()) throw std::runtime_error("The script left open: " + strays_);
  }

 private:
  static DWORD WINAPI Main(void* self) {
    static_cast<CUserThread*>(self)->RunScript();
    static_cast<CUserThread*>(self)->CancelStrays();
    return 0;
  }

  void RunScript() try {
    CUser user(process_id_, action_ended_);
    script_(user);
  } catch (...) {
    // An exception must not leave the thread's entry function. Storing it also lets CancelStrays
    // run, without which the action could wait forever in an open dialog.
    failure_ = std::current_exception();
  }

  void CancelStrays() {
    for (; !action_ended_; Sleep(kPollMs)) {
      for (const HWND dialog : DialogsTakingInput(process_id_)) {
        strays_ += Describe(dialog);
        Dismiss(dialog);
      }
    }
  }

  // The script may be in the middle of sending a message to a window of this thread.
  void Join() {
    // If the script is still waiting for a dialog, this makes AwaitWindow throw, since none will
    // come any more.
    action_ended_ = true;
    const HANDLE thread = thread_.get();
    // WAIT_OBJECT_0 means that the thread has ended, and one more means that a sent message has
    // arrived. A plain wait would deadlock: the script waits for the answer while this thread
    // waits for the script.
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) ==
           WAIT_OBJECT_0 + 1) {
      MSG ignored;
      // Peeking is what delivers sent messages to their windows. PM_NOREMOVE leaves the posted
      // ones in the queue for the caller.
      PeekMessageA(&ignored, nullptr, 0, 0, PM_NOREMOVE);
    }
  }

  const std::function<void(CUser&)>& script_;
  const DWORD process_id_;
  std::atomic<bool> action_ended_ = false;
  std::exception_ptr failure_;
  std::string strays_;
  CKernelHandle thread_;
};

}  // namespace

std::string CShownDialog::Caption() const { return TextOf(window_); }

std::string CShownDialog::Text(int id) const { return TextOf(Control(id)); }

bool CShownDialog::IsEnabled(int id) const { return IsWindowEnabled(Control(id)); }

bool CShownDialog::IsChecked(int id) const {
  // A box in the third, undetermined state counts as not checked.
  return SendMessageA(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

CStringList CShownDialog::Items(int id) const {
  HWND list = Control(id);
  COMBOBOXINFO combo{};
  combo.cbSize = sizeof combo;
  // A combo box keeps its items in a list window of its own, which can then be read like any list
  // box.
  if (HasClass(list, "ComboBox") && GetComboBoxInfo(list, &combo)) list = combo.hwndList;
  return CListBox(list).Items();
}

int CShownDialog::FocusedControl() const { return GetDlgCtrlID(Focus()); }

const CShownDialog& CShownDialog::Type(int id, const std::string& text) const {
  SendMessageA(Edit(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return *this;
}

const CShownDialog& CShownDialog::Type(int id, const std::wstring& text) const {
  SendMessageW(Edit(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return *this;
}

const CShownDialog& CShownDialog::SetCheck(int id, bool checked) const {
  // This sets the mark without telling the dialog of a click. A handler for the button runs only
  // through Click.
  SendMessageA(UsableControl(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  return *this;
}

const CShownDialog& CShownDialog::Select(int id, const CStringList& items) const {
  const HWND list = UsableControl(id);
  const bool is_combo = HasClass(list, "ComboBox");
  // The index -1 means all items, so that afterwards exactly the given ones are selected. In a
  // combo box each choice replaces the one before, and the last one stays.
  if (!is_combo) SendMessageA(list, LB_SETSEL, FALSE, -1);

  const CStringList shown = Items(id);
  for (const std::string& item : items) {
    const auto found = std::ranges::find(shown, item);
    if (found == shown.end()) throw std::runtime_error(Caption() + " does not list " + item);
    if (is_combo) {
      SendMessageA(list, CB_SETCURSEL, found - shown.begin(), 0);
    } else {
      SendMessageA(list, LB_SETSEL, TRUE, found - shown.begin());
    }
  }
  return *this;
}

const CShownDialog& CShownDialog::Click(int id) const {
  // UsableControl throws before anything is sent if the control is missing or disabled, as a
  // command message would get through even then.
  SendCommand(window_, GetDlgCtrlID(UsableControl(id)));
  return *this;
}

void CShownDialog::PressKey(int virtual_key) const {
  // Posted, not sent, because the dialog's message loop handles keys such as Enter and Esc only
  // when it takes them from the queue. If the focus is outside the dialog, the dialog itself gets
  // the key. The 1 is the repeat count.
  PostMessageA(IsChild(window_, Focus()) ? Focus() : window_, WM_KEYDOWN, virtual_key, 1);
  // A window that is gone counts as disabled too.
  for (const DWORD start = GetTickCount(); IsWindowEnabled(window_); Sleep(kPollMs)) {
    if (GetTickCount() - start > kPatienceMs) throw std::runtime_error("The key had no effect");
  }
}

HWND CShownDialog::Control(int id) const {
  if (const HWND control = GetDlgItem(window_, id)) return control;
  throw std::runtime_error(FormatText("[%s] has no control %d", Caption().c_str(), id));
}

HWND CShownDialog::Edit(int id) const {
  const HWND edit = UsableControl(id);
  if (GetWindowLongA(edit, GWL_STYLE) & ES_READONLY) {
    throw std::runtime_error(FormatText("Edit %d of %s is read-only", id, Caption().c_str()));
  }
  return edit;
}

HWND CShownDialog::UsableControl(int id) const {
  // IsEnabled goes through Control, so an unknown id is reported as a missing control.
  if (TakesInput(window_) && IsEnabled(id)) return Control(id);
  throw std::runtime_error(FormatText("Control %d of [%s] takes no input", id, Caption().c_str()));
}

HWND CShownDialog::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // GetFocus would see only the calling thread's focus, and the dialog belongs to another thread.
  // If the call fails, the result is null.
  GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
  return info.hwndFocus;
}

CShownDialog CUser::Await(std::string_view caption) const {
  return CShownDialog(AwaitWindow(caption, [&](HWND dialog) { return TextOf(dialog) == caption; }));
}

CShownMessage CUser::Acknowledge(int button) const {
  const HWND box = AwaitWindow("a message box", IsMessageBox);
  // The texts are read before the button is sent, as the box is gone afterwards.
  const CShownMessage message{TextOf(box), MessageText(box)};
  SendCommand(box, button);
  return message;
}

void CUser::DismissAll(const std::function<void(const CShownMessage&)>& on_message) const {
  for (; !action_ended_; Sleep(kPollMs)) {
    for (const HWND dialog : DialogsTakingInput(process_id_)) {
      if (IsMessageBox(dialog)) on_message({TextOf(dialog), MessageText(dialog)});
      Dismiss(dialog);
    }
  }
}

HWND CUser::AwaitWindow(std::string_view name, const std::function<bool(HWND)>& is_wanted) const {
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it gives
  // 32 ms.
  for (const DWORD start = GetTickCount(); !action_ended_ && GetTickCount() - start < kPatienceMs;
       Sleep(kPollMs)) {
    for (const HWND dialog : DialogsTakingInput(process_id_)) {
      if (is_wanted(dialog)) return dialog;
    }
  }
  throw std::runtime_error("Waited in vain for " + std::string(name) +
                           "; open: " + JoinAsText(DialogsTakingInput(process_id_), " ", Describe));
}

void DriveDialogs(const std::function<void()>& action, const std::function<void(CUser&)>& script,
                  DWORD process_id) {
  // The script's thread has to run before the action starts, because the action may not return
  // until its dialogs are closed.
  CUserThread user(script, process_id);
  action();
  user.Finish();
}
