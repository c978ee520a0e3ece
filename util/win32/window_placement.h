#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A window's normal rectangle, neither minimised nor maximised, kept in the application profile.

bool SaveWindowPlacement(HWND window, const std::string& section, const std::string& key);

// Coordinates that the stored text lacks are 0.
std::optional<RECT> ReadWindowPlacement(const std::string& section, const std::string& key);

// False, with the window unmoved, when nothing is stored.
bool RestoreWindowPlacement(HWND window, const std::string& section, const std::string& key);
