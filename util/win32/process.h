#pragma once

#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/win32/handle.h"

struct CStartedProgram {
  CKernelHandle process;
  CKernelHandle primary_thread;
};

// Starts a tool at high priority, in a process group of its own, with no console and none of this
// process's handles. Without a program's path, the system searches for the command line's first
// word. Nothing, and the thread's last error, when it cannot be started.
std::optional<CStartedProgram> StartTool(std::string command_line, const char* program = nullptr);

// Starts a program hidden, and waits for its primary thread without handling messages. Its
// standard output goes to the file, when there is one. False when it could not be started.
bool RunProgram(std::string command_line, const CFile* output = nullptr);

// False on every thread of a module that has no application object.
bool IsMainThread();
