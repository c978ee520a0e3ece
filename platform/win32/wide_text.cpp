#include "platform/win32/wide_text.h"

#include <windows.h>

std::wstring ToWide(std::string_view text) {
  const auto convert = [&](wchar_t* buffer, size_t capacity) {
    return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer,
                               static_cast<int>(capacity));
  };
  std::wstring wide(convert(nullptr, 0), L'\0');
  convert(wide.data(), wide.size());
  return wide;
}

std::string ToMultiByte(std::wstring_view text) {
  const auto convert = [&](char* buffer, size_t capacity) {
    return WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), buffer,
                               static_cast<int>(capacity), nullptr, nullptr);
  };
  std::string bytes(convert(nullptr, 0), '\0');
  convert(bytes.data(), bytes.size());
  return bytes;
}
