#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// An IPv4 address. An invalid one reads as 0.0.0.0.
class CIpAddress {
 public:
  CIpAddress() = default;
  explicit CIpAddress(std::string_view text) { Parse(text); }

  // Needs four numbers from 0 to 255, the first not 0. Text after the fourth is ignored.
  void Parse(std::string_view text);

  // From the start of an IPv4 socket address, whose bytes 4 to 7 hold the address.
  void SetBytes(std::span<const uint8_t, 8> record);

  bool IsValid() const { return is_valid_; }

  // The first number is the lowest byte.
  uint32_t Value() const;
  std::string ToText() const;

  // Through the system's name resolution, in the Windows build only. When it fails, the address is
  // invalid or the name empty.
  static CIpAddress FromHostName(const std::string& name);
  std::string HostName() const;

  bool operator==(const CIpAddress&) const = default;

 private:
  std::array<uint8_t, 4> bytes_{};
  bool is_valid_ = false;
};
