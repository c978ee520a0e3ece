/*
 * Checks how the password guards the settings and how it is set, changed and removed. Once a
 * password is set, the Tools command asks for it before the settings dialog opens, and a button
 * there leads to the change of password. The scripts work these dialogs in that order, and the
 * tests then compare the stored password and hint. The last test covers text beyond the system's
 * code page.
 */
#include "tests/addin/dialogs/administrator.h"
#include "tests/support/read_only_file.h"
#include "tests/support/test.h"

TEST_CASE_FIXTURE(CInstalledFilter, "The settings open only for the right password") {
  REQUIRE(WritePassword("Secret", "the usual"));
  CFilteredWindow window(web);

  // The script ends with Escape and awaits no settings dialog, since giving up on the password
  // ends the command.
  RunSettingsCommand(window, [](CUser& user) { user.Await(kPasswordCaption).PressKey(VK_ESCAPE); });
  RunSettingsCommand(window, [](CUser& user) {
    CHECK(user.Await(kPasswordCaption).Text(IDC_HINT) == "the usual");
    CHECK(user.Await(kPasswordCaption).FocusedControl() == IDC_PASSWORD);
    // Tries no password at all, and one that differs from "Secret" only in case. The password
    // dialog stays open after each refusal.
    for (const char* wrong : {"", "secret"}) {
      user.Await(kPasswordCaption).Type(IDC_PASSWORD, wrong).Click(IDOK);
      const CShownMessage message = user.Acknowledge();
      CHECK(message.text == kIncorrectPassword);
      CHECK(message.caption == "Web Content Filter");
    }
    user.Await(kPasswordCaption).Type(IDC_PASSWORD, "Secret").PressKey(VK_RETURN);
    user.Await(kSettingsCaption).Click(IDCANCEL);
  });
}

TEST_CASE_FIXTURE(CInstalledFilter, "A password is set, changed and removed") {
  CFilteredWindow window(web);
  const auto change = [&](const std::string& from, const std::string& to, const std::string& hint) {
    RunSettingsCommand(window, [&](CUser& user) {
      // An empty old password means that none is set, and then the settings open without asking.
      if (!from.empty()) user.Await(kPasswordCaption).Type(IDC_PASSWORD, from).Click(IDOK);
      ChangePassword(user, from, to, hint);
      // The settings are cancelled, yet the checks below find the new password: OK in the password
      // dialog stores it by itself.
      user.Await(kSettingsCaption).Click(IDCANCEL);
    });
  };
  change("", "one", "two\r\nlines");
  CHECK(IsPasswordRight("one"));
  // The line break in the hint is stored as one space.
  CHECK(ReadPasswordHint() == "two lines");
  change("one", "two", "");
  CHECK(IsPasswordRight("two"));
  change("two", "", "");
  CHECK(IsPasswordEmpty());
}

TEST_CASE_FIXTURE(CInstalledFilter, "A change of password that is refused leaves the old one") {
  REQUIRE(WritePassword("old", "old hint"));
  CFilteredWindow window(web);
  RunSettingsCommand(window, [](CUser& user) {
    user.Await(kPasswordCaption).Type(IDC_PASSWORD, "old").Click(IDOK);
    ChangePassword(user, "wrong", "new", "new hint");
    CHECK(user.Acknowledge().text == "The old password does not match the existing password.");

    const CShownDialog dialog = user.Await(kChangePasswordCaption);
    CHECK(dialog.Text(IDC_OLD_HINT) == "old hint");
    // The field for the new password still holds "new" from the refused try, so "New" is a
    // mismatch in case alone.
    dialog.Type(IDC_OLD_PASSWORD, "old").Type(IDC_CONFIRM_PASSWORD, "New").Click(IDOK);
    CHECK(user.Acknowledge().text ==
          "Please enter a new password or make sure the confirmed password is the same.");

    // Made only now, after the other two refusals, so that the one thing left to fail is the
    // write. It lasts until the script ends.
    const CReadOnlyFile read_only(CFreshSettings::Path());
    dialog.Type(IDC_CONFIRM_PASSWORD, "new").Click(IDOK);
    CHECK(user.Acknowledge().text == kCannotWrite);
    dialog.Click(IDCANCEL);
    user.Await(kSettingsCaption).Click(IDCANCEL);
  });
  CHECK(IsPasswordRight("old"));
  CHECK(ReadPasswordHint() == "old hint");
}

TEST_CASE_FIXTURE(CInstalledFilter, "A password is kept as typed, or refused if it cannot be") {
  const std::wstring kRussian = L"\u043f\u0430\u0440\u043e\u043b\u044c";  // "password"
  // A conversion that settles for the nearest character would store "abc", and a password other
  // than the typed one would then open the settings.
  const std::wstring kMacron = L"\u0101bc";           // A look-alike of "abc" on this code page.
  const std::wstring kAccented = L"Caf\u00e9\u20ac";  // Both are on it, as 0xE9 and 0x80.
  CFilteredWindow window(web);
  RunSettingsCommand(window, [&](CUser& user) {
    for (const std::wstring& refused : {kRussian, kMacron}) {
      // Both passwords are refused as a whole: after the message the dialog is still open, and
      // nothing has been stored.
      ChangePassword(user, L"", refused);
      CHECK(user.Acknowledge().text == kUnstorablePassword);
      user.Await(kChangePasswordCaption).Click(IDCANCEL);
    }
    CHECK(IsPasswordEmpty());
    ChangePassword(user, L"", kAccented);
    user.Await(kSettingsCaption).Click(IDCANCEL);
  });
  // The digest is taken over the bytes of the code page, one for each of the five characters.
  CHECK(ReadPasswordDigest() == SettingsDigest("Caf\xE9\x80"));

  RunSettingsCommand(window, [&](CUser& user) {
    // Each differs from the password in its fourth character: a plain "e", the "?" that often
    // stands in for a character that cannot be converted, and an "e" with a macron, which is not
    // on the code page.
    for (const std::wstring wrong : {L"Cafe\u20ac", L"Caf?\u20ac", L"Caf\u0113\u20ac"}) {
      user.Await(kPasswordCaption).Type(IDC_PASSWORD, wrong).Click(IDOK);
      CHECK(user.Acknowledge().text == kIncorrectPassword);
    }
    user.Await(kPasswordCaption).Type(IDC_PASSWORD, kAccented).Click(IDOK);
    user.Await(kSettingsCaption).Click(IDCANCEL);
  });
}
