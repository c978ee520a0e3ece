#pragma once

// Drawn checks. Each draw comes from one seed, which a failing check prints as the setting of the
// check's variable that replays that draw alone: LIST_APPEND_SEED=7.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/test.h"

// Calls `check` with the seeds 1 to `draws`, or with the one that the variable gives.
template <typename Check>
void ForEachSeed(const char* variable, uint32_t draws, Check check) {
  const auto run = [&](uint32_t seed) {
    const std::string replay = std::string(variable) + "=" + std::to_string(seed);
    INFO(replay);
    check(seed);
  };
  if (const char* const chosen = std::getenv(variable)) {
    return run(static_cast<uint32_t>(std::strtoul(chosen, nullptr, 10)));
  }
  for (uint32_t seed = 1; seed <= draws; ++seed) run(seed);
}
