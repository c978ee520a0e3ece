/*
 * Converts between TimeValue seconds and local calendar fields. Now, Compose and Decompose hide
 * the differences between Windows and other systems, and both conversions give nullopt for times
 * outside the range that IsInRange accepts.
 */
#include "platform/local_time.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace {

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 3000;
constexpr TimeValue kLastTime = 32'535'215'999;  // 31 December 3000, 23:59:59 UTC
constexpr int kYearZero = 1900;

#ifdef _WIN32
// time_t has only 32 bits on 32-bit Windows.
TimeValue Now() { return _time64(nullptr); }
TimeValue Compose(std::tm& parts) { return _mktime64(&parts); }
std::optional<std::tm> Decompose(TimeValue time) {
  const std::tm* parts = _localtime64(&time);  // Each thread has its own buffer.
  return parts ? std::optional(*parts) : std::nullopt;
}
#else
TimeValue Now() { return std::time(nullptr); }
TimeValue Compose(std::tm& parts) { return std::mktime(&parts); }
// Takes a time_t because localtime_r needs the address of one.
std::optional<std::tm> Decompose(std::time_t time) {
  std::tm parts{};
  return localtime_r(&time, &parts) ? std::optional(parts) : std::nullopt;
}
#endif

// The lower bound also rejects the -1 with which mktime reports failure.
bool IsInRange(TimeValue time) { return time >= 0 && time <= kLastTime; }

}  // namespace

TimeValue CurrentTime() { return Now(); }

std::optional<CLocalTime> ToLocalTime(TimeValue time) {
  const auto parts = IsInRange(time) ? Decompose(time) : std::nullopt;
  if (!parts) return std::nullopt;
  return CLocalTime{.year = parts->tm_year + kYearZero,
                    .month = parts->tm_mon + 1,
                    .day = parts->tm_mday,
                    .hour = parts->tm_hour,
                    .minute = parts->tm_min,
                    .second = parts->tm_sec};
}

std::optional<TimeValue> FromLocalTime(const CLocalTime& local, Daylight reading) {
  // Bounds the year before the subtraction, which therefore cannot overflow. The result still
  // needs its own check: the first hours of 1970 east of UTC come out negative.
  if (local.year < kFirstYear || local.year > kLastYear) return std::nullopt;
  std::tm parts{};
  parts.tm_year = local.year - kYearZero;
  // The maximum keeps the subtraction from overflowing at INT_MIN. Months past 12 carry over:
  // month 13 of 1999 becomes January 2000.
  parts.tm_mon = std::max(local.month, INT_MIN + 1) - 1;
  parts.tm_mday = local.day;
  parts.tm_hour = local.hour;
  parts.tm_min = local.minute;
  parts.tm_sec = local.second;
  // 0 reads the fields as standard time; -1 lets the C library work out whether daylight time
  // applies.
  parts.tm_isdst = reading == Daylight::kStandardTime ? 0 : -1;
  const TimeValue time = Compose(parts);
  return IsInRange(time) ? std::optional(time) : std::nullopt;
}
