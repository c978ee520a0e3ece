/*
 * Holds the captions and messages that the dialog tests compare word for word, and the moves they
 * share. A test hands a script to RunSettingsCommand, which runs the Tools command and lets the
 * script work the dialogs that come up, naming each by its caption. ChangePassword is one step of
 * such a script and starts from an open settings dialog.
 */
#pragma once

#include <functional>

#include "addin/resources/dialog_ids.h"
#include "tests/addin/installed_filter.h"
#include "tests/support/dialog_driver.h"

// The steps that the tests of the administrator's dialogs share.

inline constexpr char kPasswordCaption[] = "Veltrane's Administrator Password Required";
// The two spaces before "Password" are part of the caption that is looked up.
inline constexpr char kChangePasswordCaption[] = "Veltrane's Change Administrator  Password";
inline constexpr char kSettingsCaption[] = "Veltrane's Filter Settings Version 2.1";
inline constexpr char kWhitelistCaption[] = "Edit Whitelist";

inline constexpr char kIncorrectPassword[] = "The password is incorrect.";
inline constexpr char kCannotWrite[] = "Cannot write to the file.";

inline void RunSettingsCommand(CBrowserWindow& window, const std::function<void(CUser&)>& script) {
  DriveDialogs([&] { window.RunToolsCommand("Veltrane Filter Settings"); }, script);
}

inline constexpr char kUnstorablePassword[] =
    "The new password holds a character that this system cannot store. Please choose another "
    "password.";

// Fills in the dialog from the settings dialog's button, and clicks OK.
template <typename Text>
void ChangePasswordTo(CUser& user, const Text& old_password, const Text& new_password,
                      const std::string& hint) {
  user.Await(kSettingsCaption).Click(IDC_CHANGE_PASSWORD);
  // The new password also goes into the confirmation, so a test that wants a mismatch has to
  // retype that field. Nothing is awaited after OK: the caller deals with what follows, be it a
  // message or the settings dialog.
  user.Await(kChangePasswordCaption)
      .Type(IDC_OLD_PASSWORD, old_password)
      .Type(IDC_NEW_PASSWORD, new_password)
      .Type(IDC_CONFIRM_PASSWORD, new_password)
      .Type(IDC_NEW_HINT, hint)
      .Click(IDOK);
}

// These overloads let callers pass literals. Given "wrong" and "new" directly, the template would
// deduce two array types of different lengths for Text and not compile.
inline void ChangePassword(CUser& user, const std::string& old_password,
                           const std::string& new_password, const std::string& hint = "") {
  ChangePasswordTo(user, old_password, new_password, hint);
}

inline void ChangePassword(CUser& user, const std::wstring& old_password,
                           const std::wstring& new_password, const std::string& hint = "") {
  ChangePasswordTo(user, old_password, new_password, hint);
}
