#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "util/byte_buffer.h"

// The MD5 algorithm of RFC 1321, started from the caller's chaining words.
// It keeps nothing between digests, so threads may share one.
class CMd5 {
 public:
  static constexpr size_t kBlockSize = 64;

  using State = std::array<uint32_t, 4>;
  using Result = std::array<uint8_t, 16>;

  struct Context {
    State state{};
    uint64_t byte_count = 0;
    std::array<uint8_t, kBlockSize> block{};
  };

  constexpr CMd5(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : initial_{a, b, c, d} {}

  // A text is digested with its terminating NUL.
  Result Digest(const CByteBuffer& buffer) const;
  Result Digest(std::string_view text) const;

  // 32 lower-case digits.
  static std::string ToHex(const Result& digest);
  std::string HexDigest(const CByteBuffer& buffer) const { return ToHex(Digest(buffer)); }
  std::string HexDigestOfString(std::string_view text) const { return ToHex(Digest(text)); }

  // A digest in steps. Final zeroes the context.
  Context InitContext() const { return {.state = initial_}; }
  static void Update(Context& context, std::span<const uint8_t> bytes);
  static Result Final(Context& context);
  static void Transform(State& state, std::span<const uint8_t, kBlockSize> block);

  // Whether the RFC's own chaining words give the RFC's test results.
  static bool SelfTest();

 private:
  State initial_;
};
