#pragma once

#include <cstdint>
#include <cstdlib>

// Each fuzz target defines this, and returns 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// For what must hold whatever the input.
inline void Require(bool condition) {
  if (!condition) std::abort();
}
