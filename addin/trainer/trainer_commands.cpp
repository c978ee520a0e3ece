#include "addin/trainer/trainer_commands.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "addin/messages.h"
#include "addin/resources/trainer_ids.h"
#include "addin/tessivar.h"
#include "addin/trainer/config_parameters_dialog.h"
#include "addin/trainer/content_files.h"
#include "addin/trainer/remove_temp_files_dialog.h"
#include "util/logger.h"
#include "util/win32/message_box.h"

namespace {

// The default is a separator.
struct CMenuItem {
  int command = 0;
  std::string text{};
};

using CMenuItems = std::vector<CMenuItem>;

// Commands, each with the question that it asks first.
constexpr std::pair<int, UINT> kConfirmations[] = {
    {ID_TRAIN_AS_GOOD, IDS_CONFIRM_TRAIN_AS_GOOD},
    {ID_TRAIN_AS_BAD, IDS_CONFIRM_TRAIN_AS_BAD},
    {ID_TEST_AS_GOOD, IDS_CONFIRM_TEST_AS_GOOD},
    {ID_TEST_AS_BAD, IDS_CONFIRM_TEST_AS_BAD},
    {ID_RETRAIN, IDS_CONFIRM_RETRAIN},
    {ID_TEST_CATEGORY, IDS_CONFIRM_TEST_CATEGORY},
    {ID_TEST_ALL, IDS_CONFIRM_TEST_ALL},
};

// In a menu, a lone ampersand would underline the next letter.
std::string Quoted(const std::string& category) {
  return '"' + ReplaceAll(category, "&", "&&") + '"';
}

CMenuItems TrainMenu(const std::string& category) {
  return {{ID_CATEGORIZE, "Categorize it"},
          {},
          {ID_LOG_PAGE, "Log it"},
          {ID_SAVE_PAGE, "Save it"},
          {},
          {ID_CONFIGURE, "Config " + Quoted(category)},
          {},
          {ID_RETRAIN, "Re-train and test " + Quoted(category)},
          {},
          {ID_REGENERATE, "Re-generate the content file (ed1)"}};
}

CMenuItems TestMenu(const std::string& category) {
  return {{ID_REMOVE_TEMP_FILES, "Remove temp HTML files"},
          {},
          {ID_TEST_CATEGORY, "Test " + Quoted(category)},
          {},
          {ID_TEST_ALL, "Test all"}};
}

// The chosen command, or 0.
int ChooseAtCursor(const CMenuItems& items, HWND bar) {
  const std::unique_ptr<std::remove_pointer_t<HMENU>, decltype(&DestroyMenu)> menu(
      CreatePopupMenu(), &DestroyMenu);
  for (const auto& [command, text] : items) {
    AppendMenuA(menu.get(), command ? MF_STRING : MF_SEPARATOR, command, text.c_str());
  }
  POINT cursor{};
  GetCursorPos(&cursor);
  return TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, cursor.x,
                        cursor.y, 0, bar, nullptr);
}

bool IsConfirmed(int command, HWND bar) {
  const auto* const entry =
      std::ranges::find(kConfirmations, command, &std::pair<int, UINT>::first);
  return entry == std::end(kConfirmations) ||
         MessageBoxA(bar, LoadResourceString(entry->second).c_str(), kMessageCaption,
                     MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

void Tell(const std::string& text, HWND bar) {
  MessageBoxA(bar, text.c_str(), kMessageCaption, MB_OK);
}

void ShowReport(const std::string& report, HWND bar) {
  GetLogger().Write(2, report);
  Tell(FormatResourceString(IDS_TEST_COMPLETED, report.c_str()), bar);
}

void RunTool(int command, Tessivar& tools, HWND bar, const std::string& category) {
  switch (command) {
    case ID_TRAIN_AS_GOOD:
      return tools.AddCurrentUrlToTrainingList(category, PageClass::kGood);
    case ID_TRAIN_AS_BAD:
      return tools.AddCurrentUrlToTrainingList(category, PageClass::kBad);
    case ID_TEST_AS_GOOD:
      return tools.AddCurrentUrlToTestList(category, PageClass::kGood);
    case ID_TEST_AS_BAD:
      return tools.AddCurrentUrlToTestList(category, PageClass::kBad);
    case ID_CATEGORIZE:
      return tools.CategorizeCurrentPage();
    case ID_LOG_PAGE:
      return tools.LogCurrentPage();
    case ID_SAVE_PAGE:
      return tools.SaveCurrentPage();
    case ID_CONFIGURE:
      return ShowConfigParameters(category);
    case ID_RETRAIN:
      tools.Retrain(category);
      [[fallthrough]];
    case ID_TEST_CATEGORY:
      return ShowReport(tools.TestCategory(category), bar);
    case ID_TEST_ALL:
      return ShowReport(tools.TestAll(), bar);
    case ID_REMOVE_TEMP_FILES:
      CRemoveTempFilesDlg().DoModal();
      return;
    case ID_REGENERATE:
      if (RegenerateContentFile()) Tell(LoadResourceString(IDS_REGENERATION_COMPLETED), bar);
      return;
  }
}

}  // namespace

void RunTrainerCommand(int command, Tessivar& tools, HWND bar, const std::string& category) {
  const ComPtr<Tessivar> kept_alive(&tools);  // The window may close during a long run.
  if (command == ID_TRAIN_MENU) command = ChooseAtCursor(TrainMenu(category), bar);
  if (command == ID_TEST_MENU) command = ChooseAtCursor(TestMenu(category), bar);
  if (IsConfirmed(command, bar)) RunTool(command, tools, bar, category);
}
