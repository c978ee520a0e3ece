#pragma once

#include <cstdint>
#include <limits>

#include "bayesnet/model/numeric/vector.h"

// What a count gives in place of anything larger.
inline constexpr int64_t kLargestCount = std::numeric_limits<int64_t>::max();

// Exact, and 0 unless 0 <= k <= n.
int64_t Permutations(int n, int k);
int64_t Combinations(int n, int k);

// n! over the product of the counts' factorials, and 0 when any of them is negative. Exact, unless
// the counts add up to more than n: the quotient is then rounded.
int64_t MultinomialCoefficient(int n, const CIntVector& counts);

// The logarithm of that quotient, for when it is too large to count.
double LogMultinomialCoefficient(int n, const CIntVector& counts);

// The product of the integers from `first` up to, but without, `end`.
double IntegerRangeProduct(int end, int first);
