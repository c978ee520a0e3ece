#include "bayesnet/model/numeric/chi_square.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "bayesnet/model/numeric/functions.h"

// With a mean of x / 2, the distribution function is the sum of the Poisson terms from k / 2
// upwards, and its complement is the sum of those below. Whichever side lies away from the mean is
// added up, from its largest term outwards, so nothing overflows and small tails keep their digits.

namespace {

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double kPrecision = std::numeric_limits<double>::epsilon();

constexpr int kMostDoublings = 32;
constexpr int kMostBisections = 100;
constexpr double kInverseTolerance = 1e-7;

double PoissonTerm(double n, double mean) {
  return std::exp(n * std::log(mean) - mean - LogGamma(n + 1));
}

double SumOfTermsFrom(double n, double mean) {
  double sum = 0;
  double term = PoissonTerm(n, mean);
  while (term > sum * kPrecision) {
    sum += term;
    term *= mean / ++n;
  }
  return sum;
}

double SumOfTermsBelow(double n, double mean) {
  double sum = 0;
  double term = PoissonTerm(n - 1, mean);
  while (n >= 1 && term > sum * kPrecision) {
    sum += term;
    term *= --n / mean;
  }
  return sum;
}

}  // namespace

double ChiSquareDensity(double x, int k) {
  if (k < 1) return kNotANumber;
  if (x < 0) return 0;
  const double h = k / 2.0 - 1;
  const double log_power = h == 0 ? 0 : h * std::log(x);
  const double log_factorial = h >= 1 ? LogFactorialStirling(h) : LogGamma(h + 1);
  return std::exp(log_power - x / 2 - (h + 1) * std::numbers::ln2 - log_factorial);
}

double ChiSquareCdf(double x, int k) {
  if (k < 1 || std::isnan(x)) return kNotANumber;
  if (x <= 0) return 0;
  if (std::isinf(x)) return 1;

  const double mean = x / 2;
  if (x < k) return SumOfTermsFrom(k / 2.0, mean);
  // For an odd k the terms stop at one half, and the normal distribution supplies the rest.
  const double whole = k % 2 == 0 ? 1 : std::erf(std::sqrt(mean));
  return whole - SumOfTermsBelow(k / 2.0, mean);
}

double ChiSquareInverse(double p, int k) {
  if (k < 1) return kNotANumber;
  double high = 1;
  for (int i = 0; i < kMostDoublings && ChiSquareCdf(high, k) <= p; ++i) high *= 2;

  double low = 0;
  double middle = 0;
  for (int i = 0; i < kMostBisections; ++i) {
    middle = (low + high) / 2;
    const double reached = ChiSquareCdf(middle, k);
    if (std::abs(reached - p) < kInverseTolerance) break;
    (p < reached ? high : low) = middle;
  }
  return middle;
}
