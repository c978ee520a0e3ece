#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/local_time.h"

// Texts are local time. A time that has no local form is written as 1 January 1970, 00:00.

std::string FormatDate(TimeValue time);              // "03/07/2004"
std::string FormatTime(TimeValue time);              // "13:05:09"
std::string FormatCompactTimestamp(TimeValue time);  // "030704130509"

// "03/07/2004 01:05:09pm ", with the final blank. The hour after midnight is "00" with "am".
std::string LogTimestamp(TimeValue time);

// A date that is parsed is taken as standard time, also in summer.

// Midnight of "3/7/2004" or "3/7/04". A day beyond the month's end runs into the next month.
std::optional<TimeValue> ParseDate(std::string_view text);

// "13:05:09" on one fixed date, 1 January 2000.
std::optional<TimeValue> ParseTime(std::string_view text);

// The reverse of LogTimestamp.
std::optional<TimeValue> ParseDateTime(std::string_view text);

struct CTimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const CTimeOfDay&) const = default;
};

// "1:05:09 PM", "1:05 pm" or "1 PM" on the 24-hour clock. After false, `time` holds what was read.
bool ParseTimeAmPm(std::string_view text, CTimeOfDay& time);

// Whole weeks since 1 January, of the time's own year and of 1970.
int WeekOfYear(TimeValue time);
int WeeksSince1970(TimeValue time);

// The time that "12-20" and "13-05" name in this year; but in the next year when that lies more
// than `past_days` back, and in the last when it lies more than -`future_days` ahead.
std::optional<TimeValue> DateTimeNearNow(std::string_view month_day, std::string_view hour_minute,
                                         int past_days, int future_days,
                                         TimeValue now = CurrentTime());
