/*
 * Checks that CopyFrom gives a network that stands on its own and answers as its source does. The
 * copies are compared by arcs and by the joint probability of every configuration of the connected
 * variables, not by their stored entries. The cases also cover variable order, distributions,
 * intervals and the case table.
 */
#include "bayesnet/model/numeric/distribution.h"
#include "tests/bayesnet/inference/learning/known_network.h"
#include "tests/support/test.h"

namespace {

void CheckSameAnswers(CNetwork& source, CNetwork& copy) {
  CHECK(ArcsOf(copy) == ArcsOf(source));
  for (const CStateList& states : source.GetConnectedVariables().EnumerateConfigurations()) {
    CAPTURE(states.ToString());
    // A source without an answer ends the test, since there would be nothing to compare.
    const auto expected = source.ComputeJoint(CStateConfiguration(states));
    REQUIRE(expected.has_value());
    // States belong to the network that made them, so the copy's own are looked up by name.
    CHECK(copy.ComputeJoint(CStateConfiguration(copy.States(states.ToString()))) ==
          doctest::Approx(*expected));
  }
}

}  // namespace

TEST_CASE("A copy answers as its source does, even when children come before their parents") {
  const CRandomSeedOverride seed(1);
  // D and X are listed before their parents, so a copy made in list order meets a variable whose
  // parents do not exist yet.
  CNetwork source("D X B A");
  source.Connect("A>X B>X>D A>D");
  source["X"].SetFunctionType(FunctionType::kXor);
  source.SetRandomParameters();

  // Starts with a variable and an arc that the source lacks; both must be gone after the copy. A
  // is in both networks.
  CNetwork copy("Old>A");
  copy.CopyFrom(source);
  CHECK(copy.GetVariableNames() == source.GetVariableNames());
  CheckSameAnswers(source, copy);

  // Copying a network onto itself must not clear it before it is read.
  copy.CopyFrom(copy);
  CheckSameAnswers(source, copy);
}

TEST_CASE("A copy has the user values, distributions and intervals of its source") {
  CNetwork source;
  const CNormalDistribution normal(2, 0.5);
  source.AddVariable("N", {.user_values = {3, 4}, .distribution = &normal})
      ->AddState("low", CDoubleVector{0, 1});
  CNetwork copy;
  copy.CopyFrom(source);
  CHECK(copy["N"].GetSecondUserValue() == 4);
  CHECK(copy["N"].GetDistribution().StdDev() == 0.5);
  // 0.5 lies in the interval from 0 to 1, and the state found has to be the copy's own.
  CHECK(copy["N"].FindStateByValue(0.5) == copy.FindState("N=low"));
}

TEST_CASE("A copy takes the case table column by column, and learns the same tables from it") {
  const CRandomSeedOverride seed(1);
  CNetwork source("U D C B A");
  source.Connect(kKnownArcs);
  // No row has this state, so the copy has to get it from the variable and cannot rebuild it from
  // the cases.
  source["A"].AddState("unseen");
  SUBCASE("Counted, with a column for a variable without arcs") {
    source.GetObservationTable() = DrawKnownRows(100);
    // The tiers name U, which has no arcs, and in an order that differs from that of the
    // variables.
    source.ParseTiers(source.GetTiers(), {"B,U,A", "D,C"});
    source.LearnUsingTiers({}, UseTiers::kYes);
  }
  SUBCASE("Completed by EM") {
    source.GetObservationTable() = DrawKnownRows(100, 0.05);
    source.Learn();
    source.RunEMWithRestarts(1);
  }
  CNetwork copy;
  copy.CopyFrom(source);
  // Compares the columns by name and order, because a weight in the case table means something
  // only together with the order of its columns.
  CHECK(copy.GetCaseTable()->GetColumns() ==
        copy.Variables(source.GetCaseTable()->GetColumns().ToString()));
  CheckSameAnswers(source, copy);
}
