/*
 * Drives the dialog that comes up for a blocked page, and checks both what it shows and where the
 * page ends. The fixture allows overrides, blacklists one address and sets the password "secret",
 * then opens a window. See visits an address in that window while a script works the dialogs, and
 * returns the outcome. Further visits in the same window show whether an override has lasted.
 */
#include "tests/addin/dialogs/administrator.h"
#include "tests/support/test.h"

namespace {

constexpr char kBlockedCaption[] = "This URL Is Blocked!";

struct COverrideTest : CInstalledFilter {
  COverrideTest() {
    SetSwitch(kAllowOverrideSwitch, true);
    SetList("BlackList", {kGardenUrl});
    REQUIRE(WritePassword("secret", "the usual"));
    window.emplace(web);
  }

  // The page's outcome once the user is done.
  std::string See(const std::string& url, const std::function<void(CUser&)>& script) {
    DriveDialogs([&] { window->Visit(url); }, script);
    return Outcome(*window);
  }

  // Optional, since a plain member would be built before the constructor's body has written the
  // switch, the list and the password.
  std::optional<CFilteredWindow> window;
};

void Close(CUser& user) { user.Await(kBlockedCaption).Click(IDCANCEL); }

void Unblock(CUser& user) {
  user.Await(kBlockedCaption).Type(IDC_PASSWORD, "secret").Click(IDC_UNBLOCK);
}

// "Add to Whitelist" is the default button.
CShownDialog OpenWhitelist(CUser& user) {
  user.Await(kBlockedCaption).Type(IDC_PASSWORD, "secret").PressKey(VK_RETURN);
  return user.Await(kWhitelistCaption);
}

}  // namespace

TEST_CASE_FIXTURE(COverrideTest, "The dialog names the verdict, and closing it leaves the block") {
  const std::string outcome = See(kCasinoUrl, [](CUser& user) {
    const CShownDialog dialog = user.Await(kBlockedCaption);
    CHECK(dialog.Text(IDC_VERDICT) == "Category: Gambling\nLikelihood: 93%");
    CHECK(dialog.Text(IDC_HINT) == "the usual");
    dialog.Click(IDCANCEL);
  });
  CHECK(outcome == "Gambling 93%");
  // The one navigation is the visit itself, so closing the dialog has started no other.
  CHECK(window->Navigations().size() == 1);
}

TEST_CASE_FIXTURE(COverrideTest, "Unblock lets one load through, and the next is blocked") {
  CHECK(See(kCasinoUrl, Unblock) == "allowed");
  // The dialog is back on the second visit, so the first override was good for one load.
  CHECK(See(kCasinoUrl, Close) == "Gambling 93%");
}

TEST_CASE_FIXTURE(COverrideTest, "Add to Whitelist lasts") {
  // The script types no address before it adds one: the whitelist dialog already offers that of
  // the blocked page.
  const auto add = [](CUser& user) { OpenWhitelist(user).Click(IDC_ADD_URL).Click(IDOK); };
  CHECK(See(kCasinoUrl, add) == "allowed");
  // The script is empty because no dialog is expected for a whitelisted page.
  CHECK(See(kCasinoUrl, [](CUser&) {}) == "allowed");
  CHECK(ReadListSection("WhiteList") == CStringList{"http://casino.example"});
  CHECK(See(kCigarUrl, Close) == "Tobacco 93%");
  for (const std::string url :
       {"http://casino.example.evil.example/", "http://casino.examples.net/"}) {
    web.Add(url, kCasinoWords);
    CHECK(See(url, Close) == "Gambling 93%");
  }
}

TEST_CASE_FIXTURE(COverrideTest, "Cancelling the whitelist closes both dialogs") {
  // The address is added before Cancel, so an empty section afterwards shows that Cancel drops the
  // edit.
  const auto cancel = [](CUser& user) { OpenWhitelist(user).Click(IDC_ADD_URL).Click(IDCANCEL); };
  CHECK(See(kCasinoUrl, cancel) == "Gambling 93%");
  CHECK(ReadListSection("WhiteList").empty());
}

TEST_CASE_FIXTURE(COverrideTest, "A blacklisted page can be unblocked but not whitelisted") {
  const std::string outcome = See(kGardenUrl, [](CUser& user) {
    const CShownDialog dialog = user.Await(kBlockedCaption).Type(IDC_PASSWORD, "secret");
    CHECK_FALSE(dialog.IsEnabled(IDOK));
    // IDOK is the whitelist button here. Sent straight to the dialog, the command bypasses the
    // disabled button, and the dialog must ignore it and still be open for the click on Unblock.
    SendNotifyMessageA(dialog.Handle(), WM_COMMAND, IDOK, 0);  // As the Enter key may.
    dialog.Click(IDC_UNBLOCK);
  });
  CHECK(outcome == "allowed");
}

TEST_CASE_FIXTURE(COverrideTest, "Both overrides need a password that is set and right") {
  std::string refusal = kIncorrectPassword;
  // The body runs once for each subcase, on a new fixture. This one keeps the password "secret",
  // and the script leaves the password box empty, which counts as wrong.
  SUBCASE("wrong") {}
  SUBCASE("none set") {
    REQUIRE(WritePassword("", ""));
    refusal = "Please set an administrator password to use this feature.";
  }
  const std::string outcome = See(kCasinoUrl, [&](CUser& user) {
    for (const int button : {IDC_UNBLOCK, IDOK}) {
      // Awaiting the dialog in each round also shows that a refusal leaves it open for another
      // try.
      user.Await(kBlockedCaption).Click(button);
      CHECK(user.Acknowledge().text == refusal);
    }
    Close(user);
  });
  CHECK(outcome == "Gambling 93%");
}

TEST_CASE_FIXTURE(COverrideTest, "Both overrides go back to the address as the browser gave it") {
  const std::string kWideUrl = "http://casino.example/\xEF\xBC\x8F";  // Ends in U+FF0F.
  web.Add(kWideUrl, kCasinoWords);
  CHECK(See(kWideUrl, Unblock) == "allowed");
  // The first entry is the blocked visit, the second the load that Unblock starts, with the same
  // bytes.
  CHECK(window->Navigations() == CStringList{kWideUrl, kWideUrl});

  const auto add = [](CUser& user) { OpenWhitelist(user).Click(IDC_ADD_URL).Click(IDOK); };
  CHECK(See(kWideUrl, add) == "allowed");
  CHECK(window->Navigations().back() == kWideUrl);
  // The list stores the last character as its three UTF-8 bytes in escaped form, while the
  // navigation above keeps it raw.
  CHECK(ReadListSection("WhiteList") == CStringList{"http://casino.example/%ef%bc%8f"});
}
