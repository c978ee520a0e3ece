// Any text that parses as a date or a time formats back to a text that parses to the same time,
// and any time in the years that have a local form comes back from its log timestamp.
//
// A parsed time is taken as standard time, so these hold where the clock has no summer time: the
// tests and the fuzz script run in UTC.

#include <cstring>

#include "tests/fuzz/fuzz_target.h"
#include "util/bytes.h"
#include "util/date_text.h"
#include "util/text.h"

namespace {

std::string AmPmText(const CTimeOfDay& time) {
  const int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  return FormatText("%d:%02d:%02d %s", hour, time.minute, time.second,
                    time.hour < 12 ? "AM" : "PM");
}

void CheckTexts(std::string_view text) {
  if (const auto date = ParseDate(text)) Require(ParseDate(FormatDate(*date)) == date);
  if (const auto time = ParseTime(text)) Require(ParseTime(FormatTime(*time)) == time);
  if (const auto moment = ParseDateTime(text)) {
    Require(ParseDateTime(LogTimestamp(*moment)) == moment);
  }

  CTimeOfDay time;
  if (ParseTimeAmPm(text, time)) {
    Require(time.hour >= 0 && time.hour < 24 && time.minute >= 0 && time.minute < 60 &&
            time.second >= 0 && time.second < 60);
    CTimeOfDay again;
    Require(ParseTimeAmPm(AmPmText(time), again) && again == time);
  }
}

// The first eight bytes as a time, and the text after them as "month-day hour-minute" near it.
void CheckTime(std::string_view bytes) {
  TimeValue time = 0;
  std::memcpy(&time, bytes.data(), sizeof time);
  if (!ToLocalTime(time)) return;  // Not a time that the clock gives.
  Require(ParseDateTime(LogTimestamp(time)) == time);
  const CTextSplit near = SplitAtChar(bytes.substr(sizeof time), ' ');
  if (const auto moment = DateTimeNearNow(near.left, near.right, 180, -180, time)) {
    Require(ToLocalTime(*moment).has_value());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText({data, size});
  CheckTexts(text);
  if (size >= sizeof(TimeValue)) CheckTime(text);
  return 0;
}
