#pragma once

#include <cstdint>
#include <optional>

#include "bayesnet/model/numeric/vector.h"
#include "util/mersenne_twister.h"

// Uniform random reals in a range. It starts from the clock, in whole seconds.
class CRandomGenerator {
 public:
  CRandomGenerator() : CRandomGenerator(CDoublePair(0, 1)) {}
  explicit CRandomGenerator(CDoubleVector range);

  void Seed(uint32_t seed) { generator_.Seed(seed); }

  // One of 32,768 evenly spaced values, both ends of the range among them.
  double UniformInRange();

 private:
  CMersenneTwister generator_;
  CDoublePair range_;
};

// For tests: while it lives, every new CRandomGenerator starts from this seed.
class CRandomSeedOverride {
 public:
  explicit CRandomSeedOverride(uint32_t seed);
  CRandomSeedOverride(const CRandomSeedOverride&) = delete;
  CRandomSeedOverride& operator=(const CRandomSeedOverride&) = delete;
  ~CRandomSeedOverride();

 private:
  std::optional<uint32_t> saved_;
};
