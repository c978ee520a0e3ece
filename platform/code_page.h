#pragma once

#include <string>
#include <string_view>

// Texts are bytes in the system code page. The native build has none and assumes Windows-1252.

// Whether the byte opens a two-byte character, whose second byte may look like any other.
bool IsLeadByte(char byte);

[[nodiscard]] std::string ToLower(std::string_view text);

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToLower(a) == ToLower(b);
}

// Where the last of the one-byte `characters` stands in the text, or npos.
inline size_t FindLastCharacter(std::string_view text, std::string_view characters) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < text.size(); i += IsLeadByte(text[i]) ? 2 : 1) {
    if (characters.find(text[i]) != std::string_view::npos) last = i;
  }
  return last;
}
