#include "util/bytes.h"

#include <algorithm>

void ReverseBytes(std::span<uint8_t> bytes) { std::ranges::reverse(bytes); }

uint16_t InternetChecksum(std::span<const uint8_t> bytes) {
  uint64_t sum = 0;
  for (size_t i = 0; i < bytes.size(); ++i) sum += i % 2 == 0 ? bytes[i] << 8 : bytes[i];
  while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

uint8_t* PutBytes(uint8_t* destination, const uint8_t* source, uint16_t count) {
  return std::copy_n(source, count, destination);
}

const uint8_t* TakeBytes(const uint8_t* source, uint8_t* destination, uint16_t count) {
  if (!source) return nullptr;
  std::copy_n(source, count, destination);
  return source + count;
}
