#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

// Numbers in files, digests and byte buffers are copied as they lie in memory.
static_assert(std::endian::native == std::endian::little);

inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void ReverseBytes(std::span<uint8_t> bytes);

// The checksum of RFC 1071, as the number that goes into a packet high byte first.
uint16_t InternetChecksum(std::span<const uint8_t> bytes);

// Both copy, and return their first argument moved past the bytes. A null source gives null.
uint8_t* PutBytes(uint8_t* destination, const uint8_t* source, uint16_t count);
const uint8_t* TakeBytes(const uint8_t* source, uint8_t* destination, uint16_t count);
