#include "platform/win32/system.h"

#include <array>
#include <string_view>

std::string SystemErrorText(DWORD error, HMODULE library) {
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                      (library ? FORMAT_MESSAGE_FROM_HMODULE : 0);
  std::array<char, 1024> buffer{};
  const std::string_view text(buffer.data(), FormatMessageA(flags, library, error, 0, buffer.data(),
                                                            buffer.size(), nullptr));
  return std::string(text.substr(0, text.find_last_not_of("\r\n") + 1));
}

std::string SystemToolPath(const std::string& name) {
  std::array<char, MAX_PATH> folder{};
  GetSystemDirectoryA(folder.data(), folder.size());
  return folder.data() + ('\\' + name);
}
