#pragma once

#include <array>
#include <cstdint>
#include <span>

// The MT19937 generator. A copy continues the same sequence.
class CMersenneTwister {
 public:
  CMersenneTwister();  // Seeded from the clock, in whole seconds.
  explicit CMersenneTwister(uint32_t seed) { Seed(seed); }

  void Seed(uint32_t seed);
  void SeedByArray(std::span<const uint32_t> key);

  uint32_t Next32();

  // In [0, 1), with 32 bits of resolution.
  double NextReal() { return Next32() * 0x1p-32; }

  // From `first` to `last`, both included. An empty range costs a draw and gives the smallest int.
  int RandomInt(int first, int last);
  int Rand() { return RandomInt(0, 32767); }

 private:
  static constexpr size_t kWords = 624;

  void Regenerate();

  std::array<uint32_t, kWords> state_{};
  size_t index_ = kWords;
};
