#include "tests/addin/dialogs/administrator.h"
#include "tests/support/read_only_file.h"
#include "tests/support/test.h"

TEST_CASE_FIXTURE(CInstalledFilter, "The settings open only for the right password") {
  REQUIRE(WritePassword("Secret", "the usual"));
  CFilteredWindow window(web);

  RunSettingsCommand(window, [](CUser& user) { user.Await(kPasswordCaption).PressKey(VK_ESCAPE); });
  RunSettingsCommand(window, [](CUser& user) {
    CHECK(user.Await(kPasswordCaption).Text(IDC_HINT) == "the usual");
    CHECK(user.Await(kPasswordCaption).FocusedControl() == IDC_PASSWORD);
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
      if (!from.empty()) user.Await(kPasswordCaption).Type(IDC_PASSWORD, from).Click(IDOK);
      ChangePassword(user, from, to, hint);
      user.Await(kSettingsCaption).Click(IDCANCEL);
    });
  };
  change("", "one", "two\r\nlines");
  CHECK(IsPasswordRight("one"));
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
    dialog.Type(IDC_OLD_PASSWORD, "old").Type(IDC_CONFIRM_PASSWORD, "New").Click(IDOK);
    CHECK(user.Acknowledge().text ==
          "Please enter a new password or make sure the confirmed password is the same.");

    const CReadOnlyFile read_only(CFreshSettings::Path());
    dialog.Type(IDC_CONFIRM_PASSWORD, "new").Click(IDOK);
    CHECK(user.Acknowledge().text == kCannotWrite);
    dialog.Click(IDCANCEL);
    user.Await(kSettingsCaption).Click(IDCANCEL);
  });
  CHECK(IsPasswordRight("old"));
  CHECK(ReadPasswordHint() == "old hint");
}
