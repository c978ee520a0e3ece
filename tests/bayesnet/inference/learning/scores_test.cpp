/*
 * Checks the scores used to compare network structures against values worked out from eight
 * records. CTinyNetwork holds those records and counts its tables on construction, and the
 * constants build the expected scores from logarithms of the same counts. Further cases change a
 * table or a cell to reach zero, missing and unseen probabilities. The last one follows a test set
 * from single predictions to the accuracy, precision and recall that are printed.
 */
#include "bayesnet/inference/learning/scores.h"

#include <cmath>

#include "bayesnet/inference/learning/structure_learner.h"
#include "bayesnet/inference/learning/test_statistics.h"
#include "tests/bayesnet/network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

using doctest::Approx;
using std::log;
using enum ScoreType;

namespace {

// Eight records: under A=0, B is 0 three times and 1 once; under A=1 it is always 1.
class CTinyNetwork : public CNetwork {
 public:
  // U has no arcs and no column in the data. It stands for a variable about which the records say
  // nothing.
  CTinyNetwork() : CNetwork("A>B U") {
    GetObservationTable() = ObservationsOf({"$count,A,B", "3,0,0", "1,0,1", "4,1,1"});
    Learn();
  }

  std::optional<double> Score(ScoreType type, std::string_view name) {
    return GetVariableScoreFunction(type)({*this}, (*this)[name]);
  }
};

// A is 0 in four records and 1 in four. For B, the four records under A=1 are certain and add
// log(1) = 0.
const double kLikelihoodOfA = 8 * log(0.5);
const double kLikelihoodOfB = 3 * log(0.75) + log(0.25);
// What knowing A gains over B's marginal of 3/8 and 5/8, summed over the eight records and turned
// into bits: about 4.39.
const double kBits = (kLikelihoodOfB - 3 * log(3.0 / 8) - 5 * log(5.0 / 8)) / log(2);

// Chances of the records one by one, with prior weights of 2.5 for A and 1.25 for B. The state that
// was not seen under A=1 is left out, so that row is certain.
const double kDirichletOfA =
    2 * log(2.5 * 3.5 * 4.5 * 5.5) - log(5.0 * 6 * 7 * 8 * 9 * 10 * 11 * 12);
// A prior weight of 5 is split over the cells of a table: 5/2 = 2.5 for A and 5/4 = 1.25 for B.
// Under A=0 the three records with B=0 give 1.25, 2.25 and 3.25, the one with B=1 gives 1.25, and
// the row's total grows from 2.5 to 5.5.
const double kDirichletOfB = log(1.25 * 2.25 * 3.25 * 1.25 / (2.5 * 3.5 * 4.5 * 5.5));

// The first term is log(8) / 2 for each free parameter: one for A, and two for B, which has a row
// for each state of A. The other terms do not depend on the number of records.
const double kDescriptionOfA = -(log(8) / 2 + log(2) + log(2));
const double kDescriptionOfB = kBits - (log(8) + 2 * log(2) + log(2));

}  // namespace

TEST_CASE("Each score has the value worked out by hand") {
  // The model's value is not the sum of the two variables for every type. Mutual information
  // belongs to the one arc, so A, B and the model share it, and the description length of A
  // already includes its child B. kNone scores as kDirichlet does.
  const struct {
    ScoreType type;
    double of_a;
    double of_b;
    double of_model;
  } kCases[] = {
      {kDirichlet, kDirichletOfA, kDirichletOfB, kDirichletOfA + kDirichletOfB},
      {kLogLikelihood, kLikelihoodOfA, kLikelihoodOfB, kLikelihoodOfA + kLikelihoodOfB},
      {kConditionalLogLikelihood, kLikelihoodOfA, kLikelihoodOfB, kLikelihoodOfA + kLikelihoodOfB},
      {kBayesianInformation, kLikelihoodOfA - log(8), kLikelihoodOfB - 2 * log(8),
       kLikelihoodOfA + kLikelihoodOfB - 3 * log(8)},
      {kMutualInformation, kBits, kBits, kBits},
      {kDescriptionLength, kDescriptionOfA + kDescriptionOfB, kDescriptionOfB,
       kDescriptionOfA + kDescriptionOfB},
      {kNone, kDirichletOfA, kDirichletOfB, kDirichletOfA + kDirichletOfB},
  };
  CTinyNetwork net;
  for (const auto& row : kCases) {
    CAPTURE(GetScoreName(row.type));
    CHECK(net.Score(row.type, "A") == Approx(row.of_a));
    CHECK(net.Score(row.type, "B") == Approx(row.of_b));
    // The model's score is an average per record, hence the division by 8.
    CHECK(CStructureLearner(net).ScoreModel(row.type) == Approx(row.of_model / 8));
  }
}

TEST_CASE("A variable scores from its marginal as it would as a root") {
  CTinyNetwork net;
  for (const ScoreType type : {kDirichlet, kLogLikelihood, kBayesianInformation}) {
    // Counts of 4 and 4 are those of A, so U given this marginal has to score the same as A does
    // from the data.
    CHECK(ScoreFromMarginal(type, {net}, net["U"], {4, 4}) == Approx(*net.Score(type, "A")));
  }
  CHECK(net.Score(kLogLikelihood, "U") == 0);
}

TEST_CASE("A zero probability is floored, a missing one fails, and an unseen row is left out") {
  CTinyNetwork net;
  net.Set("p(B|A=1)", {1, 0});
  // The four records with A=1 have B=1, whose probability is now 0. Each adds log(1e-9) instead of
  // minus infinity.
  CHECK(net.ConditionalLogLikelihood(net["B"]) == Approx(kLikelihoodOfB + 4 * log(1e-9)));
  net.RemoveProbability(net.Key("p(B=1|A=1)"));
  CHECK(net.ConditionalLogLikelihood(net["B"]) == std::nullopt);
  CHECK(net.JointLogLikelihood() == std::nullopt);

  // Takes A out of the third record, the only one with A=1. What remains is the three and one
  // under A=0, so the score is that of B before the change.
  net.GetObservationTable().SetCell(0, 2, "*");
  net.Learn();
  const CLogCapture captured(1);
  CHECK(net.ConditionalLogLikelihood(net["B"]) == Approx(kLikelihoodOfB));
  CHECK(captured.Lines() == CStringList{"CLL: Cannot get conditional likelihood p(B=0,1|A=1)"});

  CNetwork without_data("A>B");
  CHECK(CStructureLearner(without_data).ScoreModel(kDirichlet) == std::nullopt);
  // With no records the sample size counts as 1, so the tables cost nothing and nothing divides.
  CHECK(CStructureLearner(without_data).ScoreModel(kDescriptionLength) == Approx(-5 * log(2)));
}

TEST_CASE("A variable that combines its parents is scored by the rows its parents' tables give") {
  CNetwork net("A>X B>X");
  net["X"].SetFunctionType(FunctionType::kOr);
  net.Set("p(X|A=0)", {0.9, 0.1});
  net.Set("p(X|A=1)", {0.2, 0.8});
  net.Set("p(X|B=0)", {0.7, 0.3});
  net.Set("p(X|B=1)", {0.4, 0.6});
  net.GetObservationTable() = ObservationsOf({"$count,A,B,X", "2,0,0,0", "1,0,1,1", "3,1,1,1"});
  REQUIRE(net.Learn());
  // X is 0 only when both parents give 0: 0.9 * 0.7 under A=0, B=0, and so on.
  const double expected = 2 * log(0.63) + log(1 - 0.36) + 3 * log(1 - 0.08);
  CHECK(net.ConditionalLogLikelihood(net["X"]) == Approx(expected));
}

TEST_CASE("The joint likelihood sums over missing values, and counts rows that lack only U") {
  CTinyNetwork net;
  CTierList tiers;
  tiers.push_back(net.GetAllVariables());
  net.LoadVariablesFromObservations(LoadColumns::kNo, &tiers,
                                    ObservationsOf({"A,B,U", "*,1,0", "0,0,*"}));
  // The first row sums over A: 0.5 * 0.25 + 0.5 * 1 = 5/8. The second is 0.5 * 0.75 = 3/8. U adds
  // no factor to either, whether its cell is filled or not.
  CHECK(net.JointLogLikelihood() == Approx(log(5.0 / 8) + log(3.0 / 8)));
}

TEST_CASE("Scores are named by their type") {
  CHECK(GetScoreName(kConditionalLogLikelihood) == "Conditional Log Likelihood");
  CHECK(GetScoreName(kTestSet) == "");
  // A value outside the enumeration must give an empty name, not an index before the start of the
  // list.
  CHECK(GetScoreName(static_cast<ScoreType>(-1)) == "");
  CHECK(GetScoreNames().back() == "Dont Keep Score");
  CHECK(GetScoreNames("Test").size() == 8);
}

TEST_CASE("A test set scores the share of right predictions, with a result for each dated row") {
  CTinyNetwork net;
  const CObservationTable tests = ObservationsOf(
      {"$date,A,B", "1/1/04,0,0", "1/2/04,0,1", "1/3/04,0,0", "1/4/04,*,1", "1/5/04,1,*"});
  const CLogCapture captured;
  CTestStatistics results;
  // Three of five are right. A row whose B is missing counts as wrong, since no prediction can
  // match it.
  CHECK(net.TestSetScore(net["B"], tests, &results) == Approx(0.6));
  results.Print(2, net["B"]);
  // Rows with a gap are marked ~ and come last; within each group the right ones come first. B=0
  // is predicted three times and right twice, which is cut to 66%, and both observed zeros are
  // found. B=1 is predicted twice and observed twice, with one match.
  CHECK(captured.Lines() ==
        CStringList{
            "01/01/2004 +  Inferred: p(B=0,1)=(0.75,0.25) 0, Observed: 0, Given: A=0",
            "01/03/2004 +  Inferred: p(B=0,1)=(0.75,0.25) 0, Observed: 0, Given: A=0",
            "01/02/2004 -  Inferred: p(B=0,1)=(0.75,0.25) 0, Observed: 1, Given: A=0",
            "01/04/2004 +~ Inferred: p(B=0,1)=(0.375,0.625) 1, Observed: 1, Given: ",
            "01/05/2004 -~ Inferred: p(B=0,1)=(0,1) 1, Observed: , Given: A=1",
            "TEST OBSERVED: total count: 5, error count: 2",
            "Overall Accuracy: 60%",
            "B=0: Precision=66%, Recall=100%",
            "B=1: Precision=50%, Recall=50%",
        });

  // Without a list of variables, the score averages over those that the test data covers, so U is
  // left out. A is right in the first and third rows only: 2 / 5 = 0.4.
  CHECK(net.TestSetScoreAll(nullptr, tests) == Approx((0.4 + 0.6) / 2));
  CHECK(net.TestSetScore(net["U"], tests) == std::nullopt);
  CHECK(net.TestSetScore(net["B"], ObservationsOf({"A,B"})) == std::nullopt);
  CHECK(net.Score(kTestSet, "B") == std::nullopt);
  CHECK(CTestStatistics().Accuracy() == 0);
  // Accuracy is a percentage by weight, 3 of 4 here, whereas TestSetScore returns a share.
  CHECK(CTestStatistics{{.weight = 1}, {.weight = 3, .is_correct = true}}.Accuracy() == 75);
}
