/*
 * Holds plain and heterogeneous elimination to exact answers, on random networks summed out by
 * brute force and on small ones worked out by hand. The random test draws the evidence and the
 * query from the network itself and compares a text snapshot of the model on both sides of the
 * call. The other tests pin down the elimination order, the logged steps, the failures, and the
 * deputy, X' for X, that stands in for a functional variable during a query.
 */
#include <algorithm>
#include <set>

#include "bayesnet/inference/engines/hetero_variable_elimination.h"
#include "bayesnet/inference/engines/variable_elimination.h"
#include "tests/bayesnet/inference/engines/random_network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

namespace {

// The result's entries in the order of the query, whose variables it must have.
CDoubleVector InQueryOrder(const CPotential& result, const CVariableList& query) {
  // Multiplying into a table of ones laid out by the query keeps the values but takes on the
  // query's layout, so tables can be compared entry by entry.
  CPotential ones(CTableShape::Of(query));
  for (int i = 0; i < ones.GetEntryCount(); ++i) ones.SetValueAt(i, 1);
  ones.Multiply(result);
  return ones.GetValues();
}

// All that a query could disturb.
CStringList Snapshot(const CBayesNetModel& model) {
  const CLogCapture log(0);
  model.DumpLocalTables(0);
  CStringList lines = log.Lines();
  for (CVariable* variable : model.GetAllVariables()) {
    lines.push_back(variable->GetFamily().ToString());
  }
  lines.push_back(model.GetConnectedVariables().ToString());
  lines.push_back(model.GetUnconnectedVariables().ToString());
  lines.emplace_back(model.IsModified() ? "modified" : "unmodified");
  return lines;
}

// X is a noisy OR of A and B, each of which is on half the time and then works four times in five.
void BuildNoisyOr(CNetwork& net) {
  // With both causes on, X stays 0 only if both fail, 0.2 * 0.2 = 0.04. Over all four cases p(X=0)
  // is (0.5 + 0.5 * 0.2) squared, 0.36.
  net.Connect("A>X B>X");
  net["X"].SetFunctionType(FunctionType::kOr);
  for (const std::string cause : {"A", "B"}) {
    net.SetTable(cause, {{0.5, 0.5}});
    net.Set("p(X|" + cause + "=0)", {1, 0});
    net.Set("p(X|" + cause + "=1)", {0.2, 0.8});
  }
}

}  // namespace

TEST_CASE_TEMPLATE("Elimination equals brute force, and leaves the model as it was", Engine,
                   CVariableElimination, CHeteroVariableElimination) {
  int impossible_queries = 0;
  std::set<FunctionType> combined_functions;  // Of variables with two parents or more.
  for (uint32_t seed = 0; seed < 400; ++seed) {
    CAPTURE(seed);
    CRandomNetwork net(seed, {.with_functions = seed % 4 > 0, .with_zeros = seed % 3 == 0});
    for (const CVariable* variable : net.GetConnectedVariables()) {
      if (!variable->IsFunctional() || variable->GetParents().size() < 2) continue;
      combined_functions.insert(variable->GetFunctionType());
    }
    const CVariableList query = net.DrawEvidenceAndQuery();
    const bool has_evidence = std::ranges::any_of(net.GetAllVariables(), &CVariable::HasEvidence);
    if (query.empty() && !has_evidence) continue;
    if (seed % 2 == 0) net.ClearModified();

    const CStringList before = Snapshot(net);
    const auto result = Engine(net).Infer(query);
    CHECK(Snapshot(net) == before);

    const auto expected = net.Enumerate(query);
    // An empty query asks for the probability of the evidence, which may be 0, so this case comes
    // before the one that expects no answer.
    if (query.empty()) {
      CHECK(IsNear(result.value().GetValues(), {expected.total}));
    } else if (expected.total == 0) {
      CHECK_FALSE(result);
      ++impossible_queries;
    } else {
      // The brute-force table is not normalized, so the result must hold p(query, evidence), not
      // the posterior.
      CHECK(IsNear(InQueryOrder(result.value(), query), expected.table.GetValues()));
    }
  }
  // Without these two counts the loop could pass although no seed reached the impossible case, or
  // some function never had two contributions to combine.
  CHECK(impossible_queries > 0);
  CHECK(combined_functions.size() == 6);
}

TEST_CASE_TEMPLATE("Elimination has no answer for a broken model", Engine, CVariableElimination,
                   CHeteroVariableElimination) {
  CNetwork net("A>B");
  net.SetTable("A", {{0.5, 0.5}});
  net.SetTable("B", {{0.5, 0.5}, {0.5, 0.5}});
  CVariable* b = &net["B"];
  // Shows that the intact model has an answer, so the failure below is due to the subcase. Doctest
  // starts the test case again for each subcase, with a fresh net.
  REQUIRE(Engine(net).GetPosterior(b));

  SUBCASE("an entry is missing") { net.RemoveProbability(net.Key("p(B=1|A=1)")); }
  SUBCASE("two variables have one name") {
    net.Connect("B>C");
    net.SetTable("C", {{0.1, 0.9}, {0.8, 0.2}});
    net["C"].SetName("A");
  }
  SUBCASE("a parent is listed twice") {
    net.AddArc(&net["A"], b, nullptr, ArcCheck::kOff);
    net.SetTable("B", {{1, 0}, {1, 0}, {1, 0}, {1, 0}});
  }
  SUBCASE("a table is too large") {
    // Together with A this gives B 32 parents; at two states each its table would need 2^33
    // entries, more than a 32-bit int can count.
    for (int i = 0; i < 31; ++i) net.Connect(FormatText("P%d>B", i));
  }
  CHECK_FALSE(Engine(net).GetPosterior(b));
}

TEST_CASE("Families are eliminated after those of their children") {
  const auto order = [](CNetwork& net) {
    return JoinAsText(CVariableElimination(net).BuildEliminationOrder(), " ",
                      [](const CVariableFamily& family) { return family.ToString(); });
  };
  CNetwork chain("A>B>C");
  CHECK(order(chain) == "p(C|B) p(B|A) p(A)");
  CNetwork fork("A>C B>C");
  CHECK(order(fork) == "p(C|A,B) p(B) p(A)");
  // C>B closes the cycle B>C>B, in which neither family can wait for its child's to go first.
  chain.AddArc(&chain["C"], &chain["B"], nullptr, ArcCheck::kOff);
  CHECK(order(chain).empty());
}

TEST_CASE("Plain elimination traces its steps") {
  CNetwork net("A>B C>D");
  for (const char* root : {"A", "C"}) net.SetTable(root, {{0.5, 0.5}});
  for (const char* leaf : {"B", "D"}) net.SetTable(leaf, {{0.9, 0.1}, {0.3, 0.7}});
  net.SetEvidence(net.States("D=1"));
  const CLogCapture log(5);
  // p(B=0) is 0.5 * 0.9 + 0.5 * 0.3 = 0.6. The separate part C>D only adds the factor 0.5 * 0.1 +
  // 0.5 * 0.7 = 0.4, which normalizing takes out again.
  CHECK(IsNear(CVariableElimination(net).GetPosterior(&net["B"]), {0.6, 0.4}));

  CStringList steps = log.Lines();
  // Table rows hold tabs; the headings stay, and their totals count entries: p(D=1|C) has 2
  // because D is fixed, p(B|A) has 4.
  std::erase_if(steps, [](const std::string& line) { return Contains(line, '\t'); });
  CHECK(steps == CStringList{"VE ELIM SEQ:", "p(D=1|C)", "p(C)", "p(B|A)", "p(A)",
                             "VE BEFORE PRODUCT p(D=1|C): total 2",
                             "VE BEFORE PRODUCT p(C): total 2", "VE AFTER PRODUCT p(C): total 2",
                             "VE AFTER MARGINALIZE C: total 1", "VE BEFORE PRODUCT p(B|A): total 4",
                             "VE BEFORE PRODUCT p(A): total 2", "VE AFTER PRODUCT p(A): total 4",
                             "VE AFTER MARGINALIZE A: total 2", "VE AFTER PRODUCT: total 2"});
}

TEST_CASE("The deputy of a functional variable carries its query and its evidence") {
  CNetwork net;
  BuildNoisyOr(net);
  CHeteroVariableElimination engine(net);
  CHECK(IsNear(engine.GetPosterior(&net["X"]), {0.36, 0.64}));
  CHECK(engine.BuildFactors(net.Variables("A"))->order.ToString() == "X,X',B");

  net.SetEvidence(net.States("X=1"));
  const auto factors = engine.BuildFactors({}).value();
  // Once X is observed its deputy is fixed and leaves the order, while X itself is still summed
  // out.
  CHECK(factors.order.ToString() == "A,X,B");
  CHECK(factors.heterogeneous.size() == 2);
  CHECK(engine.MakeIdentityFactor(net["X"])->GetCardinalities().Equals({1, 2}));
  CHECK_FALSE(engine.MakeIdentityFactor(net["A"]));

  const CLogCapture log(3);
  // p(A=0, X=1) is 0.5 * (1 - 0.6) = 0.2 and p(A=1, X=1) is 0.5 * (1 - 0.2 * 0.6) = 0.44, so A=0
  // gets 0.2 / 0.64.
  CHECK(IsNear(engine.GetPosterior(&net["A"]), {0.3125, 0.6875}));
  CHECK(log.Lines().front() == "VE1 ELIM SEQ: X,B");
  CHECK(log.HasLineWith("1           \t0           \t0"));  // X' = 1 rules out X = 0.
}

TEST_CASE("A product that is too large fails the query, and the deputies still go") {
  CNetwork net;
  BuildNoisyOr(net);
  const CVariableList query{&net.Add("P", 1300), &net.Add("Q", 1300), &net.Add("R", 1300)};
  for (CVariable* variable : query) {
    net.AddArc(&net["X"], variable);
    net.SetTable(variable->GetName(), {{1}, {1}});
  }
  net.ClearModified();
  // The joint table needs 1300^3 = 2,197,000,000 entries, just above the largest 32-bit int,
  // 2,147,483,647.
  CHECK_FALSE(net.ComputeJointPotential(CStateConfiguration(net.States("X=1")), query));
  // These are A, B, X, P, Q and R; a deputy left behind would be a seventh.
  CHECK(net.GetListedVariableCount() == 6);
  CHECK_FALSE(net.IsModified());
}

TEST_CASE("A caller's variable is never taken for a deputy") {
  CNetwork net("X>X' Lone'");
  BuildNoisyOr(net);
  // The caller's X' negates X, so the 0.36 and 0.64 of X must come out swapped.
  net.SetTable("X'", {{0, 1}, {1, 0}});
  const CStringList before = Snapshot(net);
  CHECK(IsNear(CHeteroVariableElimination(net).GetPosterior(&net["X'"]), {0.64, 0.36}));
  CHECK(Snapshot(net) == before);
}

TEST_CASE("A deputy's name ends in its only apostrophe") {
  for (const char* name : {"X'", "'", ""}) CHECK(IsDeputyName(name));
  for (const char* name : {"X", "X''", "X'Y"}) CHECK_FALSE(IsDeputyName(name));
  CHECK(StripDeputyMark("X'") == "X");
  CHECK(StripDeputyMark("X''") == "X''");
  CHECK(StripDeputyMark("").empty());
}
