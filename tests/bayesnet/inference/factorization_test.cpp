/*
 * Checks inference for functional variables, whose distribution is combined from one table per
 * parent instead of being stored whole. The combined results are compared with the deputy engine
 * and with a value worked out by hand. Other cases cover what makes the computation give nothing,
 * how far a copy gets before it stops, and a custom function set against the built-in one of the
 * same meaning.
 */
#include "bayesnet/inference/factorization.h"

#include "bayesnet/model/model_extension.h"
#include "tests/bayesnet/network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

TEST_CASE("Factorisation agrees with the deputy engine for every function") {
  using enum FunctionType;
  const CRandomSeedOverride seed(1);
  for (const FunctionType function : {kMax, kMin, kOr, kXor, kAnd, kCappedSum}) {
    CAPTURE(function);
    CNetwork net;
    net.Add("B", 3);
    // The logical functions get a target of two states, the others one of three. B and X are added
    // before the arcs so that they keep these counts.
    net.Add("X", function == kOr || function == kXor || function == kAnd ? 2 : 3)
        .SetFunctionType(function);
    net.Connect("A>X B>X C>X");
    net.SetRandomParameters();
    for (const CProbabilityQuery& row : net["X"].GetFamily().EnumerateParentConfigurations()) {
      CHECK(IsNear(net.ComputeFactorizationDistribution(row), net.ComputeConditional(row).value()));
    }
  }
}

TEST_CASE("Factorisation needs a functional variable, a state of each parent and their tables") {
  CNetwork net("A>X B>X U");
  net.Set("p(X|A=1)", {0.2, 0.8});
  net.Set("p(X|B=1)", {0.5, 0.5});
  const CProbabilityKey key = net.Key("p(X=1|B=1,A=1)");
  // The capture also spans the refused calls below, so the two expected lines show that a refusal
  // logs nothing at this level.
  const CLogCapture log(3);
  CHECK(net.ComputeFactorization(key) == std::nullopt);

  net["X"].SetFunctionType(FunctionType::kMax);
  CHECK(net.ComputeFactorization(net.Key("p(X=1|A=1)")) == std::nullopt);
  // The maximum is 0 only if both parents' contributions are: 0.2 * 0.5 = 0.1, which leaves 0.9
  // for state 1.
  CHECK(net.ComputeFactorization(key) == doctest::Approx(0.9));
  CHECK(log.Lines() == CStringList{"COMPUTE FACTORIZATION: p(X=1|B=1,A=1)",
                                   "COMPUTE FACTORIZATION RESULT: 0.900000"});
  CHECK(net.ComputeFactorization(net.Key("p(X=1|A=1,U=1)")) == std::nullopt);
  // The tables were set for state 1 of each parent, so B=0 has nothing to combine.
  CHECK(net.ComputeFactorization(net.Key("p(X=1|A=1,B=0)")) == std::nullopt);
}

TEST_CASE("A functional variable's tables are copied parent by parent, until one is lacking") {
  CNetwork source("A>X B>X");
  source["X"].SetFunctionType(FunctionType::kOr);
  source.SetRandomParameters();

  CNetwork copy("B A>X");
  CHECK_FALSE(source.CopyFunctionalTables(source["A"], copy));
  CHECK_FALSE(source.CopyFunctionalTables(source["X"], copy));
  // A's table got across before the missing arc from B stopped the copy: two rows of two entries.
  // A failed copy keeps what it has already written.
  CHECK(copy.GetProbabilitiesByOrigin(Origin::kExplicit).size() == 4);

  copy.Connect("B>X");
  CHECK(source.CopyFunctionalTables(source["X"], copy));
  constexpr std::string_view kKey = "p(X=1|A=0,B=1)";
  CHECK(copy.ComputeFactorization(copy.Key(kKey)) ==
        source.ComputeFactorization(source.Key(kKey)).value());
}

TEST_CASE("A parent's state is found in a configuration by the parent's name") {
  const CNetwork net("A>X B>X");
  CHECK(GetParentStateIndex("b", net["X"], net.States("A=0,B=1")) == 1);
  // 0 is also the answer for a parent without a state in the configuration and for a name that is
  // no parent, so it does not by itself mean that state 0 was found.
  CHECK(GetParentStateIndex("b", net["X"], net.States("A=1")) == 0);
  CHECK(GetParentStateIndex("x", net["X"], net.States("A=1,B=1")) == 0);
}

TEST_CASE("A custom function's whole table follows from its tables for single parents") {
  CModelExtension extension;
  extension.Register(
      "F",
      [](const CVariable& /*variable*/, const CState& target, const CStateList& states) {
        // The target has to have the index that the parents' indices give by exclusive or: 1 and 1
        // give 0, 1 and 0 give 1.
        int parity = 0;
        for (const CState* state : states) parity ^= state->GetIndex();
        return target.HasIndex(parity);
      },
      "parity");
  const CModelExtensionScope scope(extension);
  CNetwork net("A>F B>F");
  net["F"].SetFunctionType(FunctionType::kCustom);
  net.GetObservationTable() =
      ObservationsOf({"A,B,F", "0,0,0", "0,1,1", "1,1,0", "1,0,1", "1,1,1"});
  REQUIRE(net.Learn());
  // Learning stores no entry for both parents together, although such a record was observed, so
  // the query below has to derive the whole table through the function.
  CHECK_FALSE(net.GetProbability(net.Key("p(F=1|A=1,B=1)")));

  const auto custom = net.ComputeConditional(net.Query("p(A|F=1)"));
  REQUIRE(custom);
  // The same parity, built in, goes to the engine that combines the tables for single parents.
  net["F"].SetFunctionType(FunctionType::kXor);
  CHECK(IsNear(custom, net.ComputeConditional(net.Query("p(A|F=1)")).value()));
}
