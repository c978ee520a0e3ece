#include "util/win32/profile.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <memory>

#include "util/number_text.h"

std::string ReadIniString(const std::string& section, const std::string& key,
                          const std::string& fallback, const std::string& file) {
  std::array<char, 4096> buffer{};
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(),
                                                buffer.data(), buffer.size(), file.c_str());
  return length > 0 ? buffer.data() : fallback;
}

int ReadIniInt(const std::string& section, const std::string& key, int fallback,
               const std::string& file) {
  return static_cast<int>(
      GetPrivateProfileIntA(section.c_str(), key.c_str(), fallback, file.c_str()));
}

bool WriteIniString(const std::string& section, const std::string& key, std::string_view value,
                    const std::string& file) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), AsIniLine(value).c_str(),
                                    file.c_str());
}

bool WriteIniInt(const std::string& section, const std::string& key, int value,
                 const std::string& file) {
  return WriteIniString(section, key, FormatUnsigned(value), file);
}

CStringList ReadIniSection(const std::string& section, const std::string& file) {
  // The system ends even a section that it cuts with two NULs, and does not count them then.
  constexpr DWORD kBufferSize = kIniSectionLimit + 2;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
  const DWORD length =
      GetPrivateProfileSectionA(section.c_str(), buffer.get(), kBufferSize, file.c_str());

  CStringList lines = SplitToList({buffer.get(), length}, '\0');
  lines.pop_back();  // What follows the last NUL: nothing, or a line that was cut.
  std::erase(lines, "");
  return lines;
}

bool WriteIniSection(const std::string& section, std::span<const std::string> lines,
                     const std::string& file) {
  std::string block;
  for (const std::string& text : lines) {
    const std::string line = AsIniLine(text);
    if (!line.empty()) block += line + '\0';  // An empty line would end the section early.
  }
  if (block.size() >= kIniSectionLimit) return false;
  block += '\0';
  return WritePrivateProfileSectionA(section.c_str(), block.c_str(), file.c_str());
}
