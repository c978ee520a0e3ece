/*
 * Checks the table that turns observations into coded records and estimates probabilities from
 * them. Equal records are merged into weighted rows, while the order in which they came, and their
 * times in a time-keyed table, can still be asked for. A linked table holds weighted completions
 * of incomplete records, and the estimates take it into account. Variables without an arc may have
 * a column, but do not make a record incomplete.
 */
#include "bayesnet/model/data/case_table.h"

#include "tests/bayesnet/network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

namespace {

// The records in the order in which they were added.
std::string Records(const CCaseTable& table) {
  std::string text;
  // The loop ends at the first position for which the table has no record.
  for (int i = 0; const auto record = table.GetRecordByOccurrence(i); ++i) {
    text += record->ToString();
  }
  return text;
}

// Gives each occurrence as its position and weight, such as "0:3".
std::string Occurrences(const CCaseTable& table, int row) {
  return JoinAsText(table.FindOccurrences(row), " ", [](CCaseTable::Occurrence occurrence) {
    return FormatText("%d:%g", occurrence.position, occurrence.weight);
  });
}

}  // namespace

TEST_CASE("Equal records share a row, whether their states were observed or filled in") {
  const CNetwork net("A>B");
  CCaseTable table(net.Variables("A,B"));
  // The filled-in state reads back as plain 1, so this record and the third one share a row.
  CHECK(table.AddRecord({1, ImputedStateCode(1)}, 1));
  CHECK(table.AddRecord({1, kMissingCode}, 0.5));
  CHECK(table.AddRecord({1, 1}, 2));
  // The record has one code for two columns and is refused.
  CHECK_FALSE(table.AddRecord({1}, 1));

  CHECK(Records(table) == "(1,1)(1,-1)(1,1)");
  // Without times the row has one occurrence, which carries the joint weight 1 + 2 = 3.
  CHECK(Occurrences(table, 0) == "0:3");
  CHECK(table.CountCompleteRecords() == 1);
  // Three records were added but there are two rows, so 2 is already past the end.
  CHECK_FALSE(table.GetRecord(2));
  CHECK_FALSE(table.GetRecord(-1));

  const CLogCapture log;
  table.Dump(3);
  table.Dump(2);
  CHECK(log.Lines() ==
        CStringList{"Totol 3.5 record(s)", "$count\tA\tB\t", "3\t1\t1\t", "0.5\t1\t*\t"});

  // B is missing in one row and counts as long as its second user value is 0.
  CHECK(table.HasMissingValueWithZeroSecondValue());
  net["B"].SetSecondUserValue(1);
  CHECK_FALSE(table.HasMissingValueWithZeroSecondValue());
}

TEST_CASE("A cell is coded by a state's name or, when it is a number, by an interval") {
  CNetwork net("Absent");
  CVariable& x = net.Add("X", 0);
  // Both intervals touch 3, and the third state has no interval and can be found by name alone.
  x.AddState("low", CDoublePair(-5, 3));
  x.AddState("high", CDoublePair(3, 200));
  x.AddState("2");

  // "2" also lies in the interval of "low", but a name goes before an interval. "3" goes to the
  // first interval that it touches. Spaces around a number do no harm, but names must match in
  // case, and "1x" is not a number as a whole.
  const std::pair<const char*, int> kCases[] = {
      {"high", 1}, {"2", 2},    {"3", 0},     {"3.5", 1}, {" -1 ", 0}, {"1e2", 1},
      {"999", -1}, {"abc", -1}, {"HIGH", -1}, {"1x", -1}, {"-", -1},   {"*", -1},
  };
  for (const auto& test : kCases) {
    CCaseTable table(net.Variables("X,Absent"));
    // The column "x" still finds the variable X. Absent has no column and stays missing.
    CHECK(table.FillFromObservations(ObservationsOf({"x", test.first})));
    CAPTURE(test.first);
    CHECK(Records(table) == FormatText("(%d,-1)", test.second));
  }
}

TEST_CASE("Filling clamps its range of rows") {
  CNetwork net;
  CCaseTable table({&net.Add("X", 4)});
  const CObservationTable rows = ObservationsOf({"X", "0", "1", "2", "3"});
  // -1 leaves an end open. An end beyond the rows is moved to the last one, and a first row after
  // the last is moved back to it, so {3, 1} gives row 1 alone.
  const std::pair<CRowRange, std::string_view> kCases[] = {
      {{-1, -1}, "(0)(1)(2)(3)"}, {{1, 2}, "(1)(2)"}, {{2, 9}, "(2)(3)"}, {{3, 1}, "(1)"},
      {{9, -1}, "(3)"},
  };
  for (const auto& test : kCases) {
    // Filling replaces the records of the case before, so one table serves them all.
    CHECK(table.FillFromObservations(rows, test.first));
    CHECK(Records(table) == test.second);
  }
  // A header without rows makes the filling fail, and nothing of the earlier records is kept.
  CHECK_FALSE(table.FillFromObservations(ObservationsOf({"X"})));
  CHECK(table.IsEmpty());
}

TEST_CASE("In a time-keyed table each occurrence has its own time and weight") {
  const CNetwork net("X");
  CCaseTable table(net.Variables("X"));
  const auto rows = ObservationsOf({"$time,X", "1:00:00,0", "2:00:00,1", "3:00:00,0", "4:00:00,0"});
  REQUIRE(table.FillFromObservations(rows));
  // The three equal records share row 0 but keep their positions, unlike in a table without times,
  // where their weights would be added up.
  CHECK(Occurrences(table, 0) == "0:1 2:1 3:1");
  CHECK(table.GetRecordTime(2) == rows.GetRowTime(2));
  CHECK(table.GetRecordTime(4) == 0);
  // The call has no time to give, so a time-keyed table refuses it and its weight stays 4.
  CHECK_FALSE(table.AddRecord({0}, 1));
  CHECK(table.GetTotalWeight() == 4);
}

TEST_CASE("A copy has its own rows and its own linked table") {
  const CNetwork net("A B");
  CCaseTable table(net.Variables("A"));
  table.AddRecord({0}, 1);
  table.ResetExpectedTable().AddRecord({1}, 1);
  CCaseTable copy(table);
  // Clearing the original also drops its linked table; neither may touch the copy.
  table.Clear();
  copy.AddRecord({0}, 2);
  // The copied weight 1 and the added 2 come together in one row.
  CHECK(IsNear(copy.GetWeights(), {3}));
  // One record is the copy's own, the other is in its linked table.
  CHECK(copy.CountCompleteRecords() == 2);
  CHECK(table.GetExpectedTable() == nullptr);

  CCaseTable other(net.Variables("B"));
  // The columns differ, so nothing is copied.
  other.CopyIfSameColumns(copy);
  CHECK(other.IsEmpty());
}

TEST_CASE("A record splits into the states of its connected variables") {
  const CNetwork net("A>B>C U");
  const CCaseTable table(net.Variables("A,U,B,C"));
  // 7 is no state of B and is passed over, and U has no arc, so neither appears as evidence.
  CHECK(table.GetEvidence({1, 1, 7, 0}).ToString() == "A=1,C=0");
  // Just U is missing here, and U is not connected, so there is nothing to complete.
  CHECK_FALSE(table.SplitRecord({0, -1, 0, 0}));
  CHECK(table.SplitRecord({-1, -1, 1, -1})->missing.ToString() == "A,C");
  // A and C are missing with two states each, which makes 2 * 2 completions.
  CHECK(table.GetCompletions({-1, -1, 1, -1})->configurations.size() == 4);
  CHECK(table.GetCompletions({-1, -1, 1, -1})->observed.ToString() == "B=1");

  // The target is given by its column, and column 2 is B. Its state is kept out of the evidence.
  const auto split = table.SplitRecordAtTarget({1, 0, 0, -1}, 2);
  CHECK(split.target == net.FindState("B=0"));
  CHECK(split.evidence.ToString() == "A=1");
  // C is missing in this record, so there is no state to predict.
  CHECK(table.SplitRecordAtTarget({1, 0, 0, -1}, 3).target == nullptr);
  CHECK(table.SplitRecordAtTarget({}, 0).target == nullptr);
}

TEST_CASE("Estimates are shares of the weight of the matching rows") {
  const CNetwork net("X>Y Z");
  CCaseTable table(net.Variables("X,Y"));
  table.AddRecord({0, 0}, 2);
  table.AddRecord({1, -1}, 6);
  table.AddRecord({-1, 0}, 8);

  // The row without X is left out, which leaves 2 and 6 of 8.
  const auto estimate = table.EstimateConditional(net.Query("p(X)")).value();
  CHECK(IsNear(estimate.probabilities, {0.25, 0.75}));
  CHECK(IsNear(estimate.counts, {2, 6}));
  // Two rows have Y=0, but one of them does not know X, so X=0 gets the whole share.
  CHECK(IsNear(table.EstimateConditional(net.Query("p(X|Y=0)"))->probabilities, {1, 0}));
  // No row has Y=1, and Z has no column; neither gives a distribution of zeros.
  for (const char* query : {"p(X|Y=1)", "p(X|Z=0)", "p(Z)"}) {
    CHECK_FALSE(table.EstimateConditional(net.Query(query)));
  }

  const auto frequency = [&](std::string_view states) {
    return table.JointFrequency(CStateConfiguration(net.States(states)));
  };
  // A frequency is a share of the whole weight, including incomplete rows: 2 / 16 = 0.125.
  CHECK(frequency("Y=0,X=0")->frequency == 0.125);
  CHECK(frequency("Y=0")->weight == 10);
  CHECK_FALSE(frequency("Y=1"));
  CHECK_FALSE(frequency("Z=0"));
}

TEST_CASE("The linked table stands in for just the rows that lack a connected variable") {
  const CNetwork net("A>B U");
  CCaseTable table(net.Variables("A,B,U"));
  table.AddRecord({0, 0, -1}, 90);
  table.AddRecord({1, 1, 0}, 9);
  // This is the one row that lacks a connected variable. The first lacks U, which has no arc.
  table.AddRecord({-1, 1, -1}, 1);
  CCaseTable& expected = table.ResetExpectedTable();
  // An empty linked table replaces nothing, so B=1 counts 9 + 1 from the table's own rows.
  CHECK(IsNear(table.EstimateConditional(net.Query("p(B)"))->counts, {90, 10}));

  // The two completions share the weight 1 of the row they stand for, so the total stays 100.
  expected.AddRecord({ImputedStateCode(0), 1, -1}, 0.25);
  expected.AddRecord({ImputedStateCode(1), 1, -1}, 0.75);
  // A=0 counts 90 + 0.25 and A=1 counts 9 + 0.75.
  CHECK(IsNear(table.EstimateConditional(net.Query("p(A)"))->counts, {90.25, 9.75}));
  CHECK(IsNear(table.EstimateConditional(net.Query("p(B)"))->counts, {90, 10}));
  CHECK(table.JointFrequency(CStateConfiguration(net.States("A=0,B=0")))->frequency == 0.9);
}
