#include "util/mersenne_twister.h"

#include <climits>

#include "tests/support/test.h"

TEST_CASE("Seeding by a word gives the published outputs") {
  CMersenneTwister random(5489);
  CHECK(random.Next32() == 3499211612U);
  for (int draw = 2; draw < 10'000; ++draw) random.Next32();
  CHECK(random.Next32() == 4123659995U);
}

TEST_CASE("Seeding by an array gives the published outputs") {
  const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
  CMersenneTwister random;
  random.SeedByArray(key);
  for (const uint32_t output : {1067595299U, 955945823U, 477289528U, 4107218783U, 4228976476U}) {
    CHECK(random.Next32() == output);
  }
  random.SeedByArray({});
  CHECK(random.Next32() == CMersenneTwister(19650218).Next32());
}

TEST_CASE("Each draw in a range scales one output") {
  CMersenneTwister random(1);
  CMersenneTwister outputs = random;
  CHECK(random.NextReal() == outputs.Next32() / 4294967296.0);
  CHECK(random.Rand() == static_cast<int>(outputs.Next32() >> 17));
  CHECK(random.RandomInt(INT_MIN, INT_MAX) == int64_t{INT_MIN} + outputs.Next32());
  CHECK(random.RandomInt(1, 0) == INT_MIN);
  outputs.Next32();
  CHECK(random.Next32() == outputs.Next32());
}
