#include "uninstall/uninstall_filter.h"

#include <windows.h>

#include <optional>
#include <string>

#include "addin/settings_file.h"
#include "platform/file.h"
#include "platform/win32/system.h"
#include "util/path.h"
#include "util/win32/process.h"

namespace {

constexpr DWORD kTimeLimitMs = 10'000;
constexpr char kLibrary[] = "Morlaven.dll";

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Named by its bare name, the library would be looked for along the DLL search order, the PATH
// included, and any Morlaven.dll found there would run. A path that ends in a file name and holds
// no quote stays one argument inside quotes.
std::optional<std::string> UnregisterCommand(const std::string& folder) {
  const std::string library = JoinPath(folder, kLibrary);
  if (folder.empty() || library.find('"') != std::string::npos || !IsFile(library)) {
    return std::nullopt;
  }
  return "regsvr32 /u /s \"" + library + '"';
}

bool SucceedsInTime(const CStartedProgram& program) {
  DWORD exit_code = 0;
  return WaitForSingleObject(program.process.get(), kTimeLimitMs) == WAIT_OBJECT_0 &&
         GetExitCodeProcess(program.process.get(), &exit_code) && exit_code == 0;
}

}  // namespace

UninstallOutcome UninstallFilter() {
  SetCurrentDirectoryA(ReadInstallFolder().c_str());
  const std::optional<std::string> command = UnregisterCommand(CurrentFolder());
  if (!command) return UninstallOutcome::kLibraryMissing;

  // Left to search for the tool, the system would try the install folder first.
  const std::optional<CStartedProgram> regsvr32 =
      StartTool(*command, SystemToolPath("regsvr32.exe").c_str());
  return regsvr32 && SucceedsInTime(*regsvr32) ? UninstallOutcome::kRemoved
                                               : UninstallOutcome::kFailed;
}
