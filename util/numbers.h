#pragma once

#include <cstdint>

// Halves round down: 2.5 gives 2 and -2.5 gives -3.
double RoundNearest(double x);

// The whole part, or the nearer end of the range of int. 0 for NaN.
int SaturateToInt(double x);

// These use the library's own constants, which differ from 180/pi in the seventh digit.
double RadToDeg(double radians);
double DegToRad(double degrees);  // Of the same angle within one turn.

// The decimal digits of the magnitude; 1 for 0.
int DigitCount(int value);

// In 8-bit arithmetic: 253 to 255 give 0.
constexpr uint8_t RoundUpTo4(uint8_t value) { return static_cast<uint8_t>((value + 3) & ~3); }
