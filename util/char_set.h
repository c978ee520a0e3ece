#pragma once

#include <array>
#include <string_view>

// A set of bytes with a constant-time test.
class CCharSet {
 public:
  constexpr explicit CCharSet(std::string_view members) {
    for (const char c : members) is_member_[static_cast<unsigned char>(c)] = true;
  }

  constexpr bool Contains(char c) const { return is_member_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> is_member_{};
};

inline constexpr CCharSet g_WhiteSpace("\t\n\r ");

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
