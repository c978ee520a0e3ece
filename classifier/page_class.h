#pragma once

// The two sides of a category: good pages are to be allowed, bad ones blocked.
enum class PageClass { kGood, kBad };

// One value for each side.
template <typename Value>
struct CPerClass {
  Value good{};
  Value bad{};

  Value& operator[](PageClass side) { return side == PageClass::kGood ? good : bad; }
  const Value& operator[](PageClass side) const { return side == PageClass::kGood ? good : bad; }

  bool operator==(const CPerClass&) const = default;
};

using CClassProbabilities = CPerClass<double>;

// Scaled to sum 1, unless the sum is 0.
inline CClassProbabilities Normalized(CClassProbabilities pair) {
  const double sum = pair.good + pair.bad;
  if (sum == 0) return pair;
  const double factor = 1 / sum;
  return {pair.good * factor, pair.bad * factor};
}
