#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "util/text.h"

// Plays the user of modal dialogs and message boxes:
//
//   DriveDialogs([&] { accepted = dialog.DoModal(); }, [](CUser& user) {
//     user.Await("Enter Password").Type(kPasswordEdit, "wrong").Click(IDOK);
//     CHECK(user.Acknowledge().text == "The password is incorrect.");
//     user.Await("Enter Password").Click(IDCANCEL);
//   });
//
// What a user could not do, such as clicking a disabled button, throws std::runtime_error.

// A dialog on the screen. Every action returns once the dialog has dealt with it, or has opened
// another window for it.
class CShownDialog {
 public:
  explicit CShownDialog(HWND window) : window_(window) {}

  HWND Handle() const { return window_; }
  std::string Caption() const;
  std::string Text(int id) const;
  bool IsEnabled(int id) const;
  bool IsChecked(int id) const;
  CStringList Items(int id) const;  // Of a list box or a drop-down list.
  int FocusedControl() const;

  const CShownDialog& Type(int id, const std::string& text) const;   // Replaces the edit's text.
  const CShownDialog& Type(int id, const std::wstring& text) const;  // Also beyond the code page.
  const CShownDialog& SetCheck(int id, bool checked) const;
  const CShownDialog& Select(int id, const CStringList& items) const;
  const CShownDialog& Click(int id) const;

  // Only for a key that closes the dialog or opens another window.
  void PressKey(int virtual_key) const;

 private:
  HWND Control(int id) const;
  HWND UsableControl(int id) const;
  HWND Edit(int id) const;  // One that takes typing.
  HWND Focus() const;

  HWND window_;
};

struct CShownMessage {
  std::string caption;
  std::string text;
};

class CUser {
 public:
  CUser(DWORD process_id, const std::atomic<bool>& action_ended)
      : process_id_(process_id), action_ended_(action_ended) {}

  // Waits until a dialog with this caption takes input.
  CShownDialog Await(std::string_view caption) const;

  // Waits for a message box, and closes it with the button.
  CShownMessage Acknowledge(int button = IDOK) const;

  // Cancels whatever opens until the action has ended, and passes each message box on.
  void DismissAll(const std::function<void(const CShownMessage&)>& on_message) const;

 private:
  HWND AwaitWindow(std::string_view name, const std::function<bool(HWND)>& is_wanted) const;

  DWORD process_id_;
  const std::atomic<bool>& action_ended_;
};

// Runs the action on this thread and the script on another, so only one of the two may make
// assertions. Whatever the script leaves open, or did not expect, is cancelled, and then reported
// by std::runtime_error. The dialogs may belong to any thread of the process.
void DriveDialogs(const std::function<void()>& action, const std::function<void(CUser&)>& script,
                  DWORD process_id = GetCurrentProcessId());
