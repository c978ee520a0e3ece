#include "addin/trainer/trainer_commands.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "addin/filter_state.h"
#include "addin/messages.h"
#include "addin/resources/trainer_ids.h"
#include "addin/tessivar.h"
#include "addin/trainer/config_parameters_dialog.h"
#include "addin/trainer/content_files.h"
#include "addin/trainer/remove_temp_files_dialog.h"
#include "util/logger.h"
#include "util/win32/message_box.h"

namespace {

// A separator is 0.
using CMenuItems = std::vector<int>;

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

// The name of a command in a menu; the four that no menu shows are named as they would be.
std::string CommandName(int command, const std::string& category) {
  const std::string quoted = '"' + category + '"';
  switch (command) {
    case ID_TRAIN_AS_GOOD:
      return "Train " + quoted + " as good";
    case ID_TRAIN_AS_BAD:
      return "Train " + quoted + " as bad";
    case ID_TEST_AS_GOOD:
      return "Test " + quoted + " as good";
    case ID_TEST_AS_BAD:
      return "Test " + quoted + " as bad";
    case ID_CATEGORIZE:
      return "Categorize it";
    case ID_LOG_PAGE:
      return "Log it";
    case ID_SAVE_PAGE:
      return "Save it";
    case ID_CONFIGURE:
      return "Config " + quoted;
    case ID_RETRAIN:
      return "Re-train and test " + quoted;
    case ID_REGENERATE:
      return "Re-generate the content file (ed1)";
    case ID_REMOVE_TEMP_FILES:
      return "Remove temp HTML files";
    case ID_TEST_CATEGORY:
      return "Test " + quoted;
    case ID_TEST_ALL:
      return "Test all";
    default:
      return "";
  }
}

const CMenuItems kTrainMenu = {
    ID_CATEGORIZE, 0, ID_LOG_PAGE, ID_SAVE_PAGE, 0, ID_CONFIGURE, 0, ID_RETRAIN, 0, ID_REGENERATE,
};
const CMenuItems kTestMenu = {ID_REMOVE_TEMP_FILES, 0, ID_TEST_CATEGORY, 0, ID_TEST_ALL};

// The command that runs in the process, empty while none does; guarded by g_FilterLock. A long
// command dispatches messages, so a band may be clicked again meanwhile, in its window or another;
// and the commands of all windows share the categories and the page cache.
std::string g_RunningCommand;

std::string RunningCommand() {
  const std::lock_guard lock(g_FilterLock);
  return g_RunningCommand;
}

// The process's turn for one command, for as long as it lives, unless another command has it.
class CCommandTurn {
 public:
  explicit CCommandTurn(std::string name) {
    const std::lock_guard lock(g_FilterLock);
    if (!g_RunningCommand.empty()) {
      running_ = g_RunningCommand;
      return;
    }
    g_RunningCommand = std::move(name);
  }
  CCommandTurn(const CCommandTurn&) = delete;
  CCommandTurn& operator=(const CCommandTurn&) = delete;
  ~CCommandTurn() {
    if (!IsTaken()) return;
    const std::lock_guard lock(g_FilterLock);
    g_RunningCommand.clear();
  }

  bool IsTaken() const { return running_.empty(); }
  const std::string& Running() const { return running_; }  // When not taken.

 private:
  std::string running_;
};

// The chosen command, or 0.
int ChooseAtCursor(const CMenuItems& items, HWND bar, const std::string& category) {
  const std::unique_ptr<std::remove_pointer_t<HMENU>, decltype(&DestroyMenu)> menu(
      CreatePopupMenu(), &DestroyMenu);
  for (const int command : items) {
    // In a menu, a lone ampersand would underline the next letter.
    const std::string text = ReplaceAll(CommandName(command, category), "&", "&&");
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

void TellRunning(const std::string& running, HWND bar) {
  Tell(running + " is still running.\n\nPlease try again once it has completed.", bar);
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
  if (const std::string running = RunningCommand(); !running.empty()) {
    return TellRunning(running, bar);
  }
  if (command == ID_TRAIN_MENU) command = ChooseAtCursor(kTrainMenu, bar, category);
  if (command == ID_TEST_MENU) command = ChooseAtCursor(kTestMenu, bar, category);
  if (CommandName(command, category).empty()) return;

  // Another window's command may have begun while the menu was open.
  const CCommandTurn turn(CommandName(command, category));
  if (!turn.IsTaken()) return TellRunning(turn.Running(), bar);
  if (IsConfirmed(command, bar)) RunTool(command, tools, bar, category);
}
