/*
 * Checks how a value is compared with earlier ones in a series, by position, week, month or week
 * of the year. Most cases read one sample series joined from two tables, whose gaps, zero and
 * missing value are placed to hit the edge cases. Where there is nothing to compare with, the lag
 * functions give 0 and do not fail.
 */
#include "bayesnet/inference/series/time_series.h"

#include <climits>

#include "tests/support/test.h"
#include "util/date_text.h"

using doctest::Approx;

namespace {

// Text that is no date becomes 0 here and does not stop the test.
TimeValue Date(std::string_view text) { return ParseDate(text).value_or(0); }

CObservationTable DatedSales(std::initializer_list<std::pair<const char*, const char*>> rows) {
  CObservationTable table(kDateColumn);
  table.AddColumn("Sales");
  for (const auto& [date, value] : rows) table.AddRow(Date(date), 0, {value});
  return table;
}

// Rows of the earlier table come first, so 12/5/2002 has index 0 and 2/17/2004 has index 8. The
// column is found although its name is in capitals.
CTimeSeries Sales() {
  const CObservationTable earlier = DatedSales(
      {{"12/5/2002", "8"}, {"2/18/2003", "2"}, {"11/20/2003", "5"}, {"11/25/2003", "7"}});
  const CObservationTable later = DatedSales({{"1/20/2004", "12"},
                                              {"1/27/2004", "0"},
                                              {"2/3/2004", "*"},
                                              {"2/10/2004", "16"},
                                              {"2/17/2004", "20"}});
  return NamedColumnSeries(earlier, &later, "SALES").value_or(CTimeSeries());
}

}  // namespace

TEST_CASE("A column becomes a series only when each of its values has a stamp") {
  const CObservationTable table =
      DatedSales({{"1/1/2004", "2.5kg"}, {"1/2/2004", "*"}, {"1/3/2004", "none"}});
  // Leading digits are enough for a number, text without any counts as 0, and only "*" is missing.
  CHECK(ColumnSeries(table, 0) == CSeriesValues{2.5, std::nullopt, 0});
  CHECK(ColumnSeriesFirstRows(table, 0, 1) == CSeriesValues{2.5});
  CHECK_FALSE(NamedColumnSeries(table, nullptr, "Cost").has_value());

  CObservationTable undated;
  undated.AddColumn("Sales");
  undated.AddRow(0, 0, {"1"});
  // One table without stamps spoils the series, even when the other one is dated.
  CHECK_FALSE(NamedColumnSeries(table, &undated, "Sales").has_value());
}

TEST_CASE("Lags and seasons by position stay inside the series") {
  const CSeriesValues values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, std::nullopt, 12};
  // A lag of 0 compares with nothing and returns the value. Lag 1 means the last element, so 20 -
  // 12 = 8, and lag 12 the first, so 20 - 1 = 19.
  CHECK(LagDifference(20, values, 0) == 20);
  CHECK(LagDifference(20, values, 1) == 8);
  CHECK(LagDifference(20, values, 12) == 19);
  // Lag 2 meets the missing value, and the others fall outside the series. INT_MIN cannot be
  // negated in an int.
  for (const int lag : {2, 13, -1, INT_MIN}) CHECK(LagDifference(20, values, lag) == 0);

  // The value stands in for the element at its own position. Positions 1, 5 and 9 give 2, 10 and
  // 10, with a mean of 22 / 3.
  CHECK(SeasonalDeviation(10, 5, values, 4) == Approx(10 - 22.0 / 3));
  // Positions 2, 6 and 10 give 10, 7 and nothing, so the mean is over two values.
  CHECK(SeasonalDeviation(10, 2, values, 4) == Approx(10 - 17.0 / 2));
  // Position -1 lies in no slot to replace, so 10 joins 4, 8 and 12 as a fourth value.
  CHECK(SeasonalDeviation(10, -1, values, 4) == Approx(10 - 34.0 / 4));
  CHECK(SeasonalDeviation(10, 5, values, 0) == 10);
  for (const int period : {13, -4}) CHECK(SeasonalDeviation(10, 5, values, period) == 0);
}

TEST_CASE("A week lag needs a value stamped exactly that long before") {
  const CTimeSeries sales = Sales();
  const TimeValue now = Date("2/17/2004");
  CHECK(WeekLagDifference(now, sales, 1) == 4);
  CHECK(WeekLagRelativeChange(now, sales, 1) == 0.25);
  // The value of 1/27/2004 is 0. The difference is still 20, but a relative change would divide by
  // it and is given as 0.
  CHECK(WeekLagDifference(now, sales, 3) == 20);
  CHECK(WeekLagRelativeChange(now, sales, 3) == 0);

  // In 32 bits, 2^25 + 1 weeks would have the seconds of one.
  for (const int weeks : {2, 5, (1 << 25) + 1}) CHECK(WeekLagDifference(now, sales, weeks) == 0);
  // A row does exist one week later, but a negative lag is not followed.
  CHECK(WeekLagDifference(Date("2/10/2004"), sales, -1) == 0);
  // Two values cannot be matched with nine stamps.
  CHECK(WeekLagDifference(now, {sales.stamps, {1, 2}}, 1) == 0);
}

TEST_CASE("A month lag compares with the first row of that month, across the years") {
  const CTimeSeries sales = Sales();
  // The first row of November 2003 is 5, not the later 7, so the change is (20 - 5) / 5 = 3.
  CHECK(MonthLagRelativeChange(Date("2/17/2004"), sales, 3) == 3);
  // Thirteen months before January 2004 is December 2002, with 8: (12 - 8) / 8 = 0.5.
  CHECK(MonthLagRelativeChange(Date("1/20/2004"), sales, 13) == 0.5);
  CHECK(MonthLagRelativeChange(Date("11/25/2003"), sales, 0) == Approx(0.4));
  // October 2003 has no rows, and January 2004 has some but lies ahead.
  for (const int months : {1, -2, INT_MAX, INT_MIN}) {
    CHECK(MonthLagRelativeChange(Date("11/25/2003"), sales, months) == 0);
  }
  // The day itself needs no row. Index 6 is 2/3/2004, the first of that month; February 2003 does
  // not count.
  CHECK(FindSameMonthIndex(sales.stamps, Date("2/29/2004")) == 6);
}

TEST_CASE("A weekly deviation is taken from the mean of that week in every year") {
  const CTimeSeries sales = Sales();
  const TimeValue now = Date("2/17/2004");
  // The same week holds 20 in 2004 and 2 in 2003, so the deviation is 20 - 11 = 9.
  CHECK(WeeklyDeviation(now, sales) == 9);
  CHECK(WeeklyDeviation(Date("2/3/2004"), sales) == std::nullopt);
  CHECK(WeekLagWeeklyDeviationDifference(now, sales, 0) == 9);
  // Exactly 52 weeks before lies 2/18/2003, which deviates by 2 - 11 = -9, and 9 - (-9) = 18.
  CHECK(WeekLagWeeklyDeviationDifference(now, sales, 52) == 18);
  // A missing value at the earlier end makes the whole difference 0.
  CHECK(WeekLagWeeklyDeviationDifference(now, sales, 2) == 0);
  // The missing value of 2/3/2004 deviates by nothing; 50 weeks before lies 2/18/2003, at -9.
  CHECK(WeekLagWeeklyDeviationDifference(Date("2/3/2004"), sales, 50) == 9);
  CHECK(WeekLagWeeklyDeviationDifference(Date("2/18/2003"), sales, -52) == 0);
}
