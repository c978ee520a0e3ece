#include "util/ip_address.h"

#include <algorithm>
#include <bit>

#include "util/number_text.h"
#include "util/text.h"

void CIpAddress::Parse(std::string_view text) {
  *this = {};
  std::array<int, 4> numbers{};
  auto& [a, b, c, d] = numbers;
  if (!TakeInts(text, '.', {&a, &b, &c, &d}) || a == 0) return;
  if (!std::ranges::all_of(numbers, [](int n) { return n >= 0 && n <= 255; })) return;
  std::ranges::copy(numbers, bytes_.begin());
  is_valid_ = true;
}

void CIpAddress::SetBytes(std::span<const uint8_t, 8> record) {
  std::ranges::copy(record.last<4>(), bytes_.begin());
  is_valid_ = true;
}

uint32_t CIpAddress::Value() const { return std::bit_cast<uint32_t>(bytes_); }

std::string CIpAddress::ToText() const { return JoinAsText(bytes_, ".", FormatUnsigned); }
