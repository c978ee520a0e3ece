/*
 * Measures how a value differs from others of its series: by position, by week, by month or
 * against a seasonal mean. Observation columns are first turned into parallel lists of stamps and
 * optional values. The week and month lags search the stamps linearly, fetch values through
 * ValueAtIndex and end in Difference or RelativeChange, where an absent operand becomes 0. Lookups
 * take the first match, so the order of the stamps decides between duplicates.
 */
#include "bayesnet/inference/series/time_series.h"

#include <algorithm>

#include "util/date_text.h"
#include "util/number_text.h"

namespace {

constexpr TimeValue kSecondsPerWeek = TimeValue{7} * 24 * 60 * 60;
constexpr int kMonthsPerYear = 12;

template <typename Predicate>
int FindStamp(std::span<const TimeValue> stamps, Predicate matches) {
  const auto found = std::ranges::find_if(stamps, matches);
  return found == stamps.end() ? kNotFound : static_cast<int>(found - stamps.begin());
}

// Counts the months across the years.
std::optional<int> MonthNumber(TimeValue time) {
  const auto local = ToLocalTime(time);
  if (!local) return std::nullopt;
  // Neighbouring months differ by 1 even across a year end, so a lag is a plain subtraction:
  // January 2024 less 2 is November 2023.
  return local->year * kMonthsPerYear + local->month;
}

int FindEarlierMonthIndex(std::span<const TimeValue> stamps, TimeValue time, int months) {
  const auto month = MonthNumber(time);
  if (!month || months < 0) return kNotFound;
  // A stamp without a local time yields an empty optional, which equals no number and is passed
  // over.
  return FindStamp(stamps, [&](TimeValue stamp) { return MonthNumber(stamp) == *month - months; });
}

TimeValue WeeksBefore(TimeValue time, int weeks) { return time - weeks * kSecondsPerWeek; }

std::optional<double> ValueAtIndex(const CTimeSeries& series, int index) {
  // Equal sizes make an index into the stamps valid for the values. The element may itself be
  // empty, so an absent stamp and a missing observation look alike to callers.
  if (index == kNotFound || series.stamps.size() != series.values.size()) return std::nullopt;
  return series.values[index];
}

std::optional<double> ValueAt(const CTimeSeries& series, TimeValue time) {
  return ValueAtIndex(series, FindTimeIndex(series.stamps, time));
}

std::optional<double> ValueWeeksBefore(const CTimeSeries& series, TimeValue time, int weeks) {
  // A negative lag would look ahead in time, so it gives nothing.
  return weeks < 0 ? std::nullopt : ValueAt(series, WeeksBefore(time, weeks));
}

double Difference(std::optional<double> now, std::optional<double> before) {
  return now && before ? *now - *before : 0;
}

double RelativeChange(std::optional<double> now, std::optional<double> before) {
  // A zero base gives 0 instead of a division by zero. From 10 to 12 the change is 2 / 10 = 0.2.
  return now && before && *before != 0 ? (*now - *before) / *before : 0;
}

class CMean {
 public:
  void Add(std::optional<double> value) {
    if (!value) return;
    sum_ += *value;
    ++count_;
  }

  // Needs at least one added value, or it is 0 / 0. SeasonalDeviation adds x first, and
  // WeeklyDeviation gets here only when the value at its own stamp exists.
  double Value() const { return sum_ / count_; }

 private:
  double sum_ = 0;
  int count_ = 0;
};

void AppendColumn(const CObservationTable& table, std::string_view name, CTimeSeries& series) {
  // A table without times adds values but no stamps; NamedColumnSeries notices this by the unequal
  // sizes.
  if (table.IsTimeTable()) {
    for (int row = 0; row < table.GetRowCount(); ++row) {
      series.stamps.push_back(table.GetRowTime(row));
    }
  }
  const CSeriesValues values = ColumnSeries(table, table.FindColumn(name));
  series.values.insert(series.values.end(), values.begin(), values.end());
}

}  // namespace

CSeriesValues ColumnSeries(const CObservationTable& table, int column) {
  return ColumnSeriesFirstRows(table, column, table.GetRowCount());
}

CSeriesValues ColumnSeriesFirstRows(const CObservationTable& table, int column, int row_count) {
  CSeriesValues values;
  for (const std::string& cell : table.GetColumnFirstRows(column, row_count)) {
    values.push_back(CObservationTable::IsMissing(cell) ? std::nullopt
                                                        : std::optional(ParseDouble(cell)));
  }
  return values;
}

std::optional<CTimeSeries> NamedColumnSeries(const CObservationTable& table,
                                             const CObservationTable* sequel,
                                             std::string_view column_name) {
  CTimeSeries series;
  AppendColumn(table, column_name, series);
  // Appended last, so where both tables hold the same stamp, a lookup finds the row of the first.
  if (sequel) AppendColumn(*sequel, column_name, series);
  if (series.stamps.size() != series.values.size()) return std::nullopt;
  return series;
}

int FindTimeIndex(std::span<const TimeValue> stamps, TimeValue time) {
  return FindStamp(stamps, [&](TimeValue stamp) { return stamp == time; });
}

int FindSameMonthIndex(std::span<const TimeValue> stamps, TimeValue time) {
  return FindEarlierMonthIndex(stamps, time, 0);
}

double LagDifference(double x, const CSeriesValues& values, int lag) {
  if (lag == 0) return x;
  if (lag < 0 || lag > std::ssize(values)) return 0;
  // With values 5, 7, 10, x = 12 and lag 2, the index is 3 - 2 = 1 and the result 12 - 7 = 5.
  return Difference(x, values[values.size() - lag]);
}

double SeasonalDeviation(double x, int position, const CSeriesValues& values, int period) {
  if (period == 0) return x;
  if (period < 0 || period > std::ssize(values)) return 0;
  CMean season;
  season.Add(x);
  // Starts at the season's first index; the second remainder keeps it from being negative when the
  // position is. For values 1, 2, 3, 4, 5 with x = 8, position 4 and period 2, indices 0 and 2 are
  // added and 4 is skipped, so the mean is (8 + 1 + 3) / 3 = 4 and the result 4.
  for (int i = (position % period + period) % period; i < std::ssize(values); i += period) {
    if (i != position) season.Add(values[i]);
  }
  return x - season.Value();
}

double WeekLagDifference(TimeValue time, const CTimeSeries& series, int weeks) {
  return Difference(ValueAt(series, time), ValueWeeksBefore(series, time, weeks));
}

double WeekLagRelativeChange(TimeValue time, const CTimeSeries& series, int weeks) {
  return RelativeChange(ValueAt(series, time), ValueWeeksBefore(series, time, weeks));
}

double MonthLagRelativeChange(TimeValue time, const CTimeSeries& series, int months) {
  // A lag of 0 compares the value with the first one of its own month.
  const int reference = FindEarlierMonthIndex(series.stamps, time, months);
  return RelativeChange(ValueAt(series, time), ValueAtIndex(series, reference));
}

std::optional<double> WeeklyDeviation(TimeValue time, const CTimeSeries& series) {
  const auto value = ValueAt(series, time);
  if (!value) return std::nullopt;
  const int week = WeekOfYear(time);
  CMean same_week;
  for (size_t i = 0; i < series.stamps.size(); ++i) {
    // The index is valid for the values because ValueAt found one, which requires equal sizes. The
    // value at `time` is part of the mean, so a week with no other value deviates by 0.
    if (WeekOfYear(series.stamps[i]) == week) same_week.Add(series.values[i]);
  }
  return *value - same_week.Value();
}

double WeekLagWeeklyDeviationDifference(TimeValue time, const CTimeSeries& series, int weeks) {
  if (weeks < 0) return 0;
  const double deviation = WeeklyDeviation(time, series).value_or(0);
  if (weeks == 0) return deviation;
  // Each deviation is taken from the mean of its own week of the year, not from a common one.
  return Difference(deviation, WeeklyDeviation(WeeksBefore(time, weeks), series));
}
