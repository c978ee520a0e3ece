#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A counter wider than 32 bits, worth high * 10^9 + low.
struct CDecimalCounter {
  int high = 0;
  int low = 0;

  static CDecimalCounter Parse(std::string_view text);

  // A negative amount does not borrow from the high part.
  CDecimalCounter& Add(int16_t amount);
  [[nodiscard]] CDecimalCounter Sum(int16_t amount) const;

  // Zero-padded. A width of 9 or less shows the low part alone.
  std::string ToText(int width) const;

  bool operator==(const CDecimalCounter&) const = default;
};
