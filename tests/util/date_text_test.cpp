#include "util/date_text.h"

#include <cstdlib>
#include <ctime>

#include "tests/support/test.h"

namespace {

TimeValue At(CLocalTime local) { return FromLocalTime(local, Daylight::kAsInForce).value(); }

}  // namespace

TEST_CASE("Times are written with zero-padded fields, the hour after midnight as 00 am") {
  const TimeValue time = At({2004, 3, 7, 13, 5, 9});
  CHECK(FormatDate(time) == "03/07/2004");
  CHECK(FormatTime(time) == "13:05:09");
  CHECK(FormatCompactTimestamp(time) == "030704130509");
  CHECK(LogTimestamp(time) == "03/07/2004 01:05:09pm ");
  CHECK(LogTimestamp(At({2004, 3, 7, 0, 5, 9})) == "03/07/2004 00:05:09am ");
  CHECK(LogTimestamp(At({2050, 3, 7, 12, 0, 0})) == "03/07/2050 12:00:00pm ");
}

TEST_CASE("ParseDateTime reads a log timestamp back at every hour") {
  for (int hour = 0; hour < 24; ++hour) {
    const TimeValue time = At({2004, 1, 7, hour, 30, 15});
    CHECK(ParseDateTime(LogTimestamp(time)) == time);
  }
  CHECK_FALSE(ParseDateTime("01/07/2004 10:00:00"));
  CHECK_FALSE(ParseDateTime("01/07/2004 -1:00:00pm"));
  CHECK_FALSE(ParseDateTime("01/07/2004 10:00:00am" + std::string(5000, 'm')));
}

TEST_CASE("Dates and times of day are checked by field only") {
  CHECK(ParseDate("2/30/03") == At({2003, 3, 2}));
  for (const auto text : {"13/1/2003", "1/32/2003", "1/1", "1/1/1969", "1/1/3001"}) {
    CHECK_FALSE_MESSAGE(ParseDate(text), std::string_view(text));
  }
  CHECK(FormatTime(ParseTime("0:5:9").value()) == "00:05:09");
  CHECK_FALSE(ParseTime("24:00:00"));
}

#ifndef _WIN32  // Wine takes its time zone from outside.
TEST_CASE("Dates are read as standard time, and weeks counted, east of Greenwich too") {
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  CHECK(FormatTime(ParseDate("1/15/2004").value()) == "00:00:00");
  CHECK(FormatTime(ParseDate("7/15/2004").value()) == "01:00:00");
  CHECK(WeeksSince1970(At({1970, 1, 15})) == 2);
  setenv("TZ", "UTC", 1);
  tzset();
}
#endif

TEST_CASE("ParseTimeAmPm converts to the 24-hour clock") {
  const struct {
    std::string_view text;
    bool accepted;
    CTimeOfDay time;
  } kCases[] = {
      {"12:15 PM", true, {12, 15, 0}}, {"12 am", true, {0, 0, 0}}, {"1:02:03 pm", true, {13, 2, 3}},
      {"13:00 PM", false, {13, 0, 0}}, {"1:00", false, {0, 0, 0}},
  };
  for (const auto& [text, accepted, expected] : kCases) {
    CAPTURE(text);
    CTimeOfDay time{9, 9, 9};
    CHECK(ParseTimeAmPm(text, time) == accepted);
    CHECK(time == expected);
  }
}

TEST_CASE("Weeks are counted whole") {
  CHECK(WeekOfYear(At({2004, 1, 7, 23, 59})) == 0);
  CHECK(WeekOfYear(At({2004, 1, 8})) == 1);
  CHECK(WeeksSince1970(At({1971, 1, 1})) == 52);
}

TEST_CASE("DateTimeNearNow picks the year that brings the date near") {
  CHECK(DateTimeNearNow("1-10", "8-30", 180, -180, At({2003, 12, 15})) == At({2004, 1, 10, 8, 30}));
  CHECK(DateTimeNearNow("12-20", "", 180, -180, At({2004, 1, 10})) == At({2003, 12, 20}));
  CHECK(DateTimeNearNow("2-1", "", 180, -180, At({2004, 1, 10})) == At({2004, 2, 1}));
}
