#include "platform/whole_file.h"
#include "platform/win32/application.h"
#include "tests/addin/dialogs/administrator.h"
#include "tests/support/test.h"
#include "tests/uninstall/stalling_server.h"
#include "util/win32/process.h"
#include "util/win32/profile.h"

namespace {

constexpr char kCaption[] = "Enter Password";
constexpr char kMarker[] = "Vandreth.txt";

std::string BuiltFile(const char* name) {
  return ReadFileBytes(JoinPath(DirectoryPart(ModulePath()), name));
}

// Puts a folder first on the PATH that programs started meanwhile search.
class CPathFolder {
 public:
  explicit CPathFolder(const std::string& folder)
      : former_(GetEnvironmentVariableA("PATH", nullptr, 0), '\0') {
    former_.resize(GetEnvironmentVariableA("PATH", former_.data(), former_.size()));
    SetEnvironmentVariableA("PATH", (folder + ';' + former_).c_str());
  }
  CPathFolder(const CPathFolder&) = delete;
  CPathFolder& operator=(const CPathFolder&) = delete;
  ~CPathFolder() { SetEnvironmentVariableA("PATH", former_.c_str()); }

 private:
  std::string former_;
};

bool HasKey(HKEY root, const char* path) {
  HKEY key = nullptr;
  return RegOpenKeyExA(root, path, 0, KEY_READ, &key) == ERROR_SUCCESS && CKeyHandle(key);
}

// The add-in, registered, and both deliverables in an install folder.
struct CUninstallTest : CInstalledFilter {
  CUninstallTest() {
    install.Write("Morlaven.dll", BuiltFile("Morlaven.dll"));
    install.Write("Vandreth.exe", BuiltFile("Vandreth.exe"));
    SetInstallFolder(install.Path());
  }

  static void SetInstallFolder(const std::string& path) {
    REQUIRE(WriteIniString("ContentFiltering", "InstallFolder", path, kSettingsFile));
  }

  // Runs the program from the start folder, and gives its exit code.
  DWORD Run(const std::function<void(CUser&)>& script = [](CUser&) {}) const {
    const std::string former_folder = CurrentFolder();
    SetCurrentDirectoryA(start.Path().c_str());
    const auto program = StartTool("Vandreth", install.PathOf("Vandreth.exe").c_str());
    SetCurrentDirectoryA(former_folder.c_str());
    REQUIRE(program.has_value());

    const HANDLE process = program->process.get();
    DriveDialogs([&] { WaitForSingleObject(process, INFINITE); }, script, GetProcessId(process));
    DWORD exit_code = 0;
    REQUIRE(GetExitCodeProcess(process, &exit_code));
    return exit_code;
  }

  // Either all of the registration is there, or none.
  bool IsRegistered() const {
    const bool registered = HasKey(HKEY_CLASSES_ROOT, "Morlaven.Tessivar");
    CHECK(HasKey(HKEY_CLASSES_ROOT, "Morlaven.ToolMenu") == registered);
    CHECK(CBrowserWindow(web).LoadRegisteredHelpers() == (registered ? 2 : 0));
    return registered;
  }

  CTempFolder install;
  CTempFolder start;
};

}  // namespace

TEST_CASE_FIXTURE(CUninstallTest, "Without a password, the filter is removed at once") {
  install.Write(kMarker, "stale");
  CHECK(Run() == 0);
  CHECK_FALSE(IsRegistered());
  CHECK(install.Read(kMarker) == "");
  CHECK_FALSE(start.Has(kMarker));
}

TEST_CASE_FIXTURE(CUninstallTest, "The password that was set in the browser removes the filter") {
  {
    CFilteredWindow window(web);
    RunSettingsCommand(window, [](CUser& user) {
      ChangePassword(user, "", "Secret", "the usual");
      user.Await(kSettingsCaption).Click(IDCANCEL);
    });
  }
  const DWORD exit_code = Run([&](CUser& user) {
    CHECK(user.Await(kCaption).Text(IDC_HINT) == "the usual");
    user.Await(kCaption).Type(IDC_PASSWORD, "secret").Click(IDOK);
    const CShownMessage message = user.Acknowledge();
    CHECK(message.text == "Sorry the password does not match.  Please enter it again.");
    CHECK(message.caption == "Vandreth");
    CHECK(HasKey(HKEY_CLASSES_ROOT, "Morlaven.Tessivar"));
    CHECK_FALSE(install.Has(kMarker));
    user.Await(kCaption).Type(IDC_PASSWORD, "Secret").Click(IDOK);
  });
  CHECK(exit_code == 0);
  CHECK_FALSE(IsRegistered());
  CHECK(install.Has(kMarker));
}

TEST_CASE_FIXTURE(CUninstallTest, "Cancel keeps the filter and removes stale markers") {
  REQUIRE(WritePassword("Secret", ""));
  install.Write(kMarker, "");
  start.Write(kMarker, "");
  CHECK(Run([](CUser& user) { user.Await(kCaption).Click(IDCANCEL); }) == 0);
  CHECK(IsRegistered());
  CHECK_FALSE(install.Has(kMarker));
  CHECK_FALSE(start.Has(kMarker));
}

TEST_CASE_FIXTURE(CUninstallTest, "Without an install folder, the start folder serves") {
  SetInstallFolder("");
  RenameFile(install.PathOf("Morlaven.dll"), start.PathOf("Morlaven.dll"), IfTargetExists::kFail);
  CHECK(Run() == 0);
  CHECK_FALSE(IsRegistered());
  CHECK(start.Has(kMarker));
}

TEST_CASE_FIXTURE(CUninstallTest, "A regsvr32 in the install folder is not the one that runs") {
  install.Write("regsvr32.exe", "not even a program");
  CHECK(Run() == 0);
  CHECK_FALSE(IsRegistered());
}

TEST_CASE_FIXTURE(CUninstallTest, "Blanks and marks in the install folder's path are no harm") {
  for (const std::string name : {"Program Files", "a&b (1) %PATH% ^x;y"}) {
    CAPTURE(name);
    const std::string install_folder = install.MakeFolder(name);
    install.Write(name + "\\Morlaven.dll", BuiltFile("Morlaven.dll"));
    SetInstallFolder(install_folder);
    REQUIRE(Call("DllRegisterServer") == S_OK);
    CHECK(Run() == 0);
    CHECK_FALSE(IsRegistered());
    CHECK(install.Has(name + "\\" + kMarker));
  }
}

TEST_CASE_FIXTURE(CUninstallTest, "Without the library, nothing is run and no marker is left") {
  // A library of that name along the PATH would remove the filter, were it ever run.
  const CTempFolder elsewhere;
  elsewhere.Write("Morlaven.dll", BuiltFile("Morlaven.dll"));
  const CPathFolder searched(elsewhere.Path());
  RemoveFile(install.PathOf("Morlaven.dll"));
  install.Write(kMarker, "");
  SUBCASE("silently without a password") { CHECK(Run() == 1); }
  SUBCASE("with a message after the dialog") {
    REQUIRE(WritePassword("Secret", ""));
    const DWORD exit_code = Run([](CUser& user) {
      user.Await(kCaption).Type(IDC_PASSWORD, "Secret").Click(IDOK);
      CHECK(user.Acknowledge().text == "The filter could not be removed.");
    });
    CHECK(exit_code == 1);
  }
  CHECK(IsRegistered());
  CHECK_FALSE(install.Has(kMarker));
  CHECK_FALSE(start.Has(kMarker));
}

TEST_CASE_FIXTURE(CUninstallTest, "A library that regsvr32 cannot unregister is a failure") {
  install.Write("Morlaven.dll", "not even a library");
  CHECK(Run() == 1);
  CHECK(IsRegistered());
  CHECK(install.Has(kMarker));
}

TEST_CASE_FIXTURE(CUninstallTest, "A regsvr32 that does not end in time is a failure") {
  install.Write("Morlaven.dll", BuiltFile(kStallingServer));
  const CKernelHandle resume(CreateEventA(nullptr, TRUE, FALSE, kResumeEvent));
  const DWORD started = GetTickCount();
  CHECK(Run() == 1);
  CHECK(GetTickCount() - started >= 9'900);
  SetEvent(resume.get());
}

TEST_CASE_FIXTURE(CUninstallTest, "A marker that cannot be written shows in the exit code") {
  install.MakeFolder(kMarker);
  CHECK(Run() == 1);
  CHECK_FALSE(IsRegistered());
}
