/*
 * Works the settings dialog and the category dialog behind its button, then checks the saved
 * switches and what the window does with the next page. A choice of categories passes through two
 * stages: OK in the category dialog hands it to the settings dialog, and OK there writes it and
 * puts it into force. Cancel at either stage drops it. Most tests use one window throughout, which
 * shows that a saved change needs no new window.
 */
#include "platform/whole_file.h"
#include "tests/addin/dialogs/administrator.h"
#include "tests/addin/meanwhile.h"
#include "tests/support/read_only_file.h"
#include "tests/support/test.h"

namespace {

constexpr char kSelectCaption[] = "Select Categories to Filter";
constexpr char kReopenWindows[] =
    "Please close and re-open OTHER Internet Explorer windows to see the effects on these windows.";

// Empties the blocked list, and adds these.
void SelectCategories(CUser& user, const CStringList& names) {
  user.Await(kSettingsCaption).Click(IDC_SELECT_CATEGORIES);
  const CShownDialog dialog = user.Await(kSelectCaption);
  // Removing whatever is blocked first makes the result depend on the names alone, not on what was
  // saved before.
  dialog.Select(IDC_BLOCKED_CATEGORIES, dialog.Items(IDC_BLOCKED_CATEGORIES));
  dialog.Click(IDC_REMOVE_CATEGORIES);
  // The second click on Add finds the names already in the blocked list, and the check below shows
  // that they are not entered twice.
  dialog.Select(IDC_ALL_CATEGORIES, names).Click(IDC_ADD_CATEGORIES).Click(IDC_ADD_CATEGORIES);
  // This compares order too, so callers must pass the names in the order in which the list shows
  // them.
  CHECK(dialog.Items(IDC_BLOCKED_CATEGORIES) == names);
  dialog.Click(IDOK);
}

// Serves for success and failure alike, as OK in the settings answers with a message in both
// cases.
void Confirm(CUser& user, std::string_view message) {
  user.Await(kSettingsCaption).Click(IDOK);
  CHECK(user.Acknowledge().text == message);
}

}  // namespace

TEST_CASE_FIXTURE(CInstalledFilter, "Settings that are unchanged or cancelled write nothing") {
  SetSwitch("Tobacco", false);
  // Comparing the file's bytes also catches a rewrite that leaves each value as it was.
  const std::string file = ReadFileBytes(CFreshSettings::Path());
  CFilteredWindow window(web);

  RunSettingsCommand(window, [](CUser& user) {
    // The category dialog is closed with OK here, so it is the Cancel in the settings that must
    // drop the choice.
    SelectCategories(user, {"Tobacco"});
    user.Await(kSettingsCaption).SetCheck(IDC_SHOW_INTERVAL, false).Click(IDCANCEL);
  });
  RunSettingsCommand(window, [](CUser& user) {
    user.Await(kSettingsCaption).Click(IDC_SELECT_CATEGORIES);
    const CShownDialog selection = user.Await(kSelectCaption);
    selection.Select(IDC_ALL_CATEGORIES, {"Tobacco"}).Click(IDC_ADD_CATEGORIES).Click(IDCANCEL);

    const CShownDialog dialog = user.Await(kSettingsCaption);
    // Tobacco was added in the category dialog and then cancelled, so only Gambling is left. The
    // interval is still checked, although the first run cleared it before cancelling.
    CHECK(dialog.Items(IDC_BLOCKED_CATEGORIES) == CStringList{"Gambling"});
    CHECK_FALSE(dialog.IsChecked(IDC_ALLOW_OVERRIDE));
    CHECK(dialog.IsChecked(IDC_SHOW_INTERVAL));
    dialog.Click(IDOK);
  });
  CHECK(ReadFileBytes(CFreshSettings::Path()) == file);
}

TEST_CASE_FIXTURE(CInstalledFilter, "The two options are saved, and hold at once") {
  CFilteredWindow window(web);
  RunSettingsCommand(window, [](CUser& user) {
    user.Await(kSettingsCaption).SetCheck(IDC_ALLOW_OVERRIDE, true);
    user.Await(kSettingsCaption).SetCheck(IDC_SHOW_INTERVAL, false).PressKey(VK_RETURN);
    CHECK(user.Acknowledge().text == kReopenWindows);
  });
  CHECK(ReadSwitch("Vandreth"));
  CHECK_FALSE(ReadSwitch("ShowInterval"));

  // This window was open before the change. That the dialog comes up at all shows that the
  // override option already holds in it.
  DriveDialogs([&] { window.Visit(kCasinoUrl); },
               [](CUser& user) { user.Await("This URL Is Blocked!").Click(IDCANCEL); });
  CHECK(window.PaintingIntervals().at(0) == 3'600'000);
}

TEST_CASE_FIXTURE(CInstalledFilter, "Choosing a sub-category pulls in the categories above it") {
  const auto below = [](const std::string& parent, const std::string& name) {
    return CSampleCategory{.name = name, .parent_name = parent};
  };
  // Poker and Whist lie below Cards, and Cards lies below Gambling, so a choice of the two lowest
  // has to climb two levels.
  WriteContentFile(
      folder.Path(),
      {SampleCategory("Tobacco", kCigarWords), SampleCategory("Gambling", kCasinoWords),
       below("Gambling", "Cards"), below("Cards", "Poker"), below("Cards", "Whist")});
  SetSwitch("Gambling", false);
  CFilteredWindow window(web);
  // With Gambling switched off the page passes, so the block at the end can only come from the
  // parent being pulled in.
  REQUIRE(window.See(kCasinoUrl) == "allowed");

  RunSettingsCommand(window, [](CUser& user) {
    SelectCategories(user, {"Poker", "Whist"});
    // SelectCategories has just seen the two chosen names alone in the category dialog. The
    // parents join them once it is closed with OK: Cards for both, then Gambling for Cards.
    CHECK(user.Await(kSettingsCaption).Items(IDC_BLOCKED_CATEGORIES) ==
          CStringList{"Cards", "Gambling", "Poker", "Whist"});
    Confirm(user, kReopenWindows);
  });
  CHECK(ReadSwitch("Gambling"));
  CHECK_FALSE(ReadSwitch("Tobacco"));
  CHECK(window.See(kCasinoUrl) == "Gambling 93%");
  CHECK(window.See(kCigarUrl) == "allowed");
}

TEST_CASE_FIXTURE(CInstalledFilter, "A category whose name no key can hold stays as it was saved") {
  WriteContentFile(folder.Path(), {SampleCategory("Gambling", kCasinoWords),
                                   SampleCategory("Tobacco", kCigarWords),
                                   {.name = "Odds=Evens"},
                                   {.name = "[Cards]"}});
  // Only "[Cards]" is switched off here. No switch is written for "Odds=Evens", and the dialog
  // still lists it as blocked.
  REQUIRE(WriteCategorySwitch("[Cards]", false));
  CFilteredWindow window(web);
  RunSettingsCommand(window, [](CUser& user) {
    CStringList blocked = user.Await(kSettingsCaption).Items(IDC_BLOCKED_CATEGORIES);
    // Sorted first, so that the check does not hang on the order of the list.
    SortStringList(blocked);
    CHECK(blocked == CStringList{"Gambling", "Odds=Evens", "Tobacco"});
    SelectCategories(user, {"[Cards]", "Gambling"});
    Confirm(user, kReopenWindows);
  });
  // The two awkward names change in opposite directions, "[Cards]" from off to on and "Odds=Evens"
  // from on to off, so neither result can be a leftover or a default.
  CHECK(ReadCategorySwitch("[Cards]"));
  CHECK_FALSE(ReadCategorySwitch("Odds=Evens"));
  CHECK_FALSE(ReadCategorySwitch("Tobacco"));
}

TEST_CASE_FIXTURE(CInstalledFilter, "Choosing no category leaves the blacklist in force") {
  SetList("BlackList", {kGardenUrl});
  CFilteredWindow window(web);
  RunSettingsCommand(window, [](CUser& user) {
    SelectCategories(user, {});
    Confirm(user, kReopenWindows);
  });
  CHECK_FALSE(ReadSwitch("Gambling"));
  CHECK_FALSE(ReadSwitch("Tobacco"));
  CHECK(window.See(kCasinoUrl) == "allowed");
  // With both categories off the casino page passes, yet the blacklisted page is still blocked:
  // the list does not depend on the categories.
  CHECK(window.See(kGardenUrl) == "Blacklist 100%");
}

TEST_CASE_FIXTURE(CInstalledFilter,
                  "Without a content file, OK in the settings keeps the blacklist") {
  RemoveFile(ContentFilePath(folder.Path()));
  SetList("BlackList", {kGardenUrl});
  std::optional<CFilteredWindow> window;
  // Without a content file the window brings up a message as it starts. It is therefore built
  // inside DriveDialogs, where the script can acknowledge it, and held in an optional until then.
  DriveDialogs([&] { window.emplace(web); }, [](CUser& user) { user.Acknowledge(); });
  RunSettingsCommand(*window, [](CUser& user) { user.Await(kSettingsCaption).Click(IDOK); });
  CHECK(window->See(kGardenUrl) == "Blacklist 100%");
}

TEST_CASE_FIXTURE(CInstalledFilter, "Settings that cannot be written are not put into force") {
  CFilteredWindow window(web);
  // Lives to the end of the test, so the file refuses both rounds.
  const CReadOnlyFile read_only(CFreshSettings::Path());
  // The first round changes only the categories, the second the override option as well.
  for (const bool allow_override : {false, true}) {
    RunSettingsCommand(window, [&](CUser& user) {
      SelectCategories(user, {});
      user.Await(kSettingsCaption).SetCheck(IDC_ALLOW_OVERRIDE, allow_override);
      Confirm(user, kCannotWrite);
      // The settings dialog stays open after the failed write, and needs a Cancel of its own.
      user.Await(kSettingsCaption).Click(IDCANCEL);
    });
    // If the refused choice of categories were in force, the page would pass. If the refused
    // override were, the blocked page would bring up a dialog, for which the empty script has no
    // answer.
    DriveDialogs([&] { CHECK(window.See(kCasinoUrl) == "Gambling 93%"); }, [](CUser&) {});
  }
}

TEST_CASE_FIXTURE(CInstalledFilter, "Help drops the changes and opens the maker's page") {
  CFilteredWindow window(web);
  RunSettingsCommand(window, [](CUser& user) {
    user.Await(kSettingsCaption).SetCheck(IDC_SHOW_INTERVAL, false).Click(IDC_SHOW_HELP);
  });
  CHECK(window.Navigations() == CStringList{"http://www.veltrane.example/usage.htm"});
  CHECK(ReadSwitch("ShowInterval"));
}

TEST_CASE_FIXTURE(CInstalledFilter, "Help sends a window that has quit nowhere") {
  CFilteredWindow window(web);
  const auto dialog = [] { return FindWindowA(nullptr, kSettingsCaption); };
  // Acts once the settings dialog can be found, while RunToolsCommand is still waiting for it. The
  // window closes first, and then Help is posted rather than sent, so this callback returns before
  // the dialog handles the command.
  const CWhenIdle once_open(dialog, [&] {
    window.Close();
    PostMessageA(dialog(), WM_COMMAND, IDC_SHOW_HELP, 0);
  });
  window.RunToolsCommand("Veltrane Filter Settings");
  // Without this, the test would also pass if the dialog had never been found and nothing had been
  // closed.
  CHECK(once_open.HasRun());
  CHECK(window.NavigationsAfterClose() == 0);
}

TEST_CASE_FIXTURE(CInstalledFilter, "The settings open on the first button, past the list") {
  CFilteredWindow window(web);
  RunSettingsCommand(window, [](CUser& user) {
    const CShownDialog dialog = user.Await(kSettingsCaption);
    CHECK(dialog.FocusedControl() == IDC_SELECT_CATEGORIES);
    dialog.Click(IDCANCEL);
  });
}
