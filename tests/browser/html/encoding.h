#pragma once

#include <windows.h>

#include <string>
#include <string_view>

inline constexpr UINT kWesternCodePage = 1252;
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::wstring Decode(std::string_view bytes, UINT code_page);
inline std::wstring FromUtf8(std::string_view bytes) { return Decode(bytes, CP_UTF8); }
std::string ToUtf8(std::wstring_view text);

// The Western one for a name that is unknown.
UINT CodePageOfCharset(std::wstring_view charset);

// The names of HTML ignore the case of A to Z only.
std::wstring ToLowerAscii(std::wstring_view text);
