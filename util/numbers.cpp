#include "util/numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29579143;
constexpr double kRadiansPerDegree = 0.017453288889843335;
constexpr double kFullTurn = 360;

}  // namespace

double RoundNearest(double x) {
  const double below = std::floor(x);
  return x - below > 0.5 ? below + 1 : below;
}

int SaturateToInt(double x) {
  return std::isnan(x) ? 0 : static_cast<int>(std::clamp<double>(x, INT_MIN, INT_MAX));
}

double RadToDeg(double radians) { return radians * kDegreesPerRadian; }

double DegToRad(double degrees) {
  double angle = std::fmod(degrees, kFullTurn);
  if (degrees < 0) angle = std::fmod(angle + kFullTurn, kFullTurn);
  return angle * kRadiansPerDegree;
}

int DigitCount(int value) {
  int count = 1;
  while ((value /= 10) != 0) ++count;
  return count;
}
