#pragma once

#include <cstdint>
#include <numbers>

// Outside its domain, a function gives an infinity or NaN.

// Angles

constexpr double Pi() { return std::numbers::pi; }

double NormalizeAngle(double degrees);  // The same angle in [-180, 180].
double DegreesToRadians(double degrees);
double RadiansToDegrees(double radians);

// Comparing and rounding

// Relative to b, or absolute when b is 0.
bool IsWithinRelativeTolerance(double a, double b, double tolerance);

// Whether they differ by at most one unit of that decimal place, the first place at the coarsest.
bool EqualToDecimals(double a, double b, int decimals);

// Halves round down. Negative decimals round to tens, hundreds and so on; 0 does not round at all.
double RoundToDecimals(double x, int decimals);

// Integer arithmetic that stops at the bounds of int

int SaturatingAdd(int a, int b);
int SaturatingSubtract(int a, int b);
int SaturatingMultiply(int a, int b);

// A sum of ints, or of their products, kept exactly however many terms it has, and stopped at the
// bounds of int only when it is read.
class CWideIntSum {
 public:
  void Add(int64_t term);
  void AddProduct(int a, int b) { Add(int64_t{a} * b); }
  int Saturated() const;

 private:
  // The sum is high_ times 2^64 plus low_.
  uint64_t low_ = 0;
  int64_t high_ = 0;
};

// Powers and logarithms

double IntPower(double x, int n);
int IntPower(int x, int n);  // Wraps around. A negative n gives the quotient's whole part.
double Log2(double x);
double Logit(double x);
double Logistic(double x);

// The gamma function

double LogGamma(double x);  // For x > 0.
double Gamma(double x);
double LogFactorialStirling(double x);  // For x >= 1.
double Factorial(int n);                // Through the gamma function, and not rounded.
