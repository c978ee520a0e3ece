/*
 * Checks how a model draws on observation data: taking its variables from the columns, choosing a
 * range of rows, and estimating probabilities through a case table. Estimates and ratios need a
 * case table first, and without one there is no answer. The rows used depend on the range in the
 * data source, which must be set before the variables are loaded.
 */
#include "tests/bayesnet/network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

TEST_CASE("A model without variables takes them from the columns, up to 40 states each") {
  CStringList lines{"Few,Many"};
  // 41 rows give Few 40 distinct values and Many 41, one on each side of the limit.
  for (int i = 0; i < 41; ++i) lines.push_back(FormatText("%d,%d", i % 40, i));
  const CObservationTable table = ObservationsOf(lines);

  const CLogCapture log;
  CNetwork net;
  CHECK(net.LoadVariablesFromObservations(LoadColumns::kYes, nullptr, table));
  CHECK(net["Few"].GetStateCount() == 40);
  // The variable is still added, but without states.
  CHECK_FALSE(net["Many"].HasStates());
  CHECK(log.Lines() ==
        CStringList{"Load automatically variable Few from observations",
                    "WARNING: Cannot load 41 states for variable Many from observations",
                    "Load automatically variable Many from observations"});

  // One variable of its own is enough to keep the columns from being added.
  CNetwork other("X");
  CHECK(other.LoadVariablesFromObservations(LoadColumns::kYes, nullptr, table));
  CHECK(other.GetListedVariableCount() == 1);
}

TEST_CASE("The record range names rows by number or by date, and is clamped to them") {
  const CObservationTable numbered = ObservationsOf({"A", "0", "1"});
  const CObservationTable dated =
      ObservationsOf({"$date,A", "1/10/04,0", "1/20/04,0", "1/30/04,1"});
  // A first date means the first row on or after it, a last date the last row on or before it.
  // Dates beyond the data move to the nearest end. Row numbers are taken as they are, even past
  // the two rows here, and text that is no date leaves an end open.
  const struct {
    const CObservationTable& table;
    const char* first;
    const char* last;
    CRowRange range;
  } kCases[] = {
      {numbered, "", "", {-1, -1}},          {numbered, "3", "7", {3, 7}},
      {dated, "1/20/04", "1/20/04", {1, 1}}, {dated, "1/11/04", "1/29/04", {1, 1}},
      {dated, "1/1/04", "2/1/04", {0, 2}},   {dated, "2/1/04", "", {2, -1}},
      {dated, "", "1/1/04", {-1, 0}},        {dated, "soon", "2", {-1, -1}},
  };
  for (const auto& test : kCases) {
    CBayesNetModel model;
    model.SetDataSource({.first_record = test.first, .last_record = test.last});
    CAPTURE(test.first);
    CHECK(model.GetRecordRange(test.table) == test.range);
  }
}

TEST_CASE("A model estimates from the rows in its range, once it has a case table") {
  CNetwork net("A>B");
  CHECK(net.GetSampleSize() == 0);
  CHECK_FALSE(net.EstimateProbability(net.Key("p(B=1)")));

  // Rows count from 0, so the first one, with its weight of 9, is left out.
  net.SetDataSource({.first_record = "1"});
  const auto table = ObservationsOf({"$count,B,A", "9,0,0", "3,1,0", "1,0,0", "5,1,1"});
  CHECK(net.LoadVariablesFromObservations(LoadColumns::kNo, nullptr, table));
  const CEstimate estimate = net.EstimateProbability(net.Key("p(B=1|A=0)")).value();
  // Of the weight with A=0, 3 has B=1 and 1 has B=0. With the first row it would be 3 / 13.
  CHECK(estimate.probability == 0.75);
  CHECK(estimate.weight == 3);
  CHECK_FALSE(net.EstimateProbability(CProbabilityKey()));

  net.GetCaseTable()->AddRecord({0, 0}, 0.5);
  // The weights 3 + 1 + 5 + 0.5 make 9.5, and the size is given as a whole number.
  CHECK(net.GetSampleSize() == 9);
}

TEST_CASE(
    "The share of configurations with a complete record is taken over the connected variables") {
  CNetwork net("A>B C");
  CHECK_FALSE(net.CompleteRecordRatio());
  net.GetObservationTable() =
      ObservationsOf({"A,B,C", "0,0,*", "0,1,0", "0,1,1", "1,1,1", "1,*,1"});
  // The new table holds just this record: one of the four configurations of A and B. Its weight of
  // 7 makes no difference.
  net.BuildCaseTable().AddRecord({0, 0}, 7);
  CHECK(net.CompleteRecordRatio() == 25);

  net.ParseTiers(net.GetTiers(), {"A,B,C"});
  // Built with tiers, the table is filled from the observations. Three configurations are
  // complete, one of them twice; a missing C does not count against a row, but a missing B does.
  net.BuildCaseTable(&net.GetTiers());
  CHECK(net.CompleteRecordRatio() == 75);

  // 72 connected variables of two states have 2^72 configurations, more than 64 bits can count,
  // and one record among them rounds to 0.
  for (int i = 0; i < 70; ++i) net.Connect(FormatText("A>%d", i));
  net.BuildCaseTable().AddRecord(CIntVector(72), 1);
  CHECK(net.CompleteRecordRatio() == 0);
}
