#include "uninstall/uninstall_filter.h"

#include <windows.h>

#include <array>
#include <string>

#include "addin/settings_file.h"
#include "platform/win32/handle.h"
#include "util/path.h"

namespace {

constexpr DWORD kTimeLimitMs = 10'000;

// Left to search for the tool, the system would try this program's folder and the current one
// first.
std::string SystemRegsvr32() {
  std::array<char, MAX_PATH> folder{};
  if (!GetSystemDirectoryA(folder.data(), folder.size())) return "";
  return JoinPath(folder.data(), "regsvr32.exe");
}

CKernelHandle StartUnregistering() {
  constexpr DWORD kFlags =
      CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP | HIGH_PRIORITY_CLASS | DETACHED_PROCESS;
  char command_line[] = "regsvr32 /u /s Morlaven.dll";
  STARTUPINFOA start_up{};
  start_up.cb = sizeof start_up;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(SystemRegsvr32().c_str(), command_line, nullptr, nullptr, FALSE, kFlags,
                      nullptr, nullptr, &start_up, &started)) {
    return nullptr;
  }
  const CKernelHandle primary_thread(started.hThread);
  return CKernelHandle(started.hProcess);
}

bool SucceedsInTime(HANDLE process) {
  DWORD exit_code = 0;
  return WaitForSingleObject(process, kTimeLimitMs) == WAIT_OBJECT_0 &&
         GetExitCodeProcess(process, &exit_code) && exit_code == 0;
}

}  // namespace

bool UninstallFilter() {
  SetCurrentDirectoryA(ReadInstallFolder().c_str());
  const CKernelHandle process = StartUnregistering();
  return process && SucceedsInTime(process.get());
}
