#pragma once

#include <string>

#include "platform/file.h"

// Starts a program hidden, and waits for its primary thread without handling messages. Its
// standard output goes to the file, when there is one. False when it could not be started.
bool RunProgram(std::string command_line, const CFile* output = nullptr);

// False on every thread of a module that has no application object.
bool IsMainThread();
