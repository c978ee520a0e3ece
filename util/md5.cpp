#include "util/md5.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "util/bytes.h"
#include "util/text.h"

namespace {

// 2^32 * |sin(step + 1)|, rounded down.
constexpr std::array<uint32_t, 64> kSines = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kRotations[4][4] = {
    {7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The round's mix of three state words, and the message word that this step adds.
std::pair<uint32_t, int> MixAndWord(int step, uint32_t b, uint32_t c, uint32_t d) {
  switch (step / 16) {
    case 0:
      return {(b & c) | (~b & d), step};
    case 1:
      return {(b & d) | (c & ~d), (5 * step + 1) % 16};
    case 2:
      return {b ^ c ^ d, (3 * step + 5) % 16};
    default:
      return {c ^ (b | ~d), 7 * step % 16};
  }
}

void AddByte(CMd5::Context& context, uint8_t byte) {
  context.block[context.byte_count++ % CMd5::kBlockSize] = byte;
  if (context.byte_count % CMd5::kBlockSize == 0) CMd5::Transform(context.state, context.block);
}

}  // namespace

CMd5::Result CMd5::Digest(const CByteBuffer& buffer) const {
  Context context = InitContext();
  Update(context, buffer.Bytes());
  return Final(context);
}

CMd5::Result CMd5::Digest(std::string_view text) const {
  Context context = InitContext();
  Update(context, AsBytes(text));
  AddByte(context, 0);
  return Final(context);
}

std::string CMd5::ToHex(const Result& digest) {
  return JoinAsText(digest, "", [](uint8_t byte) { return FormatText("%02x", byte); });
}

void CMd5::Update(Context& context, std::span<const uint8_t> bytes) {
  for (const uint8_t byte : bytes) AddByte(context, byte);
}

CMd5::Result CMd5::Final(Context& context) {
  const auto bit_count = std::bit_cast<std::array<uint8_t, 8>>(context.byte_count * 8);
  AddByte(context, 0x80);
  while (context.byte_count % kBlockSize != kBlockSize - bit_count.size()) AddByte(context, 0);
  Update(context, bit_count);
  return std::bit_cast<Result>(std::exchange(context, {}).state);
}

void CMd5::Transform(State& state, std::span<const uint8_t, kBlockSize> block) {
  std::array<uint32_t, 16> words{};
  std::memcpy(words.data(), block.data(), kBlockSize);

  State working = state;
  for (int step = 0; step < 64; ++step) {
    const auto [a, b, c, d] = working;
    const auto [mix, word] = MixAndWord(step, b, c, d);
    const uint32_t sum = a + mix + kSines[step] + words[word];
    working = {d, b + std::rotl(sum, kRotations[step / 16][step % 4]), b, c};
  }
  for (size_t i = 0; i < state.size(); ++i) state[i] += working[i];
}

bool CMd5::SelfTest() {
  constexpr CMd5 kStandard(0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476);
  constexpr std::pair<std::string_view, std::string_view> kSuite[] = {
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
  };
  return std::ranges::all_of(kSuite, [&](const auto& test) {
    return kStandard.HexDigest(CByteBuffer(AsBytes(test.first))) == test.second;
  });
}
