#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

// The seeds of a drawn test, which prints the seed of a draw that fails: 1 to `count`, or only the
// one that the environment variable names, to replay that draw.
inline std::vector<uint32_t> DrawnSeeds(const char* variable, uint32_t count) {
  if (const char* const chosen = std::getenv(variable)) {
    return {static_cast<uint32_t>(std::strtoul(chosen, nullptr, 10))};
  }
  std::vector<uint32_t> seeds;
  for (uint32_t seed = 1; seed <= count; ++seed) seeds.push_back(seed);
  return seeds;
}
