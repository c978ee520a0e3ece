#pragma once

// Drawn checks. Each draw comes from one seed, which a failing check prints as the setting of the
// check's variable that replays that draw alone: LIST_APPEND_SEED=7. A check whose variable ends in
// _SEED takes the number of draws from the same name ending in _DRAWS: LIST_APPEND_DRAWS=5000; and
// from the name ending in _SHARD, "k/n", the k-th of n shares of those seeds, each n apart from the
// k-th on, so that the shares can run side by side: LIST_APPEND_SHARD=2/8.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test.h"

inline bool IsReplaying(const char* variable) { return std::getenv(variable) != nullptr; }

// The seeds 1 to `draws`, or to the number that the _DRAWS variable gives, of the share that the
// _SHARD variable gives; or the one seed that the variable gives.
inline std::vector<uint32_t> DrawnSeeds(const char* variable, uint32_t draws) {
  const auto number = [](const char* text) {
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
  };
  if (const char* const chosen = std::getenv(variable)) return {number(chosen)};
  const std::string name(variable);
  uint32_t share = 1, shares = 1;
  if (name.ends_with("_SEED")) {
    const std::string stem = name.substr(0, name.size() - 4);
    if (const char* const count = std::getenv((stem + "DRAWS").c_str())) draws = number(count);
    if (const char* const shard = std::getenv((stem + "SHARD").c_str())) {
      const std::string text(shard);
      const size_t slash = text.find('/');
      share = number(text.c_str());
      shares = slash == std::string::npos ? 1 : number(text.c_str() + slash + 1);
      if (shares == 0 || share == 0 || share > shares) share = shares = 1;
    }
  }
  std::vector<uint32_t> seeds;
  for (uint32_t seed = share; seed <= draws; seed += shares) seeds.push_back(seed);
  return seeds;
}

inline std::string ReplaySetting(const char* variable, uint32_t seed) {
  return std::string(variable) + "=" + std::to_string(seed);
}

// Calls `check` with each seed of `DrawnSeeds`.
template <typename Check>
void ForEachSeed(const char* variable, uint32_t draws, Check check) {
  for (const uint32_t seed : DrawnSeeds(variable, draws)) {
    INFO(ReplaySetting(variable, seed));
    check(seed);
  }
}
