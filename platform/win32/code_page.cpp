#include "platform/code_page.h"

#include <windows.h>

bool IsLeadByte(char byte) { return IsDBCSLeadByte(static_cast<BYTE>(byte)); }

std::string ToLower(std::string_view text) {
  std::string lower(text);
  CharLowerBuffA(lower.data(), static_cast<DWORD>(lower.size()));
  return lower;
}
