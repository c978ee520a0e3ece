#pragma once

#include <windows.h>

#include <string>

// The system's text for an error, without its line end; empty when there is none. A library that
// has errors of its own is asked first.
std::string SystemErrorText(DWORD error, HMODULE library = nullptr);

// The full path of one of the system's own tools, such as "ipconfig.exe".
std::string SystemToolPath(const std::string& name);
