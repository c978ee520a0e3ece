#include "bayesnet/model/numeric/combinatorics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "bayesnet/model/numeric/functions.h"
#include "util/numbers.h"

namespace {

// Neither may be negative.
int64_t SaturatingProduct(int64_t a, int64_t b) {
  return b != 0 && a > kLargestCount / b ? kLargestCount : a * b;
}

int64_t NearestCount(double x) {
  return x < 0x1p63 ? static_cast<int64_t>(RoundNearest(x)) : kLargestCount;
}

}  // namespace

int64_t Permutations(int n, int k) {
  if (k < 0 || n < k) return 0;
  int64_t count = 1;
  for (int i = 0; i < k && count < kLargestCount; ++i) count = SaturatingProduct(count, n - i);
  return count;
}

int64_t Combinations(int n, int k) {
  if (k < 0 || n < k) return 0;
  int64_t count = 1;
  for (int i = 1; i <= std::min(k, n - k) && count < kLargestCount; ++i) {
    // count * (n - i + 1) / i, divided first so that only a result that is too large saturates.
    const int64_t common = std::gcd(count, i);
    count = SaturatingProduct(count / common, (n - i + 1) / (i / common));
  }
  return count;
}

int64_t MultinomialCoefficient(int n, const CIntVector& counts) {
  if (n < 0 || std::ranges::any_of(counts, [](int count) { return count < 0; })) return 0;
  int64_t ways = 1;
  int left = n;
  for (const int count : counts) {
    if (count > left) return NearestCount(std::exp(LogMultinomialCoefficient(n, counts)));
    ways = SaturatingProduct(ways, Combinations(left, count));
    left -= count;
  }
  return SaturatingProduct(ways, Permutations(left, left));
}

double LogMultinomialCoefficient(int n, const CIntVector& counts) {
  double log_ways = LogGamma(n + 1.0);
  for (const int count : counts) log_ways -= LogGamma(count + 1.0);
  return log_ways;
}

double IntegerRangeProduct(int end, int first) {
  if (first <= 0 && end > 0) return 0;
  double product = 1;
  while (end > first) product *= --end;
  return product;
}
