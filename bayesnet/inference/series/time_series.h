#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "bayesnet/model/data/observation_table.h"
#include "platform/local_time.h"

// Comparing a value of a series with earlier ones. Where a function gives a plain double, 0 also
// stands for a result that cannot be formed: a value is absent or missing, the lag is negative, or
// the series has not as many values as stamps.

// A missing observation holds nothing.
using CSeriesValues = std::vector<std::optional<double>>;

struct CTimeSeries {
  std::vector<TimeValue> stamps;
  CSeriesValues values;
};

// Series from observations. A cell that is no number counts as 0.

CSeriesValues ColumnSeries(const CObservationTable& table, int column);
CSeriesValues ColumnSeriesFirstRows(const CObservationTable& table, int column, int row_count);

// The column of `table`, continued by that of `sequel` if there is one. Nothing unless there are as
// many values as stamps.
std::optional<CTimeSeries> NamedColumnSeries(const CObservationTable& table,
                                             const CObservationTable* sequel,
                                             std::string_view column_name);

// Both give the first such index, or kNotFound. Months are those of the local calendar.
int FindTimeIndex(std::span<const TimeValue> stamps, TimeValue time);
int FindSameMonthIndex(std::span<const TimeValue> stamps, TimeValue time);

// By position. A lag or period of 0 gives x itself.

// x less the value that stands `lag` places before the end.
double LagDifference(double x, const CSeriesValues& values, int lag);

// x less the mean of its season, in which x stands in for the value at `position`.
double SeasonalDeviation(double x, int position, const CSeriesValues& values, int period);

// By time. The value at `time` is compared with the one stamped exactly so many weeks before, or
// with the first of the month so many months before.

double WeekLagDifference(TimeValue time, const CTimeSeries& series, int weeks);
double WeekLagRelativeChange(TimeValue time, const CTimeSeries& series, int weeks);
double MonthLagRelativeChange(TimeValue time, const CTimeSeries& series, int months);

// The value at `time` less the mean of that week of the year, over all years.
std::optional<double> WeeklyDeviation(TimeValue time, const CTimeSeries& series);

// That deviation less the one so many weeks before. A lag of 0 gives the deviation itself. Where
// the value at `time` is absent or missing, its deviation counts as 0; the earlier one must exist.
double WeekLagWeeklyDeviationDifference(TimeValue time, const CTimeSeries& series, int weeks);
