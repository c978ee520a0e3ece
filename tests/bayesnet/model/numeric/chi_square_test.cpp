#include "bayesnet/model/numeric/chi_square.h"

#include <cmath>

#include "tests/support/test.h"

using doctest::Approx;

TEST_CASE("The chi-square distribution function and its inverse match the published tables") {
  const struct {
    int k;
    double x;
    double p;
  } kQuantiles[] = {
      {1, 3.841, 0.95},     {2, 0.103, 0.05},       {2, 5.991, 0.95},   {3, 0.352, 0.05},
      {4, 13.277, 0.99},    {5, 11.070, 0.95},      {10, 3.940, 0.05},  {10, 18.307, 0.95},
      {30, 59.703, 0.999},  {50, 29.707, 0.01},     {50, 67.505, 0.95}, {100, 77.929, 0.05},
      {100, 124.342, 0.95}, {1000, 1074.679, 0.95},
  };
  for (const auto& row : kQuantiles) {
    CAPTURE(row.k);
    CHECK(std::abs(ChiSquareCdf(row.x, row.k) - row.p) < 2e-4);
    CHECK(std::abs(ChiSquareInverse(row.p, row.k) - row.x) < 1e-3);
  }
  CHECK(ChiSquareCdf(1, 4) == Approx(0.0902).epsilon(1e-3));
  CHECK(ChiSquareCdf(10, 10) == Approx(0.5595).epsilon(1e-3));
  CHECK(ChiSquareCdf(20, 10) == Approx(0.9707).epsilon(1e-3));
}

TEST_CASE("The chi-square distribution function equals the plain Poisson sum") {
  for (int k = 2; k <= 120; k += 2) {
    for (const double x : {0.01, 1.0, 10.0, k - 0.5, k + 0.0, 200.0, 345.0}) {
      double below = 0;
      double term = std::exp(-x / 2);
      for (int i = 0; i < k / 2; term *= x / 2 / ++i) below += term;
      REQUIRE(std::abs(ChiSquareCdf(x, k) - (1 - below)) < 1e-9);
    }
  }
}

TEST_CASE("The chi-square distribution function holds far out in both tails") {
  for (const double x : {200.0, 345.0, 5000.0, 1e308, HUGE_VAL}) {
    CHECK(ChiSquareCdf(x, 50) == Approx(1).epsilon(1e-12));
  }
  CHECK(ChiSquareCdf(0, 2) == 0);
  CHECK(ChiSquareCdf(-1, 4) == 0);
  CHECK(ChiSquareCdf(2e-10, 4) / 5e-21 == Approx(1));
  CHECK(ChiSquareCdf(2'000'000, 2'000'000) == Approx(0.500133));
  CHECK(std::isnan(ChiSquareCdf(1, 0)));
}

TEST_CASE("The chi-square density is the slope of the distribution function") {
  for (const int k : {1, 2, 3, 4, 10, 50}) {
    const double x = k + 1;
    const double slope = (ChiSquareCdf(x + 0.001, k) - ChiSquareCdf(x - 0.001, k)) / 0.002;
    CHECK(ChiSquareDensity(x, k) / slope == Approx(1).epsilon(1e-3));
  }
}
