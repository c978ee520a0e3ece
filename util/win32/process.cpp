#include "util/win32/process.h"

#include <windows.h>

#include "platform/win32/application.h"

namespace {

CKernelHandle InheritableHandle(const CFile& file) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(file.SystemHandle()),
                  GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS);
  return CKernelHandle(copy);
}

STARTUPINFOA HiddenStartUp(HANDLE output) {
  STARTUPINFOA start_up{};
  GetStartupInfoA(&start_up);
  start_up.dwFlags = STARTF_USESHOWWINDOW;
  start_up.wShowWindow = SW_HIDE;
  if (output) {
    start_up.dwFlags |= STARTF_USESTDHANDLES;
    start_up.hStdInput = nullptr;
    start_up.hStdOutput = output;
    start_up.hStdError = nullptr;
  }
  return start_up;
}

}  // namespace

std::optional<CStartedProgram> StartTool(std::string command_line, const char* program) {
  constexpr DWORD kFlags =
      CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP | HIGH_PRIORITY_CLASS | DETACHED_PROCESS;
  STARTUPINFOA start_up{};
  start_up.cb = sizeof start_up;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(program, command_line.data(), nullptr, nullptr, FALSE, kFlags, nullptr,
                      nullptr, &start_up, &started)) {
    return std::nullopt;
  }
  return CStartedProgram{CKernelHandle(started.hProcess), CKernelHandle(started.hThread)};
}

bool RunProgram(std::string command_line, const CFile* output) {
  const CKernelHandle inherited_output = output ? InheritableHandle(*output) : nullptr;
  if (output && !inherited_output) return false;

  STARTUPINFOA start_up = HiddenStartUp(inherited_output.get());
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                      DETACHED_PROCESS | NORMAL_PRIORITY_CLASS, nullptr, nullptr, &start_up,
                      &started)) {
    return false;
  }
  const CKernelHandle process(started.hProcess);
  const CKernelHandle primary_thread(started.hThread);
  WaitForSingleObject(primary_thread.get(), INFINITE);
  return true;
}

bool IsMainThread() {
  const CApplication* application = CApplication::Current();
  return application && application->IsOnMainThread();
}
