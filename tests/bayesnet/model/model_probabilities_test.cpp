#include "bayesnet/model/numeric/distribution.h"
#include "tests/bayesnet/network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

namespace {

CDoubleVector Row(const CNetwork& net, std::string_view query) {
  return net.GetConditionalProbabilities(net.Query(query)).values;
}

}  // namespace

TEST_CASE("Only an explicit probability replaces an explicit one, or counts as a modification") {
  const struct {
    CProbabilitySource first;
    CProbabilitySource second;
    double kept;
    bool is_modified;
  } kCases[] = {
      {kFromUniformStart, kFromCaller, 0.6, true},
      {kFromCaller, kFromCaller, 0.6, true},
      {kFromCaller, kFromInference, 0.3, false},
      {kFromInference, kFromEM, 0.6, false},
  };
  for (const auto& test : kCases) {
    CNetwork net("X");
    const CProbabilityKey key = net.Key("p(X=0)");
    net.SetProbability(0.3, key, test.first);
    net.ClearModified();
    net.SetProbability(0.6, key, test.second);
    CHECK(net.GetProbability(key) == test.kept);
    CHECK(net.IsModified() == test.is_modified);

    const bool is_explicit = net.GetProbabilityEntry(key)->IsExplicit();
    net.ClearModified();
    net.RemoveProbability(key);
    CHECK_FALSE(net.GetProbability(key));
    CHECK(net.IsModified() == is_explicit);
  }
}

TEST_CASE("A row is stored by state, and read back with its gaps marked") {
  CNetwork net("Y Z");
  net.Add("X", 3);
  net.Set("p(X|Y=0,Z=1)", {0.5, 0.5});
  CHECK(IsNear(Row(net, "p(X|Z=1,Y=0)"), {0.5, 0.5, 0}));

  net.RemoveProbability(net.Key("p(X=1|Y=0,Z=1)"));
  const CStoredProbabilities stored = net.GetConditionalProbabilities(net.Query("p(X|Y=0,Z=1)"));
  CHECK_FALSE(stored.is_complete);
  CHECK(IsNear(stored.values, {0.5, -1, 0}));

  net.SetProbability(1, CProbabilityKey(), kFromCaller);
  CHECK_FALSE(net.GetProbability(CProbabilityKey()));
}

TEST_CASE("An unconditional probability that is not stored is the distribution's mean") {
  CNetwork net("Y");
  const CNormalDistribution normal(0.25, 1);
  net.AddVariable("X", {.distribution = &normal})->AddState("a");
  CHECK(net.GetProbability(net.Key("p(X=a)")) == 0.25);
  CHECK_FALSE(net.GetProbability(net.Key("p(X=a|Y=0)")));
  CHECK_FALSE(net.GetProbability(net.Key("p(Y=0)")));
}

TEST_CASE("Probabilities are removed by origin, or by the variables that they mention") {
  CNetwork net("X Y");
  net.Set("p(X|Y=0)", {0.1, 0.9});
  net.Set("p(X|Y=1)", {0.2, 0.8}, kFromInference);
  net.Set("p(X)", {0.3, 0.7}, kFromCounts);

  net.RemoveProbabilitiesMentioningVariable(&net["Y"], ExplicitEntries::kKeep);
  CHECK(IsNear(Row(net, "p(X|Y=1)"), {-1, -1}));
  CHECK(net.HasGivenProbabilityMentioning(&net["Y"]));
  CHECK_FALSE(net.HasGivenProbabilityMentioning(nullptr));

  net.RemoveProbabilitiesMentioningVariable(&net["Y"], ExplicitEntries::kRemove);
  net.RemoveProbabilitiesByOrigin(Origin::kEM);
  CHECK_FALSE(net.HasGivenProbabilityMentioning(&net["Y"]));
  CHECK(IsNear(Row(net, "p(X)"), {0.3, 0.7}));
  net.RemoveProbabilitiesByOrigin(Origin::kCounted);
  CHECK(IsNear(Row(net, "p(X)"), {-1, -1}));
}

TEST_CASE("The sum rule fills a row that lacks one value, even with a negative one") {
  CNetwork net("Y");
  net.Add("X", 3);
  net.SetProbability(0.2, net.Key("p(X=0|Y=0)"), kFromCaller);
  net.SetProbability(0.5, net.Key("p(X=2|Y=0)"), kFromCaller);
  net.SetProbability(0.2, net.Key("p(X=0|Y=1)"), kFromCaller);
  net.SetProbability(1.5, net.Key("p(Y=0)"), kFromCaller);
  net.CompleteBySumRule();

  CHECK(IsNear(Row(net, "p(X|Y=0)"), {0.2, 0.3, 0.5}));
  CHECK(IsNear(Row(net, "p(X|Y=1)"), {0.2, -1, -1}));
  CHECK(IsNear(Row(net, "p(Y)"), {1.5, -0.5}));
  CHECK(net.GetProbabilityEntry(net.Key("p(Y=1)"))->GetOrigin() == Origin::kDerived);
  CHECK_FALSE(net.CompleteBySumRuleOnce());
}

TEST_CASE("Bayes' rule derives the missing direction of an arc, but not from zeros") {
  CNetwork net("X>Y");
  net.Set("p(X)", {0.2, 0.8});
  net.Set("p(Y)", {0.5, 0});
  net.Set("p(Y|X=0)", {0.75, 0.25});
  net.SetProbability(0.7, net.Key("p(X=1|Y=0)"), kFromCaller);

  CHECK(net.CompleteByBayesRule());
  CHECK(IsNear(Row(net, "p(X|Y=0)"), {0.3, 0.7}));
  CHECK(IsNear(Row(net, "p(Y|X=1)"), {0.4375, -1}));
  CHECK(IsNear(Row(net, "p(X|Y=1)"), {-1, -1}));
  CHECK_FALSE(net.CompleteByBayesRule());
}

TEST_CASE("Entries are copied to another model by name, whatever characters the names hold") {
  CNetwork source("X Y Z");
  CNetwork target("Y X");
  source.Set("p(X|Z=0)", {0.5, 0.5});
  const CProbabilityKey key(source.FindState("X=1"), {&source["Y"].AddState("(1,2)")});
  source.SetProbability(0.25, key, kFromCounts);

  const CProbabilityKey twin(target.FindState("X=1"), {&target["Y"].AddState("(1,2)")});
  target["X"].CopyProbabilityEntriesFrom(source["X"], target);
  CHECK(target.GetProbability(twin) == 0.25);
  CHECK(target.GetProbabilityEntry(twin)->GetOrigin() == Origin::kCounted);
  CHECK_FALSE(target.HasGivenProbabilityMentioning(&target["X"]));
}

TEST_CASE("A family's table becomes a potential, cut down to the evidence, and the reverse") {
  CNetwork net("A>X B>X");
  const CVariableFamily family = net["X"].GetFamily();
  net.SetTable("X", {{1, 2}, {3, 4}, {5, 6}});
  CPotential potential;
  CHECK_FALSE(net.FillPotentialFromTables(family, potential));
  CHECK(IsNear(potential.GetValues(), {1, 2, 5, 6, 3, 4, 0, 0}));

  net.SetProbabilitiesFromPotential(potential, net["A"].GetFamily(), kFromCaller);
  CHECK(IsNear(Row(net, "p(A)"), {-1, -1}));
  potential.SumOut("A");
  net.SetProbabilitiesFromPotential(potential, family, kFromCaller);
  CHECK(IsNear(Row(net, "p(X|A=1,B=0)"), {6, 8}));

  net.SetEvidence(net.States("X=1,A=1"));
  CHECK(net.FillPotentialFromTables(family, potential));
  CHECK(IsNear(potential.GetValues(), {8, 4}));
  CHECK(potential.GetStateLabel("X", 0) == "1");
  CHECK(potential.GetStateLabel("B", 0) == "0");
  CHECK(potential.GetStateLabel("B", 2).empty());
}

TEST_CASE("The reports show the tables and what they lack") {
  CNetwork net("A>B");
  net["A"].SetFunctionType(FunctionType::kMax);  // On a root, this changes nothing.
  net.Set("p(A)", {0.25, 0.75});
  net.Set("p(B|A=0)", {0.5, 0.5}, kFromUniformStart);
  net.SetProbability(1, net.Key("p(B=1|A=1)"), kFromCounts);

  const CLogCapture log;
  net.DumpLocalTables(3);
  net.DumpLocalTables(2);
  net.ReportMissingProbabilities(2);
  CHECK(net.ProbabilityCoverage()->stored_percent == 83);
  CHECK(net.ProbabilityCoverage()->non_uniform_percent == 50);
  net.CompleteBySumRule();
  net.ReportMissingProbabilities(2);
  CHECK(log.Lines() == CStringList{"LOCAL: p(A=0,1)=(0.250000,0.750000)",
                                   "LOCAL: p(B=0,1|A=0)=(0.500000,0.500000)",
                                   "LOCAL: p(B=0,1|A=1)=(*,1.000000)",
                                   "MISSING: The following conditional probabilities are missing",
                                   "MISSING: p(B=0,1|A=1)"});
  CHECK_FALSE(CNetwork("A").ProbabilityCoverage());
}

TEST_CASE("The reports read a noisy OR by its table for each parent, as the coverage does") {
  CNetwork net("A>X B>X");
  net["X"].SetFunctionType(FunctionType::kOr);
  net.SetTable("A", {{0.5, 0.5}});
  net.SetTable("B", {{0.5, 0.5}});
  for (const std::string cause : {"A", "B"}) {
    net.Set("p(X|" + cause + "=0)", {1, 0});
    net.Set("p(X|" + cause + "=1)", {0.2, 0.8});
  }
  REQUIRE(net.ProbabilityCoverage()->stored_percent == 100);

  const CLogCapture log;
  net.DumpLocalTables(2);
  net.ReportMissingProbabilities(2);
  CHECK(log.Lines() ==
        CStringList{
            "LOCAL: p(A=0,1)=(0.500000,0.500000)", "LOCAL: p(X=0,1|A=0)=(1.000000,0.000000)",
            "LOCAL: p(X=0,1|A=1)=(0.200000,0.800000)", "LOCAL: p(X=0,1|B=0)=(1.000000,0.000000)",
            "LOCAL: p(X=0,1|B=1)=(0.200000,0.800000)", "LOCAL: p(B=0,1)=(0.500000,0.500000)"});
}
