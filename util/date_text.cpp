#include "util/date_text.h"

#include "platform/code_page.h"
#include "util/number_text.h"
#include "util/text.h"
#include "util/tokenizer.h"

namespace {

constexpr TimeValue kSecondsPerDay = 86'400;
constexpr TimeValue kSecondsPerWeek = 7 * kSecondsPerDay;

enum class DayHalf { kAm, kPm };

CLocalTime Local(TimeValue time) { return ToLocalTime(time).value_or(CLocalTime{}); }

bool IsBetween(int value, int first, int last) { return value >= first && value <= last; }

bool TakeDate(std::string_view& text, CLocalTime& local) {
  return TakeInts(text, '/', {&local.month, &local.day, &local.year}) &&
         IsBetween(local.month, 1, 12) && IsBetween(local.day, 1, 31);
}

bool TakeTimeOfDay(std::string_view& text, CLocalTime& local) {
  return TakeInts(text, ':', {&local.hour, &local.minute, &local.second}) &&
         IsBetween(local.hour, 0, 23) && IsBetween(local.minute, 0, 59) &&
         IsBetween(local.second, 0, 59);
}

std::optional<DayHalf> ParseDayHalf(std::string_view marker) {
  if (EqualsNoCase(marker, "AM")) return DayHalf::kAm;
  if (EqualsNoCase(marker, "PM")) return DayHalf::kPm;
  return std::nullopt;
}

// The first `count` fields; those that the text lacks are empty.
CStringList Fields(std::string_view text, char separator, size_t count) {
  CCharTokenizer tokenizer(separator);
  tokenizer.SetText(text);
  CStringList fields(count);
  for (std::string& field : fields) field = tokenizer.NextToken().value_or("");
  return fields;
}

// East of Greenwich 1970 began before time 0, so the count starts from the week after.
int WeeksSinceNewYear(TimeValue time, int year) {
  const auto second_week = FromLocalTime({.year = year, .day = 8}, Daylight::kAsInForce);
  if (!second_week) return 0;
  return static_cast<int>((time - *second_week + kSecondsPerWeek) / kSecondsPerWeek);
}

}  // namespace

std::string FormatDate(TimeValue time) {
  const CLocalTime local = Local(time);
  return FormatText("%02d/%02d/%04d", local.month, local.day, local.year);
}

std::string FormatTime(TimeValue time) {
  const CLocalTime local = Local(time);
  return FormatText("%02d:%02d:%02d", local.hour, local.minute, local.second);
}

std::string FormatCompactTimestamp(TimeValue time) {
  const CLocalTime local = Local(time);
  return FormatText("%02d%02d%02d%02d%02d%02d", local.month, local.day, local.year % 100,
                    local.hour, local.minute, local.second);
}

std::string LogTimestamp(TimeValue time) {
  const CLocalTime local = Local(time);
  const int hour = local.hour > 12 ? local.hour - 12 : local.hour;
  return FormatDate(time) + FormatText(" %02d:%02d:%02d%s ", hour, local.minute, local.second,
                                       local.hour < 12 ? "am" : "pm");
}

std::optional<TimeValue> ParseDate(std::string_view text) {
  CLocalTime local;
  if (!TakeDate(text, local)) return std::nullopt;
  if (local.year < 100) local.year += 2000;
  return FromLocalTime(local, Daylight::kStandardTime);
}

std::optional<TimeValue> ParseTime(std::string_view text) {
  CLocalTime local{.year = 2000};
  if (!TakeTimeOfDay(text, local)) return std::nullopt;
  // The date is ours, so FormatTime must give the text back where January is summer, too.
  return FromLocalTime(local, Daylight::kAsInForce);
}

std::optional<TimeValue> ParseDateTime(std::string_view text) {
  CLocalTime local;
  if (!TakeDate(text, local) || !TakeTimeOfDay(text, local)) return std::nullopt;
  const CStringList words = SplitTokens(text, " \t\r\n");
  const auto half = words.empty() ? std::nullopt : ParseDayHalf(words[0]);
  if (!half) return std::nullopt;
  if (half == DayHalf::kPm && local.hour < 12) local.hour += 12;
  return FromLocalTime(local, Daylight::kStandardTime);
}

bool ParseTimeAmPm(std::string_view text, CTimeOfDay& time) {
  time = {};
  const CStringList words = Fields(text, ' ', 2);
  const auto half = ParseDayHalf(words[1]);
  const CStringList numbers = Fields(words[0], ':', 3);
  if (!half || numbers[0].empty()) return false;

  time = {ParseInt(numbers[0]), ParseInt(numbers[1]), ParseInt(numbers[2])};
  if (!IsBetween(time.hour, 1, 12)) return false;
  if (!IsBetween(time.minute, 0, 59) || !IsBetween(time.second, 0, 59)) return false;
  time.hour = time.hour % 12 + (half == DayHalf::kPm ? 12 : 0);
  return true;
}

int WeekOfYear(TimeValue time) { return WeeksSinceNewYear(time, Local(time).year); }

int WeeksSince1970(TimeValue time) { return WeeksSinceNewYear(time, 1970); }

std::optional<TimeValue> DateTimeNearNow(std::string_view month_day, std::string_view hour_minute,
                                         int past_days, int future_days, TimeValue now) {
  CLocalTime local{.year = Local(now).year};
  TakeInts(month_day, '-', {&local.month, &local.day});
  TakeInts(hour_minute, '-', {&local.hour, &local.minute});
  const auto this_year = FromLocalTime(local, Daylight::kAsInForce);
  if (!this_year) return std::nullopt;

  const TimeValue days_back = (now - *this_year) / kSecondsPerDay;
  if (days_back > past_days) {
    ++local.year;
  } else if (days_back < future_days) {
    --local.year;
  }
  return FromLocalTime(local, Daylight::kAsInForce);
}
