#include "util/mersenne_twister.h"

#include <algorithm>
#include <climits>

#include "platform/local_time.h"

namespace {

constexpr uint32_t kTopBit = 0x80000000;

uint32_t Spread(uint32_t word, uint32_t multiplier) { return (word ^ (word >> 30)) * multiplier; }

}  // namespace

CMersenneTwister::CMersenneTwister() { Seed(static_cast<uint32_t>(CurrentTime())); }

void CMersenneTwister::Seed(uint32_t seed) {
  state_[0] = seed;
  for (uint32_t i = 1; i < kWords; ++i) state_[i] = Spread(state_[i - 1], 1812433253) + i;
  index_ = kWords;
}

void CMersenneTwister::SeedByArray(std::span<const uint32_t> key) {
  Seed(19650218);
  if (key.empty()) return;

  uint32_t i = 1;
  const auto mix = [&](uint32_t multiplier, uint32_t addend) {
    state_[i] = (state_[i] ^ Spread(state_[i - 1], multiplier)) + addend;
    if (++i < kWords) return;
    state_[0] = state_.back();
    i = 1;
  };
  for (size_t step = 0; step < std::max(kWords, key.size()); ++step) {
    const auto j = static_cast<uint32_t>(step % key.size());
    mix(1664525, key[j] + j);
  }
  for (size_t step = 1; step < kWords; ++step) mix(1566083941, 0 - i);
  state_[0] = kTopBit;
}

uint32_t CMersenneTwister::Next32() {
  if (index_ >= kWords) Regenerate();
  uint32_t word = state_[index_++];
  word ^= word >> 11;
  word ^= (word << 7) & 0x9d2c5680;
  word ^= (word << 15) & 0xefc60000;
  return word ^ (word >> 18);
}

int CMersenneTwister::RandomInt(int first, int last) {
  const double draw = NextReal();
  if (last < first) return INT_MIN;
  const auto offset = static_cast<int64_t>(draw * (static_cast<double>(last) - first + 1));
  return static_cast<int>(std::min<int64_t>(first + offset, last));
}

void CMersenneTwister::Regenerate() {
  constexpr size_t kMiddleDistance = 397;
  for (size_t i = 0; i < kWords; ++i) {
    const uint32_t joined = (state_[i] & kTopBit) | (state_[(i + 1) % kWords] & ~kTopBit);
    const uint32_t twisted = (joined >> 1) ^ (joined & 1 ? 0x9908b0df : 0);
    state_[i] = state_[(i + kMiddleDistance) % kWords] ^ twisted;
  }
  index_ = 0;
}
