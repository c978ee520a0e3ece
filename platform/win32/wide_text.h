#pragma once

#include <string>
#include <string_view>

// Between UTF-16 and the system code page.

std::wstring ToWide(std::string_view text);

// A character that the code page lacks becomes a similar one, or "?".
std::string ToMultiByte(std::wstring_view text);
