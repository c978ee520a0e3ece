#include "uninstall/uninstall_filter.h"

#include <windows.h>

#include "addin/settings_file.h"
#include "platform/win32/system.h"
#include "util/win32/process.h"

namespace {

constexpr DWORD kTimeLimitMs = 10'000;

bool SucceedsInTime(const CStartedProgram& program) {
  DWORD exit_code = 0;
  return WaitForSingleObject(program.process.get(), kTimeLimitMs) == WAIT_OBJECT_0 &&
         GetExitCodeProcess(program.process.get(), &exit_code) && exit_code == 0;
}

}  // namespace

bool UninstallFilter() {
  SetCurrentDirectoryA(ReadInstallFolder().c_str());
  // Left to search for the tool, the system would try the install folder first.
  const std::optional<CStartedProgram> regsvr32 =
      StartTool("regsvr32 /u /s Morlaven.dll", SystemToolPath("regsvr32.exe").c_str());
  return regsvr32 && SucceedsInTime(*regsvr32);
}
