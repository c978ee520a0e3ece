/*
 * Compares Gibbs sampling with exact answers and checks the state in which it leaves the model.
 * Because the results are random, the tests that compare them put a seed override in place before
 * the sampler runs, then either allow a wide tolerance or replay the same draws. The distribution
 * behind a single draw is checked separately, against values worked out by hand.
 */
#include "bayesnet/inference/engines/gibbs_sampler.h"

#include "bayesnet/inference/engines/variable_elimination.h"
#include "tests/bayesnet/inference/engines/random_network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

TEST_CASE("The sampler comes close to brute force on positive tables") {
  for (uint32_t seed = 0; seed < 15; ++seed) {
    CAPTURE(seed);
    const CRandomSeedOverride draws(seed);
    CRandomNetwork net(seed, {.max_variables = 5});
    const CVariableList query = net.DrawEvidenceAndQuery();
    const auto result = CGibbsSampler(net).Infer(query);

    CPotential expected = net.Enumerate(query).table;
    // The sampler returns a distribution, while Enumerate adds up p(query, evidence), so the sums
    // have to be scaled to 1 first.
    expected.Normalize(1);
    CHECK(result.value().VariablesText() == expected.VariablesText());
    CHECK(IsNear(result->GetValues(), expected.GetValues(), 0.06));
  }
}

TEST_CASE("The sampler makes one draw a sweep, and counts the last 900 of 1000") {
  CNetwork net("A>B");
  net.SetTable("A", {{0.2, 0.8}});
  net.SetTable("B", {{0.25, 0.75}, {0.75, 0.25}});
  net.SetEvidence(net.States("B=1"));
  // p(A=0, B=1) is 0.2 * 0.75 = 0.15 and p(A=1, B=1) is 0.8 * 0.25 = 0.2, which gives 0.15 / 0.35.
  const double kFirstState = 3.0 / 7;
  CHECK(IsNear(CGibbsSampler(net).BlanketConditional(&net["A"]), {kFirstState, 1 - kFirstState}));

  const CRandomSeedOverride seed(7);
  CRandomGenerator random;
  CDoubleVector expected(2);
  for (int sweep = 0; sweep < 1000; ++sweep) {
    // Replays the sampler from the same seed. A is the one free variable, so a sweep takes one
    // number; the first 100 are drawn too, with weight 0, to keep both streams in step.
    expected.AddAt(random.UniformInRange() <= kFirstState ? 0 : 1, sweep < 100 ? 0 : 1.0 / 900);
  }
  const CLogCapture log(5);
  CHECK(IsNear(CGibbsSampler(net).GetPosterior(&net["A"]), expected));
  CHECK(log.HasLineWith(", P(A=0,1)=(0.428571,0.571429), simulated=1"));
}

TEST_CASE("The sampler leaves the caller's evidence, and only that, however it ends") {
  CNetwork net("A>B>C");
  net.SetTable("A", {{0.5, 0.5}});
  net.SetTable("B", {{0.5, 0.5}, {0.5, 0.5}});
  net.SetTable("C", {{0.5, 0.5}, {0.5, 0.5}});
  net.SetEvidence(net.States("C=1"));
  // One subcase runs at a time, and the checks on B and C hold for all of them, whether or not
  // sampling gives an answer.
  bool has_answer = false;
  SUBCASE("with an answer") { has_answer = true; }
  SUBCASE("at a missing entry") { net.RemoveProbability(net.Key("p(C=1|B=1)")); }
  SUBCASE("under impossible evidence") { net.SetTable("C", {{1, 0}, {1, 0}}); }
  SUBCASE("at a variable without states") { net.AddArc(&net["C"], &net.Add("D", 0)); }

  CHECK(CGibbsSampler(net).GetPosterior(&net["A"]).has_value() == has_answer);
  CHECK(net["B"].GetFamily().ToString() == "p(B|A)");
  CHECK(net["C"].GetEvidenceText() == "C=1");
}

TEST_CASE("The sampler passes over an observed child that has set its parent aside") {
  CNetwork net("A>B>C A>D");
  net.SetTable("A", {{0.4, 0.6}});
  net.SetTable("C", {{0.5, 0.5}, {0.5, 0.5}});
  net.SetTable("D", {{0.7, 0.3}, {0.1, 0.9}});
  // B has no table for its observation, and once its child goes it is not even connected.
  net["B"].SetObserved(net.FindState("B=0"));
  REQUIRE(net.RemoveArc(&net["B"], &net["C"]));
  REQUIRE(net["A"].IsChild(net["B"]));
  CHECK(IsNear(CVariableElimination(net).GetPosterior(&net["D"]), {0.34, 0.66}));

  const CRandomSeedOverride seed(3);
  CHECK(IsNear(CGibbsSampler(net).GetPosterior(&net["D"]), {0.34, 0.66}, 0.05));
  net.SetEvidence(net.States("D=1"));
  // B adds no factor: A=0 has 0.4 * 0.3 = 0.12 and A=1 has 0.6 * 0.9 = 0.54.
  CHECK(IsNear(CGibbsSampler(net).BlanketConditional(&net["A"]), {0.12 / 0.66, 0.54 / 0.66}));
}
