#pragma once

#include <windows.h>

#include <string>

#include "util/text.h"

// Both show a box under the application's name and return the button that closed it. The bits of
// the exclamation icon are added to flags that lack the bit of the stop icon.
PRINTF_FORMAT(2, 3) int MessageBoxF(UINT flags, const char* format, ...);
int MessageBoxResource(UINT flags, UINT format_id, ...);

// printf with a string resource as the format. A missing resource gives the empty text.
std::string FormatResourceString(UINT format_id, ...);
