#include "platform/code_page.h"

#include <array>

namespace {

constexpr int LowerIn1252(int byte) {
  const bool is_latin_capital = byte >= 0xC0 && byte <= 0xDE && byte != 0xD7;
  if ((byte >= 'A' && byte <= 'Z') || is_latin_capital) return byte + 0x20;
  if (byte == 0x8A || byte == 0x8C || byte == 0x8E) return byte + 0x10;
  return byte == 0x9F ? 0xFF : byte;
}

constexpr auto kLower = [] {
  std::array<char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<char>(LowerIn1252(byte));
  return table;
}();

}  // namespace

bool IsLeadByte(char /*byte*/) { return false; }

std::string ToLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = kLower[static_cast<unsigned char>(c)];
  return lower;
}
