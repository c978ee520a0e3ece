#include "bayesnet/model/numeric/functions.h"

#include <climits>
#include <cmath>

#include "bayesnet/model/numeric/combinatorics.h"
#include "tests/support/test.h"

using doctest::Approx;

TEST_CASE("Angles are brought within half a turn, however large they are") {
  CHECK(NormalizeAngle(540) == 180);
  CHECK(NormalizeAngle(-180) == -180);
  CHECK(NormalizeAngle(-190) == 170);
  CHECK(NormalizeAngle(1e22) == -80);
  CHECK(std::isnan(NormalizeAngle(HUGE_VAL)));
  CHECK(DegreesToRadians(450) == Approx(Pi() / 2));
  CHECK(RadiansToDegrees(1.5 * Pi()) == Approx(-90));
}

TEST_CASE("Numbers compare and round to decimals") {
  CHECK(EqualToDecimals(1.004, 1.001, 2));
  CHECK_FALSE(EqualToDecimals(1.004, 1.001, 3));
  CHECK_FALSE(EqualToDecimals(1, 1.2, 0));
  CHECK(EqualToDecimals(0, 9e-13, 12));
  CHECK_FALSE(EqualToDecimals(NAN, NAN, 1));

  CHECK(IsWithinRelativeTolerance(1005, 1000, -0.01));
  CHECK_FALSE(IsWithinRelativeTolerance(0.02, 0, 0.01));

  CHECK(RoundToDecimals(0.125, 2) == 0.12);
  CHECK(RoundToDecimals(1250, -2) == 1200);
  CHECK(RoundToDecimals(1251, -2) == 1300);
  CHECK(RoundToDecimals(1.7, 0) == 1.7);
  CHECK(RoundToDecimals(1.7, 400) == 1.7);
  CHECK(RoundToDecimals(1.7, INT_MIN) == 0);
}

TEST_CASE("The logistic function undoes the logit and reaches both its limits") {
  CHECK(Logistic(Logit(0.2)) == Approx(0.2));
  CHECK(Logistic(1000) == 1);
  CHECK(Logistic(-1000) == 0);
}

TEST_CASE("Powers and the gamma function agree with the standard library's") {
  CHECK(IntPower(2.0, -3) == 0.125);
  CHECK(IntPower(-3, 5) == -243);
  CHECK(Log2(1024) == Approx(10));
  for (const double x : {0.1, 1.0, 2.0, 2.5, 30.0, 1e4}) {
    CHECK(LogGamma(x) == Approx(std::lgamma(x)).epsilon(1e-9));
  }
  CHECK(LogFactorialStirling(5) == Approx(std::log(120)).epsilon(1e-9));
  CHECK(Factorial(5) == Approx(120));
}

TEST_CASE("Combinations are those of Pascal's triangle, up to the largest count") {
  std::vector<uint64_t> row = {1};
  for (int n = 1; n <= 200; ++n) {
    row.push_back(0);
    for (int k = n; k > 0; --k) {
      row[k] = std::min<uint64_t>(row[k] + row[k - 1], kLargestCount);
      REQUIRE(Combinations(n, k) == static_cast<int64_t>(row[k]));
    }
  }
  CHECK(Combinations(INT_MAX, INT_MAX / 2) == kLargestCount);
  CHECK(Combinations(3, 4) == 0);
  CHECK(Combinations(3, -1) == 0);
}

TEST_CASE("Permutations and multinomial coefficients are exact, up to the largest count") {
  CHECK(Permutations(20, 20) == 2'432'902'008'176'640'000);
  CHECK(Permutations(21, 21) == kLargestCount);
  CHECK(Permutations(1000, 2) == 999'000);
  CHECK(Permutations(3, 4) == 0);

  CHECK(MultinomialCoefficient(39, {13, 13, 13}) == 84'478'098'072'866'400);
  CHECK(MultinomialCoefficient(200, {199, 1}) == 200);
  CHECK(MultinomialCoefficient(200, {100, 100}) == kLargestCount);
  CHECK(MultinomialCoefficient(5, {2}) == 60);
  CHECK(MultinomialCoefficient(6, {4, 3}) == 5);
  CHECK(MultinomialCoefficient(2, {3, -1}) == 0);

  CHECK(IntegerRangeProduct(13, 1) == 479'001'600);
  CHECK(IntegerRangeProduct(2, 5) == 1);
}
