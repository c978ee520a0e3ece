#pragma once

// Drawn checks. Each draw comes from one seed, which a failing check prints as the setting of the
// check's variable that replays that draw alone: LIST_APPEND_SEED=7. A check whose variable ends in
// _SEED takes the number of draws from the same name ending in _DRAWS: LIST_APPEND_DRAWS=5000.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test.h"

inline bool IsReplaying(const char* variable) { return std::getenv(variable) != nullptr; }

// The seeds 1 to `draws`, or to the number that the _DRAWS variable gives, or the one seed that the
// variable gives.
inline std::vector<uint32_t> DrawnSeeds(const char* variable, uint32_t draws) {
  const auto number = [](const char* text) {
    return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
  };
  if (const char* const chosen = std::getenv(variable)) return {number(chosen)};
  std::string count_variable(variable);
  if (count_variable.ends_with("_SEED")) {
    count_variable.replace(count_variable.size() - 4, 4, "DRAWS");
    if (const char* const count = std::getenv(count_variable.c_str())) draws = number(count);
  }
  std::vector<uint32_t> seeds;
  for (uint32_t seed = 1; seed <= draws; ++seed) seeds.push_back(seed);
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
