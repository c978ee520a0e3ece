#include "platform/whole_file.h"
#include "platform/win32/application.h"
#include "platform/win32/wide_text.h"
#include "tests/addin/dialogs/administrator.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/test.h"
#include "tests/uninstall/stalling_server.h"
#include "util/mersenne_twister.h"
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

// Of any kind: on the code page, look-alikes of what is on it, beyond it, and beyond UTF-16's
// single units. Half of them keep to the code page.
std::wstring DrawPassword(CMersenneTwister& random) {
  const std::wstring pools[] = {
      L"abcXYZ019 !?%&\"'",
      L"\u00e9\u00c4\u00df\u00a0\u00ff\u20ac\u201c\u0152\u2122",
      L"\u0101\u0141\uff21\u2032\u0113\u0430",
      L"\u043f\u0416\u03a9\u4e2d\u0627",
  };
  const int last_pool = random.RandomInt(0, 1) ? 1 : 4;
  std::wstring password;
  for (int length = random.RandomInt(1, 8); length > 0; --length) {
    const int pool = random.RandomInt(0, last_pool);
    if (pool == 4) {
      password += L"\U0001F600";
    } else {
      password += pools[pool][random.RandomInt(0, static_cast<int>(pools[pool].size()) - 1)];
    }
  }
  return password;
}

// What the code page makes of the password, where that differs. Else the password with one
// character beyond the code page that it would make the same, where there is one, as "\u0416" for
// "?", or else a little changed.
std::wstring NearMiss(const std::wstring& password) {
  const std::wstring stand_in = ToWide(ToMultiByte(password));
  if (stand_in != password) return stand_in;
  std::wstring other = password;
  for (wchar_t& character : other) {
    for (const wchar_t look_alike : std::wstring(L"\u0101\u0113\u0141\uff21\u0416\u2032")) {
      if (ToMultiByte({&look_alike, 1}) == ToMultiByte({&character, 1})) {
        character = look_alike;
        return other;
      }
    }
  }
  other.back() = other.back() == L'a' ? L'A' : L'a';
  return other;
}

}  // namespace

TEST_CASE_FIXTURE(CUninstallTest,
                  "A drawn password opens the settings, block page and uninstaller") {
  SetSwitch(kAllowOverrideSwitch, true);
  REQUIRE(WritePassword("start", ""));
  std::wstring current = L"start";
  ForEachSeed("PASSWORD_SEED", 12, [&](uint32_t seed) {
    CMersenneTwister random(seed);
    const std::wstring password = DrawPassword(random);
    const bool is_storable = ToMultiByteExactly(password).has_value();
    std::vector<std::wstring> wrong = {NearMiss(password)};
    if (!is_storable) wrong.push_back(password);
    CAPTURE(ToMultiByte(password));
    CAPTURE(is_storable);

    CFilteredWindow window(web);
    RunSettingsCommand(window, [&](CUser& user) {
      user.Await(kPasswordCaption).Type(IDC_PASSWORD, current).Click(IDOK);
      ChangePassword(user, current, password);
      if (!is_storable) {
        CHECK(user.Acknowledge().text == kUnstorablePassword);
        user.Await(kChangePasswordCaption).Click(IDCANCEL);
      }
      user.Await(kSettingsCaption).Click(IDCANCEL);
    });
    if (is_storable) current = password;
    CHECK(ReadPasswordDigest() == SettingsDigest(ToMultiByteExactly(current).value_or("")));

    RunSettingsCommand(window, [&](CUser& user) {
      for (const std::wstring& text : wrong) {
        user.Await(kPasswordCaption).Type(IDC_PASSWORD, text).Click(IDOK);
        CHECK(user.Acknowledge().text == kIncorrectPassword);
      }
      user.Await(kPasswordCaption).Type(IDC_PASSWORD, current).Click(IDOK);
      user.Await(kSettingsCaption).Click(IDCANCEL);
    });
    DriveDialogs(
        [&] { window.Visit(kCasinoUrl); },
        [&](CUser& user) {
          for (const std::wstring& text : wrong) {
            user.Await("This URL Is Blocked!").Type(IDC_PASSWORD, text).Click(IDC_UNBLOCK);
            CHECK(user.Acknowledge().text == kIncorrectPassword);
          }
          user.Await("This URL Is Blocked!").Type(IDC_PASSWORD, current).Click(IDC_UNBLOCK);
        });
    CHECK(Outcome(window) == "allowed");

    const DWORD exit_code = Run([&](CUser& user) {
      for (const std::wstring& text : wrong) {
        user.Await(kCaption).Type(IDC_PASSWORD, text).Click(IDOK);
        CHECK(user.Acknowledge().text ==
              "Sorry the password does not match.  Please enter it again.");
      }
      user.Await(kCaption).Type(IDC_PASSWORD, current).Click(IDOK);
    });
    CHECK(exit_code == 0);
    CHECK_FALSE(IsRegistered());
    REQUIRE(Call("DllRegisterServer") == S_OK);
  });
}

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
