/*
 * Checks that structure learning finds the arcs behind sampled data and respects the limits it is
 * given. CPupil brings together the variables, starting arcs, 2000 rows and tiers; its learner
 * then changes the arcs of that same network, and ArcsOf reads them back. Tiers decide which
 * variables may be parents of which, and a ! marks a variable as fixed, which makes it a parent
 * regardless of its score. Other cases cover the order of candidates, targets, test data and the
 * conditions under which a search refuses to start.
 */
#include "bayesnet/inference/learning/structure_learner.h"

#include "tests/bayesnet/inference/learning/known_network.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

using enum ScoreType;

namespace {

// The known network's variables and data, with these arcs and tiers.
class CPupil : public CNetwork {
 public:
  // Tiers that do not parse end the test at once, because a search over wrong tiers could still
  // give plausible arcs.
  CPupil(std::string_view arcs, const CStringList& tiers, double missing_share = 0)
      : CNetwork("A B C D") {
    Connect(arcs);
    GetObservationTable() = DrawKnownRows(2000, missing_share);
    REQUIRE(ParseTiers(GetTiers(), tiers));
  }

  // Members are initialised before the constructor's body runs, so the learner is made while the
  // network has no arcs, rows or tiers. It has to look at them when a search starts.
  CStructureLearner learner{*this};
};

}  // namespace

TEST_CASE("Both searches find the arcs that the data was drawn from") {
  for (const auto search : {StructureSearch::kGreedy, StructureSearch::kHillClimbing}) {
    for (const ScoreType score : {kDirichlet, kBayesianInformation, kDescriptionLength}) {
      CAPTURE(search);
      CAPTURE(score);
      // No arcs to begin with. The tiers offer A and B as parents of C and D, so a search has to
      // accept three of the four possible arcs and reject B>D.
      CPupil net("", {"A,B", "C,D"});
      CHECK((net.learner.*CStructureLearner::GetSearchFunction(search))(score, UseEM::kNo));
      CHECK(ArcsOf(net) == kKnownArcs);
      // Looser than for plain counting, as there are fewer rows: about 0.12 * 2000 = 240 have A=0
      // with B=1.
      CHECK(HasKnownTables(net, 0.06));
    }
  }
}

TEST_CASE("Both searches find the arcs with EM when values are missing") {
  const CRandomSeedOverride seed(1);
  for (const auto search : {StructureSearch::kGreedy, StructureSearch::kHillClimbing}) {
    CAPTURE(search);
    CPupil net("", {"A,B", "C,D"}, 0.05);
    CHECK((net.learner.*CStructureLearner::GetSearchFunction(search))(kBayesianInformation,
                                                                      UseEM::kYes));
    CHECK(ArcsOf(net) == kKnownArcs);
  }
}

TEST_CASE("The greedy search always takes a first parent, keeps to the limit, and needs one") {
  // D has a parent but is in no tier, and the search takes that arc away.
  CPupil net("C>D", {"A", "B", "C"});
  net.GetTiers().SetParentLimits({.ordinary = 1});
  CHECK(net.learner.Learn(kBayesianInformation, UseEM::kNo));
  // B gets A although the two are independent, because a first parent is taken whatever it scores.
  // C depends on both A and B, but the limit of one stops it after A.
  CHECK(ArcsOf(net) == "A>B A>C");

  net.GetTiers().SetParentLimits({.ordinary = 0});
  CHECK_FALSE(net.learner.Learn(kBayesianInformation, UseEM::kNo));

  // B's fixed candidate A would close a cycle, so B has no score yet when D, worth nothing to it,
  // is tried.
  CPupil refused("", {"!A,!B,D", "A,B"});
  CHECK(refused.learner.GreedyParentSearch(kBayesianInformation, UseEM::kNo));
  // A goes first and takes the fixed B, which is why B cannot take A in turn. D then becomes the
  // first ordinary parent of both.
  CHECK(ArcsOf(refused) == "B>A D>A D>B");
}

TEST_CASE("Hill climbing keeps a good lone arc under every likelihood, and drops a useless one") {
  for (const ScoreType score : {kLogLikelihood, kConditionalLogLikelihood, kBayesianInformation}) {
    CPupil net("A>D", {"A", "D"});
    CHECK(net.learner.HillClimbing(score, UseEM::kNo));
    CHECK(ArcsOf(net) == "A>D");
  }
  // D does not depend on B, so the climb has to remove the starting arc as well as add the right
  // one.
  CPupil net("B>D", {"A,B", "D"});
  const CLogCapture log;
  CHECK(net.learner.HillClimbing(kBayesianInformation, UseEM::kNo));
  CHECK(ArcsOf(net) == "A>D");
  // These scores are logarithms of probabilities less a penalty, so the minus sign is part of the
  // expected text.
  CHECK(log.HasLineWith("HILL CLIMBING: Removed relation from B, New score for D=-"));
  CHECK(log.HasLineWith("HILL CLIMBING: Added relation from A to D with score: -"));
}

TEST_CASE("A fixed parent stays whatever it is worth, and lends no merit to the next candidate") {
  for (const auto search : {StructureSearch::kGreedy, StructureSearch::kHillClimbing}) {
    const auto run = CStructureLearner::GetSearchFunction(search);
    // B tells nothing about D but is fixed, so it stays, and A must still be found beside it.
    CPupil useless("", {"A,!B", "D"});
    CHECK((useless.learner.*run)(kBayesianInformation, UseEM::kNo));
    CHECK(ArcsOf(useless) == "A>D B>D");

    // The fixed A raises D's score by a lot. B has to be measured against the score with A already
    // in place, or it would be accepted on A's gain.
    CPupil useful("", {"!A,B", "D"});
    CHECK((useful.learner.*run)(kBayesianInformation, UseEM::kNo));
    CHECK(ArcsOf(useful) == "A>D");
  }
}

TEST_CASE("No search runs while a variable is observed, since it could not take back an arc") {
  CPupil net("A>D", {"A,B", "D"});
  net.SetTable("A", {{0.3, 0.7}});
  net.SetTable("D", {{0.2, 0.8}, {0.85, 0.15}});
  net.ObserveStates(net.States("D=0"));
  for (const auto search : {StructureSearch::kGreedy, StructureSearch::kHillClimbing}) {
    CAPTURE(search);
    const CLogCapture log;
    CHECK_FALSE((net.learner.*CStructureLearner::GetSearchFunction(search))(kBayesianInformation,
                                                                            UseEM::kNo));
    CHECK(log.Lines() ==
          CStringList{"Cannot learn the structure while variables are observed: D=0"});
  }
  // Both functions below need exactly one fixed target. With A as that target, the observation is
  // the one thing left that can make them refuse.
  net.ParseTiers(net.GetTiers(), {"!A", "B,D"});
  CHECK_FALSE(net.learner.BuildNaiveBayes());
  CHECK_FALSE(net.learner.LearnWithTarget());
  CHECK(ArcsOf(net) == "A>D");
  CHECK(net.GetProbability(net.Key("p(D=0|A=0)")) == 0.2);

  // Once the observation is gone, the same search on the same data succeeds, so the refusals left
  // nothing behind.
  net.RestoreObservedVariables();
  net.ParseTiers(net.GetTiers(), {"A,B", "D"});
  CHECK(net.learner.HillClimbing(kBayesianInformation, UseEM::kNo));
  CHECK(ArcsOf(net) == "A>D");
}

TEST_CASE("A search fails when there is nothing to learn from") {
  CPupil net("", {"A", "D"});
  net.GetObservationTable().ClearRows();
  CHECK_FALSE(net.learner.GreedyParentSearch(kDirichlet, UseEM::kNo));
  CHECK_FALSE(net.learner.HillClimbing(kDirichlet, UseEM::kNo));
}

TEST_CASE("The test-set score guides a search only while the test data has loaded") {
  const CTempFolder folder;
  // The generator's seed is fixed, so these are the first 200 of the rows that the pupil learns
  // from.
  DrawKnownRows(200).Save(folder.PathOf("test.txt"), ',');
  CPupil net("", {"A,B", "D"});
  net.SetInfo({.data_folder = folder.Path()});
  CHECK(net.learner.LoadTestData("test.txt"));
  CHECK(net.learner.HillClimbing(kTestSet, UseEM::kNo));
  CHECK(ArcsOf(net) == "A>D");

  // A failed load also gives up the test data loaded before it, so the next search has nothing to
  // score with and fails.
  CHECK_FALSE(net.learner.LoadTestData("none.txt"));
  CHECK_FALSE(net.learner.HillClimbing(kTestSet, UseEM::kNo));
}

TEST_CASE("A single fixed target becomes a parent of all, alone or beside one other") {
  CPupil net("D>B", {"B,!A", "C,D"});
  CHECK(net.learner.BuildNaiveBayes());
  // The starting arc D>B goes, although the tiers do not put D before B.
  CHECK(ArcsOf(net) == "A>B A>C A>D");

  // The variables are now taken in the order D, C, B, by what they tell about A. Each one gets A
  // and at most one of those before it, so B can have C as a parent against the given tiers.
  CHECK(net.learner.LearnWithTarget());
  CHECK(net["B"].GetParents().ToString() == "A,C");
  CHECK(net["C"].GetParents().ToString() == "A,D");
  CHECK(net["D"].GetParents().ToString() == "A");
  // The tiers and the parent limit used on the way are temporary and must be put back.
  CHECK(CNetwork::TiersToText(net.GetTiers()) == CStringList{"B,!A", "C,D"});
  CHECK(net.GetTiers().GetParentLimits().ordinary == 5);

  // With two fixed variables there is no single target, and the refusal must come before any arc
  // is touched.
  CPupil two_targets("D>B", {"!A,!B", "C,D"});
  CHECK_FALSE(two_targets.learner.BuildNaiveBayes());
  CHECK_FALSE(two_targets.learner.LearnWithTarget());
  CHECK(ArcsOf(two_targets) == "D>B");
}

TEST_CASE("Candidate parents come from the earlier tiers, the fixed ones first") {
  // Unscored candidates run from the nearest earlier tier back to the first, and backwards within
  // a tier. Scored ones here run B, C, A: B is independent of D, C is tied to it through A, and A
  // is its parent. A variable is listed once even if several tiers name it, never as its own
  // candidate, and a D outside the tiers has none.
  const struct {
    CStringList tiers;
    CandidateOrder order;
    std::string_view candidates_of_d;
  } kCases[] = {
      {{"A", "B,D,C"}, CandidateOrder::kUnscored, "A"},
      {{"A,B", "C", "D"}, CandidateOrder::kUnscored, "C,B,A"},
      {{"A,B", "C", "D"}, CandidateOrder::kScored, "B,C,A"},
      {{"!A,B", "!C", "D"}, CandidateOrder::kScored, "A,C,B"},
      {{"A", "B,D,A", "B,D"}, CandidateOrder::kUnscored, "A,B"},
      {{"A", "B"}, CandidateOrder::kUnscored, ""},
  };
  for (const auto& row : kCases) {
    CPupil net("", row.tiers);
    net.LearnUsingTiers({}, UseTiers::kYes);
    CHECK(net.GetTiers().GetCandidateParents(net, net["D"], row.order).ToString() ==
          row.candidates_of_d);
  }
}

TEST_CASE("Tiers are ordered by what each variable tells about the targets") {
  CPupil net(kKnownArcs, {"B"});
  net.Learn();
  net.OrderTiersByMutualInformation(net.GetAllVariables(), net.Variables("A"), net.GetTiers());
  // The target is fixed in a tier of its own, and the old tiers are replaced. D and C both depend
  // on A, D more strongly, while B is independent of it and comes last.
  CHECK(CNetwork::TiersToText(net.GetTiers()) == CStringList{"!A", "D", "C", "B"});
}
