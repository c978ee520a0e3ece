/*
 * Scales whole-number draws linearly onto a range, and keeps one optional seed for the program
 * that generators apply as they are built.
 */
#include "bayesnet/model/numeric/random_generator.h"

#include <utility>

namespace {

constexpr double kLargestDraw = 32767;

std::optional<uint32_t> g_FixedSeed;

}  // namespace

CRandomGenerator::CRandomGenerator(CDoubleVector range) : range_(std::move(range)) {
  if (g_FixedSeed) Seed(*g_FixedSeed);
}

double CRandomGenerator::UniformInRange() {
  return range_.First() + generator_.Rand() / kLargestDraw * (range_.Second() - range_.First());
}

CRandomSeedOverride::CRandomSeedOverride(uint32_t seed)
    : saved_(std::exchange(g_FixedSeed, seed)) {}

// Restoring the earlier seed lets overrides nest, provided they end in reverse order.
CRandomSeedOverride::~CRandomSeedOverride() { g_FixedSeed = saved_; }
