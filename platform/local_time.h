#pragma once

#include <cstdint>
#include <optional>

// Seconds since 1 January 1970 UTC.
using TimeValue = int64_t;

// A date and time of day on the local clock, as written: January is month 1.
struct CLocalTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

enum class Daylight {
  kStandardTime,  // Read the clock as standard time, also in summer.
  kAsInForce,
};

TimeValue CurrentTime();

// Nothing for a time outside the years 1970 to 3000.
std::optional<CLocalTime> ToLocalTime(TimeValue time);

// Parts out of range carry over, so 31 April is 1 May. Nothing outside the years 1970 to 3000.
std::optional<TimeValue> FromLocalTime(const CLocalTime& local, Daylight reading);
