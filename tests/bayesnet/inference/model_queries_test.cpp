/*
 * Runs queries against small networks whose tables are short enough to work out by hand, and
 * compares both the numbers and the log lines they leave. Most cases start from a fresh fixture,
 * an arc from A to B beside an unconnected Lone, and then change its tables, evidence or arcs.
 * Evidence lasts for one query, while an observation cuts a variable from its parents and stays
 * until it is ended. Many cases therefore alternate observing, querying and restoring, and their
 * order matters because stored marginals outlive the call that made them.
 */
#include "bayesnet/inference/observation_scope.h"
#include "tests/bayesnet/network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

namespace {

// P(B=1) is 0.3 * 0.1 + 0.7 * 0.6 = 0.45.
struct CTwoVariables {
  // A table has one row for each parent state: B is (0.9, 0.1) when A=0 and (0.4, 0.6) when A=1.
  // The four joint values are thus 0.27, 0.03, 0.28 and 0.42, and the expected numbers below come
  // from them.
  CTwoVariables() {
    net.SetTable("A", {{0.3, 0.7}});
    net.SetTable("B", {{0.9, 0.1}, {0.4, 0.6}});
  }

  // An empty text gives a configuration of no states, which some cases use on purpose.
  CStateConfiguration Event(std::string_view states) const {
    return CStateConfiguration(net.States(states));
  }

  // The initializer runs before the constructor's body, so A and B exist when their tables are
  // set. Lone gets neither an arc nor a table.
  CNetwork net{"A>B Lone"};
};

}  // namespace

TEST_CASE_FIXTURE(CTwoVariables, "A query replaces the model's evidence, and leaves none") {
  // This evidence contradicts the queries on B=1. Had it stayed in force, A=1 would come out as
  // 0.28 / 0.55, about 0.51, instead of 0.7.
  net.SetEvidence(net.States("B=0"));
  const CLogCapture log(4);
  CHECK(net.ComputeJoint(Event("A=1")).value() == doctest::Approx(0.7));
  CHECK(net.ComputeJoint(Event("B=1,A=1")).value() == doctest::Approx(0.42));
  CHECK(IsNear(net.ComputeConditional(net.Query("p(A|B=1)")), {0.03 / 0.45, 0.42 / 0.45}));
  CHECK(log.Lines() == CStringList{"JOINT COMPUTE: p(A=1)=0.7", "JOINT COMPUTE: p(B=1,A=1)=0.42",
                                   "CP COMPUTE: p(A=0,1|B=1)=(0.066667,0.933333)"});
  // The query above had B=1 as a given; the family names B without a state again.
  CHECK(net["B"].GetFamily().ToString() == "p(B|A)");
}

TEST_CASE_FIXTURE(CTwoVariables, "A joint is scaled to 1, unless all its variables are observed") {
  // The first argument is what is observed, the second names the variables of the resulting table.
  const auto joint = [&](std::string_view evidence, std::string_view names) {
    return net.ComputeJointPotential(Event(evidence), net.Variables(names)).value().GetValues();
  };
  // The first variable changes fastest: the values are for (A=0,B=0), (A=1,B=0), (A=0,B=1) and
  // (A=1,B=1).
  CHECK(IsNear(joint("", "A,B"), {0.27, 0.28, 0.03, 0.42}));
  // An observed variable takes up no room in the table. What is left is B, scaled from 0.27 and
  // 0.03 by their sum 0.3.
  CHECK(IsNear(joint("A=0", "A,B"), {0.9, 0.1}));
  // With nothing left free, scaling would turn the one value into 1 and lose the probability of
  // the evidence.
  CHECK(IsNear(joint("B=1", "B"), {0.45}));
}

TEST_CASE_FIXTURE(CTwoVariables, "A result is stored on request, as a derived value") {
  CHECK(net.ComputeConditionalForKey(net.Key("p(B=1)")).value() == doctest::Approx(0.45));
  // Without the request the value is returned, but the model gets no entry for it.
  CHECK_FALSE(net.GetProbability(net.Key("p(B=1)")));
  net.ComputeConditionalForKey(net.Key("p(B=1)"), StoreResult::kYes);
  // Storing one key fills in that state alone; -1 marks the state that still has no value.
  CHECK(IsNear(net.GetConditionalProbabilities(net.Query("p(B)")).values, {-1, 0.45}));
  net.ComputeConditional(net.Query("p(B)"), StoreResult::kYes);
  // The origin tells a computed value from one given by hand, which an observation must not
  // replace.
  CHECK(net.GetProbabilityEntry(net.Key("p(B=0)"))->GetOrigin() == Origin::kDerived);
}

TEST_CASE_FIXTURE(CTwoVariables, "A query without an answer says why") {
  // Both rows rule out B=1, so P(B=1) is exactly 0 whatever A is.
  net.SetTable("B", {{1, 0}, {1, 0}});
  {
    const CLogCapture trace(4);
    CHECK_FALSE(net.ComputeJointPotential(Event("B=1"), net.Variables("A")));
    // The line belongs to level 4, so the same failure at level 3 adds nothing and one line is
    // expected for two calls.
    GetLogger().SetLevel(3);
    CHECK_FALSE(net.ComputeJointPotential(Event("B=1"), net.Variables("A")));
    CHECK(trace.Lines() == CStringList{"NO RESULT: p(B=1)"});
  }
  const CLogCapture log;
  // For a joint, 0 is a valid answer. Conditioning on the same event would divide by that 0, so
  // the next query has no result.
  CHECK(net.ComputeJoint(Event("B=1")) == 0.0);
  CHECK_FALSE(net.ComputeConditional(net.Query("p(A|B=1)")));
  CHECK_FALSE(net.ComputeConditional(net.Query("p(Lone|B=0)")));
  // A query without variables fails without a log line, which is why five failures leave four
  // lines.
  CHECK_FALSE(net.ComputeConditional(CProbabilityQuery()));
  CHECK_FALSE(net.ComputeJoint(Event("")));
  // The same empty configuration now fails in another way: before this change it logs a missing
  // result, after it a size error.
  net["B"].SetFunctionType(FunctionType::kMax);
  CHECK_FALSE(net.ComputeJoint(Event("")));
  CHECK(log.Lines() ==
        CStringList{"CP COMPUTE NO RESULT: p(A=0,1|B=1)", "CP COMPUTE SIZE ERROR: p(Lone=0,1|B=0)",
                    "JOINT COMPUTE NO RESULT: p()", "JOINT COMPUTE SIZE ERROR: p()"});
}

TEST_CASE("A logical function over a variable without two states has no answer, nor a score") {
  for (const FunctionType function : {FunctionType::kOr, FunctionType::kXor, FunctionType::kAnd}) {
    CAPTURE(function);
    CNetwork net("A>X B>X");
    // The third state is what the logical functions cannot handle; the rest of the model is filled
    // in properly.
    net["X"].AddState("2");
    net["X"].SetFunctionType(function);
    for (const std::string cause : {"A", "B"}) {
      net.SetTable(cause, {{0.5, 0.5}});
      // These are distributions of X for one cause at a time, not for pairs of causes. Each sums
      // to 1, so the numbers themselves are no reason to fail.
      net.Set("p(X|" + cause + "=0)", {0.6, 0.3, 0.1});
      net.Set("p(X|" + cause + "=1)", {0.1, 0.3, 0.6});
    }
    const CLogCapture log;
    // X is not named here, yet it belongs to the connected network, and its function denies an
    // answer to a question about A alone.
    CHECK_FALSE(net.ComputeJoint(CStateConfiguration(net.States("A=0"))));
    CHECK_FALSE(net.ComputeConditional(net.Query("p(X|A=0)")));
    CHECK(log.Lines() ==
          CStringList{"JOINT COMPUTE NO RESULT: p(A=0)", "CP COMPUTE NO RESULT: p(X=0,1,2|A=0)"});
    CHECK_FALSE(net.ComputeFactorizationDistribution(net.Query("p(X|A=0,B=0)")));
    // The record has a state for each variable, so the score is not refused for want of data.
    net.BuildCaseTable().AddRecord({0, 1, 0}, 1);
    CHECK_FALSE(net.ConditionalLogLikelihood(net["X"]));
  }
}

TEST_CASE_FIXTURE(CTwoVariables, "The joint table is dumped configuration by configuration") {
  // Just one of the four configurations needs this entry, and the others must still be dumped.
  net.RemoveProbability(net.Key("p(B=1|A=1)"));
  const CLogCapture log;
  // Level 3 lies above what this capture records, so the expected lines come from the second call
  // alone.
  net.DumpJointTable(3);
  net.DumpJointTable(2);
  // Here the last variable changes fastest, unlike the values of a joint potential.
  CHECK(log.Lines() == CStringList{"JOINT: P(A=0,B=0)=0.27", "JOINT: P(A=0,B=1)=0.03",
                                   "JOINT: P(A=1,B=0)=0.28", "JOINT COMPUTE NO RESULT: p(A=1,B=1)",
                                   "JOINT: P(A=1,B=1) cannot be computed"});
}

TEST_CASE_FIXTURE(CTwoVariables, "A hard observation tells about the children, not the parents") {
  net.Connect("B>C>D");
  // P(C=1) is 0.55 * 0.5 + 0.45 * 0.8 = 0.635. With B=1 already in effect it would be 0.8.
  net.SetTable("C", {{0.5, 0.5}, {0.2, 0.8}});
  net.SetTable("D", {{1, 0}, {0.25, 0.75}});
  {
    const CObservationScope scope(net, net.States("B=1,C=1"));
    // As evidence, B=1 would move A to (0.067, 0.933). An observed B is cut off from A, which
    // keeps its own table.
    CHECK(IsNear(net.ComputeConditional(net.Query("p(A)")), {0.3, 0.7}));
    // D still depends on the observed C and takes the row for C=1.
    CHECK(IsNear(net.ComputeConditional(net.Query("p(D)")), {0.25, 0.75}));
    // This marginal was taken before B was observed.
    CHECK(net.GetProbability(net.Key("p(C=1)")).value() == doctest::Approx(0.635));
  }
  // The end of the scope gives C its parent back.
  CHECK(net["C"].GetFamily().ToString() == "p(C|B)");
}

TEST_CASE_FIXTURE(CTwoVariables, "An observation takes the marginal that the tables give now") {
  CCaseTable table(net.Variables("B"));
  // The fixed seed makes the draws repeatable, and clearing the table keeps earlier draws out of
  // the share.
  const auto share_of_first_state = [&] {
    const CRandomSeedOverride seed(1);
    table.Clear();
    net.SimulateObservations(table, 4000);
    return table.EstimateConditional(net.Query("p(B)"))->probabilities[0];
  };
  // P(B=0) is 0.55 with these tables, and 0.85 once P(A=0) is 0.9.
  net.ObserveStates(net.States("B=0"));
  // With the arc cut, the joint is a plain product of P(A=1) and the marginal of the observed
  // state.
  CHECK(net.ComputeJoint(Event("A=1")).value() == doctest::Approx(0.7 * 0.55));
  net.RestoreObservedVariables();
  net.SetTable("A", {{0.9, 0.1}});
  CHECK(share_of_first_state() == doctest::Approx(0.85).epsilon(0.05));
  // The marginal stored by the first observation is out of date. The new one is 0.9 * 0.9 + 0.1 *
  // 0.4 = 0.85.
  net.ObserveStates(net.States("B=0"));
  CHECK(net.ComputeJoint(Event("A=1")).value() == doctest::Approx(0.1 * 0.85));
  net.RestoreObservedVariables();

  // A marginal given by hand is the administrator's, and stays.
  net.Set("p(B)", {0.5, 0.5});
  net.ReplaceObservations(net.States("B=0"));
  // Were the marginal computed again, this would be 0.1 * 0.85.
  CHECK(net.ComputeJoint(Event("A=1")).value() == doctest::Approx(0.1 * 0.5));
  net.RestoreObservedVariables();
  CHECK(share_of_first_state() == doctest::Approx(0.5).epsilon(0.05));
}

TEST_CASE_FIXTURE(CTwoVariables,
                  "A variable observed again keeps the marginal of its observation") {
  net.ObserveStates(net.States("B=0"));
  // B is still observed here, so the next call changes its state without going back to the tables
  // for a marginal.
  net.RemoveProbability(net.Key("p(B=1)"));
  net.ObserveStates(net.States("B=1"));
  // Its state alone would have made the marginal (1, 0), and the new state impossible.
  CHECK(net.GetProbability(net.Key("p(B=0)")) == doctest::Approx(0.55));
  CHECK_FALSE(net.GetProbability(net.Key("p(B=1)")));
  const CLogCapture log;
  // The joint needs P(B=1), the very entry that was removed.
  CHECK_FALSE(net.ComputeJoint(Event("A=1")));
}

TEST_CASE_FIXTURE(CTwoVariables,
                  "An observation leaves the evidence on other variables as it was") {
  net.Connect("B>C");
  net.SetTable("C", {{0.5, 0.5}, {0.2, 0.8}});
  net.SetEvidence(net.States("A=0,C=1"));
  net.ObserveStates(net.States("B=1"));
  // The marginal is the one without evidence, not P(B=1|A=0) = 0.1.
  CHECK(net.GetProbability(net.Key("p(B=1)")) == doctest::Approx(0.45));
  CHECK(net["A"].GetEvidenceText() == "A=0");
  CHECK(net["C"].GetEvidenceText() == "C=1");

  // This ends the observation of B alone, and the evidence on A and C has to survive it.
  net["B"].SetObserved(nullptr);
  net.SetTable("A", {{0.9, 0.1}});
  net.ObserveStates(net.States("B=1"));
  // The new marginal is 0.9 * 0.1 + 0.1 * 0.6 = 0.15.
  CHECK(net.GetProbability(net.Key("p(B=1)")) == doctest::Approx(0.15));
  CHECK(net["C"].GetEvidenceText() == "C=1");
}

TEST_CASE_FIXTURE(CTwoVariables,
                  "An observation computes its marginal again only when it may differ") {
  // Observing and restoring once first leaves an up-to-date marginal behind, so a computation in
  // the log can be put down to the change. Changes add up from one call to the next.
  const auto computes_marginal = [&](const std::function<void()>& change) {
    net.ObserveStates(net.States("B=0"));
    net.RestoreObservedVariables();
    change();
    const CLogCapture log(3);
    net.ObserveStates(net.States("B=0"));
    net.RestoreObservedVariables();
    return log.HasLineWith("CP COMPUTE: p(B=");
  };
  CHECK_FALSE(computes_marginal([] {}));
  // A query sets evidence for a while but leaves the tables alone, so the stored marginal still
  // holds.
  CHECK_FALSE(computes_marginal([&] { net.ComputeConditional(net.Query("p(A|B=1)")); }));
  CHECK(computes_marginal([&] { net.SetTable("A", {{0.2, 0.8}}); }));
  // This row stays for the later calls and is the reason why the last check finds 0.5 and not 0.4.
  CHECK(computes_marginal([&] { net.Set("p(B|A=1)", {0.5, 0.5}); }));
  // The arcs end up as they were, but removing and adding one still counts as a change.
  CHECK(computes_marginal([&] {
    net.RemoveArc(&net["A"], &net["B"]);
    net.AddArc(&net["A"], &net["B"]);
  }));
  // Here the tables are unchanged, but half of the stored marginal is gone.
  CHECK(computes_marginal([&] { net.RemoveProbability(net.Key("p(B=1)")); }));
  // An observation in effect plays its part in the marginal: P(B=0|A=1), as the table is now.
  CHECK(computes_marginal([&] { net["A"].SetObserved(net.FindState("A=1")); }));
  CHECK(net.GetProbability(net.Key("p(B=0)")) == doctest::Approx(0.5));
}

TEST_CASE_FIXTURE(CTwoVariables, "An observed root stays observed through queries, until it ends") {
  net.Connect("A>C");
  net.SetTable("C", {{0.9, 0.1}, {0.2, 0.8}});
  net.ObserveStates(net.States("A=1,B=0"));
  // The repeated query shows that the first one did not end the observation. In the last one, the
  // given A=0 yields to the observed A=1.
  for (const char* query : {"p(C)", "p(C)", "p(C|A=0)"}) {
    CAPTURE(query);
    CHECK(IsNear(net.ComputeConditional(net.Query(query)), {0.2, 0.8}));
  }
  CHECK(net["A"].GetEvidenceText() == "A=1");
  net.RestoreObservedVariables();
  CHECK(net["A"].GetEvidenceText() == "A");
  // With A free again, P(C=0) is 0.3 * 0.9 + 0.7 * 0.2 = 0.41.
  CHECK(IsNear(net.ComputeConditional(net.Query("p(C)")), {0.41, 0.59}));
}

TEST_CASE_FIXTURE(CTwoVariables, "A parent added to an observed variable waits with the others") {
  net.Connect("C");
  net.SetTable("C", {{0.3, 0.7}});
  CVariable& b = net["B"];
  b.SetObserved(net.FindState("B=0"));
  // The call succeeds although the arc takes no effect until the observation ends.
  REQUIRE(net.AddArc(&net["C"], &b));
  // Were C a parent now, B=0 would make C=0 more likely.
  net.Set("p(B|C=0)", {0.9, 0.1});
  net.Set("p(B|C=1)", {0.4, 0.6});
  CHECK(b.GetParents().empty());
  CHECK(IsNear(net.ComputeConditional(net.Query("p(C)")), {0.3, 0.7}));
  CHECK(IsNear(net.ComputeConditional(net.Query("p(A)")), {0.3, 0.7}));
  net.RestoreObservedVariables();
  // The parent B had before and the one added meanwhile come back together.
  CHECK(b.GetParents().ToString() == "A,C");
  CHECK(net.GetConnectedVariables().ToString() == "A,C,B");
}

TEST_CASE("An observation that ends with the states puts the variable where its arcs say") {
  CNetwork net("A>B>C");
  net.SetTable("A", {{0.5, 0.5}});
  CVariable& b = net["B"];
  b.SetObserved(net.FindState("B=0"));
  // The arc goes while B is observed, so ending the observation must not bring it back.
  net.RemoveArc(&b, &net["C"]);
  // The observed state disappears with the others, which ends the observation without a call to
  // restore it.
  b.DeleteAllStates();
  b.AddState("0");
  b.AddState("1");
  net.SetTable("B", {{0.9, 0.1}, {0.2, 0.8}});
  // The arc from A alone now keeps B connected, and P(B=0) is 0.5 * 0.9 + 0.5 * 0.2 = 0.55.
  CHECK(net.IsConnected(&b));
  CHECK(IsNear(net.ComputeConditional(net.Query("p(B)")), {0.55, 0.45}));
  net.ClearArcs();
  CHECK(b.GetParents().empty());
  CHECK(net.GetConnectedCount() == 0);
}

TEST_CASE_FIXTURE(CTwoVariables, "Simulation draws each column from its marginal alone") {
  const CRandomSeedOverride seed(1);
  CCaseTable table(net.Variables("A,B"));
  net.SimulateObservations(table, 10'000);
  CHECK(table.GetTotalWeight() == 10'000);
  // Drawn along the arc, B=0 would have a share of 0.9 under A=0 and 0.4 under A=1. Both shares
  // are near 0.55 because the columns are independent.
  for (const char* query : {"p(B|A=0)", "p(B|A=1)"}) {
    CHECK(IsNear(table.EstimateConditional(net.Query(query))->probabilities, {0.55, 0.45}, 0.03));
  }
}

TEST_CASE_FIXTURE(CTwoVariables, "Simulation leaves a column without a marginal missing") {
  // B has a marginal that could be drawn from, but this value keeps its column missing without a
  // log line.
  net["B"].SetSecondUserValue(1);
  CCaseTable table(net.Variables("B,Lone"));
  const CLogCapture log;
  net.SimulateObservations(table, 1);
  CHECK(table.GetRecord(0)->ToString() == "(-1,-1)");
  CHECK(log.Lines() == CStringList{"CP COMPUTE NO RESULT: p(Lone=0,1)", "Cannot simulate p(Lone)"});

  // A stored marginal of zeros gives no state, and says nothing.
  net.Set("p(Lone)", {0, 0});
  net.SimulateObservations(table, 5);
  // The five new records equal the first one, so they add weight to its row.
  CHECK(table.GetTotalWeight() == 6);
  CHECK(table.GetRecordCount() == 1);
  CHECK(log.Lines().size() == 2);
}

TEST_CASE_FIXTURE(CTwoVariables, "Predictions are compared with every row that has the target") {
  const auto rows =
      ObservationsOf({"$date,A,B", "1/2/04,1,1", "1/3/04,1,1", "1/4/04,*,1", "1/5/04,0,*"});
  // There is no case table yet; the two refusals after it are for an unconnected target and for
  // none.
  CHECK_FALSE(net.CompareOnObservations(&net["B"], rows));
  net.BuildCaseTable();
  CHECK_FALSE(net.CompareOnObservations(&net["Lone"], rows));
  CHECK_FALSE(net.CompareOnObservations(nullptr, rows));

  net.SetInfo({.description = "trial"});
  const CLogCapture log;
  CHECK(net.CompareOnObservations(&net["B"], rows));
  REQUIRE(log.Lines().size() == 5);
  CHECK(log.Lines()[0] == "COMPARE: B on model in 'trial'");
  CHECK(log.Lines()[2] == "01/03/2004 00:00:00am : Observed=1 Inferenced=1 Givens=A=1");
  // A=1 predicts B=1, which is right twice. Without A the likelier state is B=0, at 0.55, which is
  // wrong. The row without B is left out, and 2 of 3 is cut down to 66.
  CHECK(log.Lines()[4] == "Model score is 66%");

  // Row 3, counted from 0, has no value for B. The score over no rows is 0.
  CHECK(net.CompareOnObservations(&net["B"], rows, {3, 3}));
  CHECK(log.Lines().back() == "Model score is 0%");
}
