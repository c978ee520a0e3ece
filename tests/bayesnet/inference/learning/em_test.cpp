/*
 * Checks expectation maximisation on small networks, mostly against numbers that can be worked out
 * by hand. A typical case hands its records to Observe, which counts them into first tables, then
 * runs EM and reads back probabilities, log lines or stored entries. A * in a record is a missing
 * value, whose weight EM shares out over the possible states. Cases about failure take down the
 * model's entries first and compare them afterwards, since a run that fails must leave no trace in
 * the tables.
 */
#include <algorithm>

#include "bayesnet/inference/learning/em_case.h"
#include "tests/bayesnet/inference/learning/known_network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

using doctest::Approx;

namespace {

// Learn comes before EM because the cases read GetCaseTable() straight afterwards and EM starts
// from the counted tables. REQUIRE ends the test if counting fails, so nothing later works on a
// model without data. The table is taken by value, so a caller can pass a temporary or a named
// table alike.
void Observe(CNetwork& net, CObservationTable table) {
  net.GetObservationTable() = std::move(table);
  REQUIRE(net.Learn());
}

// Matches on the start of a line only, because the rest holds numbers that differ from run to run.
auto CountLines(const CLogCapture& log, std::string_view start) {
  return std::ranges::count_if(log.Lines(),
                               [&](const std::string& line) { return line.starts_with(start); });
}

}  // namespace

TEST_CASE("EM recovers the tables when a quarter of the values are missing") {
  const CRandomSeedOverride seed(1);
  CNetwork net(kKnownArcs);
  Observe(net, DrawKnownRows(8000, 0.25));
  CHECK(net.RunEMWithRestarts(2));
  CHECK(HasKnownTables(net, 0.03));
  // A row of four cells is complete with chance 0.75^4 = 0.32, so about 5470 of the 8000 rows have
  // a gap. A weight above 5000 shows that they reached the expected table.
  CHECK(net.GetCaseTable()->GetExpectedTable()->GetTotalWeight() > 5000);
}

TEST_CASE("EM corrects the bias of values that go missing with another variable's state") {
  const CRandomSeedOverride seed(1);
  CNetwork net("A>B");
  // A is missing only where B=1, so the complete records overstate A=0: 45 + 1 of 60. At the fixed
  // point a share x of the 40 goes to A=0, with x = (1 + 40x) / 50, so x = 0.1. That adds 4, and
  // A=0 ends with 45 + 1 + 4 = 50 of 100.
  Observe(net, ObservationsOf({"$count,A,B", "45,0,0", "5,1,0", "1,0,1", "9,1,1", "40,*,1"}));
  CHECK(net.GetProbability(net.Key("p(A=0)")) == Approx(46.0 / 60));
  CHECK(net.RunEMWithRestarts(1));
  CHECK(net.GetProbability(net.Key("p(A=0)")) == Approx(0.5).epsilon(0.01));
}

TEST_CASE("A run that starts at its fixed point shares out the weight and ends in two iterations") {
  CNetwork net("A>B");
  Observe(net, ObservationsOf({"$count,A,B", "2,0,0", "1,0,1", "1,1,1", "3,0,*"}));
  CCaseTable& table = *net.GetCaseTable();
  const CEMCaseList cases = CollectEMCases(table);
  // RunEM gives no result until the case table has an expected table to hold the shared weights.
  // The same call succeeds below once ResetExpectedTable has made one.
  CHECK_FALSE(net.RunEM(cases, net.Variables("B")).has_value());

  const CCaseTable& expected = table.ResetExpectedTable();
  const CLogCapture log;
  const auto result = net.RunEM(cases, net.Variables("B"));
  REQUIRE(result.has_value());
  CHECK_FALSE(result->needs_retry);
  // The counted p(B|A=0) is (2/3, 1/3), so the record of weight 3 splits into 2 and 1. Adding
  // these to the counts 2 and 1 gives 4 and 2, the same 2/3 and 1/3, so the second iteration finds
  // the likelihood unchanged and stops.
  CHECK(expected.GetWeights() == CDoubleVector{2, 1});
  // (6 ln 6/7 + ln 1/7 + 4 ln 2/3 + 2 ln 1/3) / 7
  CHECK(log.Lines() == CStringList{"EM: K=1, Conditional Log Likelihood: -0.955700",
                                   "EM: K=2, Conditional Log Likelihood: -0.955700"});
}

TEST_CASE("EM replaces explicit probabilities only when some record is incomplete") {
  CNetwork net("A>B");
  CHECK_FALSE(net.RunEMWithRestarts(1));
  net.Set("p(A)", {0.1, 0.9});

  // Both records are complete, so the run succeeds without estimating anything. The explicit 0.1
  // stays, although the counts alone would give 0.5.
  Observe(net, ObservationsOf({"A,B", "0,0", "1,1"}));
  CHECK(net.RunEMWithRestarts(1));
  CHECK(net.GetProbability(net.Key("p(A=0)")) == 0.1);

  // One gap is enough to make EM estimate every table, p(A) included: A is 0 once and 1 once,
  // hence 0.5. B is never seen under A=1, yet that row must come out complete. Zero restarts still
  // leaves one run.
  Observe(net, ObservationsOf({"A,B", "0,0", "1,*"}));
  CHECK(net.RunEMWithRestarts(0));
  CHECK(net.GetProbability(net.Key("p(A=0)")) == 0.5);
  CHECK(net.GetConditionalProbabilities(net.Query("p(B|A=1)")).is_complete);
}

TEST_CASE("When every run fails, EM says so and keeps the explicit probabilities") {
  // No weight reaches A=1, so the first M-step leaves B without that row for the next E-step.
  CNetwork net("A>B");
  net.Set("p(A)", {1, 0});
  net.Set("p(B|A=0)", {0.1, 0.9});
  // With p(A=1) = 0, the record that lacks A goes wholly to A=0.
  Observe(net, ObservationsOf({"A,B", "0,0", "*,1"}));
  CHECK_FALSE(net.RunEMWithRestarts(1));
  CHECK(net.GetProbabilitiesByOrigin(Origin::kExplicit).size() == 4);
  CHECK(net.GetProbability(net.Key("p(B=0|A=0)")) == 0.1);
}

TEST_CASE("A model that EM cannot score fails the run, which keeps the explicit probabilities") {
  // The weights of the records with P1=0 cancel out, so the M-step leaves X without its table for
  // P1=0, which the score of X given P1=0,P2=0 needs. The E-step sees P1=1 only and does not.
  const CRandomSeedOverride seed(1);
  CNetwork net("P1>X P2>X");
  net["X"].SetFunctionType(FunctionType::kOr);
  net.Set("p(P2)", {0.3, 0.7});
  CObservationTable table = ObservationsOf({"$count,P1,P2,X", "2,0,0,0", "5,1,1,1", "3,1,*,*"});
  // The negative count offsets the 2 of the first record, so the weight for P1=0 is 2 - 2 = 0.
  table.AddRow(0, -2, {"0", "1", "1"});
  Observe(net, table);
  const CLogCapture log;
  CHECK_FALSE(net.RunEMWithRestarts(1));
  // The iteration line carries the score, so none is logged when the first model cannot be scored.
  CHECK(CountLines(log, "EM: K=") == 0);
  CHECK(net.GetProbabilitiesByOrigin(Origin::kExplicit).size() == 2);
  CHECK(net.GetProbability(net.Key("p(P2=0)")) == 0.3);
}

TEST_CASE("A failed run leaves every probability of the model as it was, and its origin") {
  const CRandomSeedOverride seed(1);
  CNetwork net;
  // doctest runs the whole body again for each subcase, so each one starts with an empty network
  // and a fresh seed.
  SUBCASE("a record cannot be weighed") {
    net.Connect("A>B");
    net.Set("p(A)", {1, 0});
    net.Set("p(B|A=0)", {0.1, 0.9});
    Observe(net, ObservationsOf({"A,B", "0,0", "*,1"}));
  }
  SUBCASE("a model cannot be scored") {
    net.Connect("P1>X P2>X");
    net["X"].SetFunctionType(FunctionType::kOr);
    net.Set("p(P2)", {0.3, 0.7});
    CObservationTable table = ObservationsOf({"$count,P1,P2,X", "2,0,0,0", "5,1,1,1", "3,1,*,*"});
    table.AddRow(0, -2, {"0", "1", "1"});
    Observe(net, table);
  }
  // Taken after Learn, so it holds the counted entries beside the explicit ones. Comparing the
  // full list shows a changed origin as well as a changed value.
  const CStringList before = StoredEntries(net);
  CHECK_FALSE(net.RunEMWithRestarts(1));
  CHECK(StoredEntries(net) == before);
}

TEST_CASE("EM reaches the likelihood's maximum, whatever the seed") {
  // The complete records alone give p(A=0) = 50/70, p(B=0|A=0) = 40/50 and p(B=0|A=1) = 10/20.
  // The maximum shares the 30 others evenly: p(A=0) = 0.65, and then 0.4/0.65 and 0.1/0.35.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    CAPTURE(seed);
    const CRandomSeedOverride draws(seed);
    CNetwork net("A>B");
    // At the maximum a share x of the 30 goes to A=0, with x = (10 + 30x) / 50, so x = 0.5. A=0
    // then weighs 40 + 10 + 15 = 65 of 100, and A=1 weighs 35.
    Observe(net, ObservationsOf({"$count,A,B", "40,0,0", "10,0,1", "10,1,0", "10,1,1", "30,*,1"}));
    const CLogCapture log;
    CHECK(net.RunEMWithRestarts(1));
    CHECK(CountLines(log, "EM: New log likelihood is descreasing!") == 0);
    CHECK(net.GetProbability(net.Key("p(A=0)")) == Approx(0.65).epsilon(1e-3));
    CHECK(net.GetProbability(net.Key("p(B=0|A=0)")) == Approx(0.4 / 0.65).epsilon(1e-3));
    CHECK(net.GetProbability(net.Key("p(B=0|A=1)")) == Approx(0.1 / 0.35).epsilon(1e-3));
    // Only the incomplete records are shared out here; the 70 complete ones stay in the case
    // table.
    CHECK(net.GetCaseTable()->GetExpectedTable()->GetTotalWeight() == Approx(30));
  }
}

TEST_CASE("A restart whose likelihood falls every time is given up, as a failed one") {
  // The tables of an OR for each parent are counted as plain conditionals, which need not raise
  // the likelihood: from every start here they lower it.
  const CRandomSeedOverride seed(20);
  CNetwork net("P1>X P2>X");
  net["X"].SetFunctionType(FunctionType::kOr);
  Observe(net, ObservationsOf({"$count,P1,P2,X", "9,*,1,1", "6,*,1,1", "9,*,1,0", "1,1,1,0",
                               "8,0,1,1", "7,*,1,0"}));
  const CStringList before = StoredEntries(net);
  const CLogCapture log;
  CHECK_FALSE(net.RunEMWithRestarts(1));
  CHECK(CountLines(log, "EM: RESTART=") == 1);
  CHECK(CountLines(log, "EM: New log likelihood is descreasing!") == 11);
  CHECK(StoredEntries(net) == before);
  // Giving up also drops the expected table, so its weights cannot be taken for those of a
  // finished run.
  CHECK(net.GetCaseTable()->GetExpectedTable() == nullptr);
}

TEST_CASE("The EM sketch logs two iterations when a simulated record is incomplete") {
  CNetwork net("A>B");
  net.SetUniformParameters();
  const CLogCapture log;
  net.RunEMSketchForVariable(net["B"]);
  CHECK(log.Lines().empty());

  // The first call logged nothing. Before the second one the derived probabilities are removed and
  // B's second user value becomes 1, after which both iterations appear in the log.
  net.RemoveProbabilitiesByOrigin(Origin::kDerived);
  net["B"].SetSecondUserValue(1);
  CHECK(net.RunEMSketchForVariable(net["B"]) == 0);
  CHECK(log.Lines() ==
        CStringList{"EM: K=1, log likelihood is 0.000000", "EM: K=2, log likelihood is 0.000000"});
}
