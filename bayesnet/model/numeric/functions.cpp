#include "bayesnet/model/numeric/functions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>

#include "util/numbers.h"

namespace {

constexpr double kHalfTurn = 180;
constexpr double kFullTurn = 360;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

constexpr std::array kDecimalUnits = {1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10};

constexpr std::array kLanczos = {1.000000000190015, 76.18009172947146,  -86.50532032941678,
                                 24.01409824083091, -1.231739572450155, 0.001208650973866179,
                                 -5.395239384953e-6};
constexpr double kRootOfTwoPi = 2.5066282746310007;
constexpr double kHalfLogOfTwoPi = 0.918938533205;

uint32_t Magnitude(int n) { return static_cast<uint32_t>(std::abs(int64_t{n})); }

template <typename Number>
Number PowerBySquaring(Number base, uint32_t exponent) {
  Number power = 1;
  for (; exponent != 0; exponent /= 2, base *= base) {
    if (exponent % 2 != 0) power *= base;
  }
  return power;
}

double DecimalUnit(int decimals) {
  if (decimals > std::ssize(kDecimalUnits)) return IntPower(0.1, decimals);
  return kDecimalUnits[std::max(decimals, 1) - 1];
}

}  // namespace

double NormalizeAngle(double degrees) {
  const double angle = std::fmod(degrees, kFullTurn);
  if (angle > kHalfTurn) return angle - kFullTurn;
  if (angle < -kHalfTurn) return angle + kFullTurn;
  return angle + 0.0;  // Whole turns backwards give 0, not -0.
}

double DegreesToRadians(double degrees) { return NormalizeAngle(degrees) * kRadiansPerDegree; }

double RadiansToDegrees(double radians) { return NormalizeAngle(radians * kDegreesPerRadian); }

bool IsWithinRelativeTolerance(double a, double b, double tolerance) {
  const double error = b == 0 ? a : (a - b) / b;
  return std::abs(error) <= std::abs(tolerance);
}

bool EqualToDecimals(double a, double b, int decimals) {
  return std::abs(a - b) <= DecimalUnit(decimals);
}

double RoundToDecimals(double x, int decimals) {
  if (decimals == 0) return x;
  const double scale = PowerBySquaring(10.0, Magnitude(decimals));
  if (decimals < 0) return std::isfinite(scale) ? scale * RoundNearest(x / scale) : 0;
  return std::isfinite(x * scale) ? RoundNearest(x * scale) / scale : x;
}

// Doubles hold these sums exactly, and each product exactly while it lies within int.
int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<double>(a) + b); }
int SaturatingSubtract(int a, int b) { return SaturateToInt(static_cast<double>(a) - b); }
int SaturatingMultiply(int a, int b) { return SaturateToInt(static_cast<double>(a) * b); }

void CWideIntSum::Add(int64_t term) {
  const auto bits = static_cast<uint64_t>(term);
  low_ += bits;
  if (low_ < bits) ++high_;  // The carry out of the low word.
  if (term < 0) --high_;     // The sign extension of the term.
}

int CWideIntSum::Saturated() const {
  constexpr uint64_t kSignBit = uint64_t{1} << 63;
  const bool fits_64_bits = high_ == 0 ? low_ < kSignBit : high_ == -1 && low_ >= kSignBit;
  if (!fits_64_bits) return high_ < 0 ? INT_MIN : INT_MAX;
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(low_), INT_MIN, INT_MAX));
}

double IntPower(double x, int n) {
  const double power = PowerBySquaring(x, Magnitude(n));
  return n < 0 ? 1 / power : power;
}

int IntPower(int x, int n) {
  if (n < 0 && x != 1 && x != -1) return 0;
  return static_cast<int>(PowerBySquaring(static_cast<uint32_t>(x), Magnitude(n)));
}

double Log2(double x) { return std::log(x) / std::numbers::ln2; }

double Logit(double x) { return std::log(x / (1 - x)); }

double Logistic(double x) {
  const double odds = std::exp(x);
  return std::isinf(odds) ? 1 : odds / (odds + 1);
}

double LogGamma(double x) {
  double series = kLanczos[0];
  for (int i = 1; i < std::ssize(kLanczos); ++i) series += kLanczos[i] / (x + i);
  const double t = x + 5.5;
  return std::log(kRootOfTwoPi * series / x) - (t - (x + 0.5) * std::log(t));
}

double Gamma(double x) { return std::exp(LogGamma(x)); }

double LogFactorialStirling(double x) {
  const double u = 1 / (x * x);
  const double series = 1 - u * (1.0 / 12 - u * (1.0 / 360 - u * (1.0 / 1260 - u * (1.0 / 1680))));
  return (x + 0.5) * std::log(x) - x * series + kHalfLogOfTwoPi;
}

double Factorial(int n) { return Gamma(n + 1.0); }
