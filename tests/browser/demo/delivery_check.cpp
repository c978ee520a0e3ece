// Takes the two deliverables through their whole life, from registration to removal. It is one
// program because each 32-bit process is slow to start. It prints the browser's result lines.
//
//   delivery_check LIST BLOCKED_PAGE
//
// The deliverables are those of the current folder, and the settings must name a data folder.

#include <stdexcept>

#include "addin/resources/dialog_ids.h"
#include "tests/browser/browser_window.h"
#include "tests/browser/demo/program.h"
#include "tests/browser/demo/tour.h"
#include "tests/browser/extensions.h"
#include "tests/support/dialog_driver.h"
#include "util/win32/process.h"

namespace {

constexpr char kPassword[] = "open sesame";
constexpr char kSettingsCaption[] = "Veltrane's Filter Settings Version 2.1";

void Expect(bool holds, const std::string& expectation) {
  if (!holds) throw std::runtime_error("expected that " + expectation);
}

void Register() {
  const HMODULE library = LoadLibraryW(std::filesystem::absolute("Morlaven.dll").c_str());
  Expect(library, "Morlaven.dll loads");
  const FARPROC register_server = GetProcAddress(library, "DllRegisterServer");
  Expect(register_server && register_server() == S_OK, "Morlaven.dll registers itself");
  FreeLibrary(library);
}

void SetPassword(CBrowserWindow& window) {
  DriveDialogs([&] { window.RunToolsCommand("Veltrane Filter Settings"); },
               [](CUser& user) {
                 user.Await(kSettingsCaption).Click(IDC_CHANGE_PASSWORD);
                 user.Await("Veltrane's Change Administrator  Password")
                     .Type(IDC_NEW_PASSWORD, kPassword)
                     .Type(IDC_CONFIRM_PASSWORD, kPassword)
                     .Click(IDOK);
                 user.Await(kSettingsCaption).Click(IDOK);
               });
}

void Unblock(CBrowserWindow& window, const std::string& url) {
  DriveDialogs(
      [&] { window.Visit(url); },
      [](CUser& user) {
        user.Await("This URL Is Blocked!").Type(IDC_PASSWORD, kPassword).Click(IDC_UNBLOCK);
      });
  Expect(!window.WrittenBody(), "the password unblocks the page");
}

void Administer(const CListedPage& blocked_page) {
  CWeb web;
  web.AddFile(blocked_page.url, blocked_page.file);
  CBrowserWindow window(web);
  window.LoadRegisteredHelpers();
  SetPassword(window);
  Unblock(window, blocked_page.url);
  window.Close();
  Expect(window.LiveReferences() == 0, "the add-in lets go of the browser");
}

void Uninstall() {
  const std::optional<CStartedProgram> uninstaller = StartTool("Vandreth.exe", ".\\Vandreth.exe");
  Expect(uninstaller.has_value(), "Vandreth.exe starts");
  const HANDLE process = uninstaller->process.get();
  DriveDialogs(
      [&] { WaitForSingleObject(process, INFINITE); },
      [](CUser& user) { user.Await("Enter Password").Type(IDC_PASSWORD, kPassword).Click(IDOK); },
      GetProcessId(process));

  DWORD exit_code = 1;
  GetExitCodeProcess(process, &exit_code);
  Expect(exit_code == 0 && std::filesystem::exists("Vandreth.txt"), "Vandreth.exe reports success");
  Expect(RegisteredHelperObjects().empty() && RegisteredToolsCommands().empty(),
         "the registration is gone");
}

}  // namespace

void Run(std::span<const std::filesystem::path> arguments) {
  if (arguments.size() != 2) throw std::runtime_error("usage: delivery_check LIST BLOCKED_PAGE");
  Register();
  TourPages(ReadPageList(arguments[0]));
  Administer({"http://blocked.example/", arguments[1]});
  Uninstall();
}
