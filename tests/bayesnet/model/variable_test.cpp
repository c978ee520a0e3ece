#include "bayesnet/model/variable.h"

#include <climits>

#include "bayesnet/model/interval.h"
#include "bayesnet/model/model_extension.h"
#include "bayesnet/model/variable_kinds.h"
#include "tests/bayesnet/network.h"
#include "tests/support/test.h"

namespace {

// A column X that holds 0, 1, 2 and so on, downwards and among cells that are no numbers.
CObservationTable Numbers(int count) {
  CStringList lines{"x", "*", "abc", "low"};
  for (int i = count - 1; i >= 0; --i) lines.push_back(std::to_string(i));
  return ObservationsOf(lines);
}

std::string Intervals(const CVariable& variable) {
  return JoinAsText(variable.GetStates(), " ", [](const CState* state) {
    return state->GetInterval() ? FormatInterval(*state->GetInterval()) : "none";
  });
}

}  // namespace

TEST_CASE("States are numbered as they come, and a known name only takes the new interval") {
  const auto x = CreateVariable("X", 0);
  CHECK_FALSE(x->IsModified());
  const CState& low = x->AddState("low");
  const CState& high = x->AddState("high", CDoublePair(3, kHighestBound));
  CHECK(x->IsModified());
  CHECK(high.GetIndex() == 1);
  CHECK(x->FindStateByValue(3) == &high);
  CHECK(x->FindStateByValue(2) == nullptr);

  CHECK(&x->AddState("low", CDoublePair(kLowestBound, 3)) == &low);
  CHECK(x->GetStatesText() == "X=low,high");
  CHECK(x->FindStateByValue(3) == &low);
  CHECK(x->FindStateByValue(3.5) == &high);
  CHECK(low.GetSiblingStates(Self::kExclude).ToString() == "X=high");
  CHECK(low.HasSameOwner(&high, Self::kExclude));
  CHECK_FALSE(low.HasSameOwner(&low, Self::kExclude));
  CHECK_FALSE(x->AddState("odd", CDoublePair(2, 1)).HasValidInterval());
}

TEST_CASE("A setting counts as a modification only when it changes") {
  const auto x = CreateVariable("X", 0);
  x->SetName("X");
  x->SetFunctionType(FunctionType::kNone);
  CHECK_FALSE(x->IsModified());
  x->SetName("x");
  CHECK(x->IsModified());
}

TEST_CASE("Deleting the states takes along the evidence and the probabilities about them") {
  CNetwork net("A>B");
  net.SetTable("A", {{0.5, 0.5}});
  net.SetTable("B", {{0.1, 0.9}, {0.2, 0.8}});
  net.SetEvidence(net.States("A=1"));
  net["A"].DeleteAllStates();

  CHECK_FALSE(net["A"].HasEvidence());
  CHECK_FALSE(net.HasGivenProbabilityMentioning(&net["A"]));
  CHECK(net["A"].AddState("new").GetIndex() == 0);

  // Bayes' rule stores a parent's probabilities given its child.
  net.SetProbability(0.3, net.Key("p(A=new|B=1)"), kFromCaller);
  net["B"].DeleteAllStates();
  CHECK_FALSE(net.HasGivenProbabilityMentioning(&net["B"]));
}

TEST_CASE("Deleting the states takes along what any variable of the model holds about them") {
  CNetwork net("C>E D>E");
  // As a computed conditional stores it: on C, which is no neighbour of D.
  net.SetProbability(0.4, net.Key("p(C=0|D=1)"), kFromInference);
  net["D"].DeleteAllStates();
  net.RemoveProbabilitiesMentioningVariable(&net["E"], ExplicitEntries::kRemove);
  CHECK(net["C"].GetProbabilityEntries().empty());
}

TEST_CASE("The factory makes a variable of its template's kind, with a copy of the parameters") {
  CHECK(dynamic_cast<CDiscreteVariable*>(CreateVariable("X", 0).get()));
  const CIntegerDistribution dice({1, 2}, {1, 1});
  CHECK(dynamic_cast<CIntegerVariable*>(CreateVariable("X", 0, {}, &dice).get()));

  CNormalDistribution normal(2, 0.5);
  const auto x = CreateVariable("X", 0, {}, &normal);
  normal.SetMean(7);
  const auto copy = CreateVariable("Y", 1, {}, &x->GetDistribution());
  CHECK(dynamic_cast<CNormalVariable*>(copy.get()));
  CHECK(copy->GetDistribution().Mean() == 2);
  CHECK(copy->GetDistribution().StdDev() == 0.5);
  const std::unique_ptr<CDistribution> as_distribution(
      dynamic_cast<CNormalDistribution*>(CreateVariable("Z", 2, {}, &normal).release()));
  CHECK(as_distribution->Mean() == 7);

  struct CForeign : CDistribution {
    DistributionType Type() const override { return DistributionType{8}; }
    double Mean() const override { return 0; }
  } foreign;
  CNetwork net;
  CHECK(net.AddVariable("X", {.distribution = &foreign}) == nullptr);
  CHECK(net.Add("Y").GetIndex() == 0);
}

TEST_CASE("A variable knows the graph around it") {
  CNetwork net("P>X>C>G Q>X S>C P>C L");
  CVariable& x = net["X"];
  CHECK(net.AddUndirectedLink(&net["L"], &x));
  CHECK_FALSE(net.AddUndirectedLink(&x, &net["L"]));

  CHECK(x.GetNeighbours().ToString() == "X,P,Q,C,L");
  CHECK(x.GetMarkovBlanket().ToString() == "P,Q,C,S");
  CHECK(x.IsDescendant(net["G"]));
  CHECK(net["G"].IsAncestor(net["Q"]));
  CHECK_FALSE(x.IsAncestor(net["S"]));
  CHECK_FALSE(x.IsLinked(net["P"]));
  CHECK(x.IsAdjacent(net["P"]));
  CHECK_FALSE(x.IsAdjacent(net["P"], &net));
}

TEST_CASE("Walks through the graph end on a cycle, and on one with countless paths") {
  CNetwork ring("A>B>C D");
  CHECK(ring.AddArc(&ring["C"], &ring["A"], nullptr, ArcCheck::kOff));
  CHECK(ring["A"].IsAncestor(ring["A"]));
  CHECK_FALSE(ring["A"].IsAncestor(ring["D"]));
  CHECK_FALSE(ring["A"].IsDescendant(ring["D"]));

  CNetwork ladder("Z");
  for (int i = 0; i < 100; ++i) ladder.Connect(FormatText("%d>%d>%d", i, i + 2, i + 3));
  CHECK_FALSE(ladder["0"].IsDescendant(ladder["Z"]));
}

TEST_CASE("Hard evidence sets the parents aside, and soft evidence cannot override it") {
  CNetwork net("P>X Q>X");
  CVariable& x = net["X"];
  x.SetObserved(x.FindState("0"));
  x.SetObserved(x.FindState("1"));
  x.SetEvidenceState(nullptr);
  CHECK(x.GetEvidenceText() == "X=1");
  CHECK(x.ParentConfigurationCount() == 1);

  x.SetObserved(nullptr);
  x.SetObserved(nullptr);
  CHECK(x.GetFamily().ToString() == "p(X|P,Q)");
}

TEST_CASE("Parameters are counted by parent configuration, or by parent for a function") {
  CNetwork net;
  net.Add("P", 3);
  net.Add("Q", 0);
  net.Connect("P>X Q>X");
  CHECK(net["X"].ParameterCount() == 6);
  net["X"].SetFunctionType(FunctionType::kMax);
  CHECK(net["X"].ParameterCount() == 8);
  CHECK(net["X"].EnumerateOwnStateCombinations().size() == 4);
  CHECK(net["X"].EnumerateParentConfigurations().empty());
  CHECK(net["P"].EnumerateParentConfigurations().empty());

  for (int i = 0; i < 40; ++i) net.Connect(FormatText("%d>Y", i));
  CHECK(net.ParameterCount() == INT_MAX);
}

TEST_CASE("A function combines state indices") {
  const struct {
    FunctionType function;
    int state_count;
    std::string_view table;  // For each first state, the results over the second.
  } kCases[] = {
      {FunctionType::kMax, 3, "012112222"}, {FunctionType::kMin, 3, "000011012"},
      {FunctionType::kOr, 2, "0111"},       {FunctionType::kXor, 2, "0110"},
      {FunctionType::kAnd, 2, "0001"},      {FunctionType::kCappedSum, 3, "012122222"},
      {FunctionType::kOr, 3, "---------"},  {FunctionType::kNone, 2, "----"},
      {FunctionType::kCustom, 2, "----"},
  };
  for (const auto& test : kCases) {
    CNetwork net;
    CVariable& x = net.Add("X", test.state_count);
    x.SetFunctionType(test.function);
    std::string table;
    for (const CState* a : x.GetStates()) {
      for (const CState* b : x.GetStates()) {
        const CState* value = x.CombineStates(*a, *b);
        table += value ? value->GetName() : "-";
      }
    }
    CHECK(table == test.table);
    CHECK(x.FunctionTable(*x.FindState("0")).has_value() == (table[0] != '-'));
  }
}

TEST_CASE("A function's value is folded over the states, or asked of the extension") {
  CNetwork net("X");
  CVariable& x = net["X"];
  const CState& one = *x.FindState("1");
  x.SetFunctionType(FunctionType::kXor);
  CHECK(x.IsFunctionValue(one, net.States("X=1,X=1,X=1")));
  CHECK_FALSE(x.IsFunctionValue(one, net.States("X=1,X=0,X=1")));
  CHECK_FALSE(x.IsFunctionValue(one, {}));

  x.SetFunctionType(FunctionType::kCustom);
  CHECK_FALSE(x.IsFunctionValue(one, {&one}));
  CModelExtension extension;
  const CModelExtensionScope scope(extension);
  CHECK_FALSE(x.IsFunctionValue(one, {&one}));
  extension.Register(
      "x", [](auto&, auto&, const CStateList& states) { return states.empty(); }, "");
  CHECK(x.IsFunctionValue(one, {}));
}

TEST_CASE("Discretising divides a column's numbers among the states") {
  using Mode = DiscretizationMode;
  const struct {
    Mode mode;
    int state_count;
    int number_count;
    std::string_view intervals;  // Empty when it fails.
  } kCases[] = {
      {Mode::kEqualWidth, 4, 100, "(~,27.25) (27.25,49.5) (49.5,71.75) (71.75,~)"},
      {Mode::kEqualFrequency, 4, 100, "(~,25) (25,51) (51,77) (77,~)"},
      {Mode::kEqualFrequency, 8, 40, "(~,5) (5,11) (11,17) (17,23) (23,29) (29,35) (35,~) none"},
      {Mode::kEqualFrequency, 3, 15, "(~,5) (5,11) (11,~)"},
      {Mode::kEqualFrequency, 3, 14, ""},
      {Mode::kEqualWidth, 2, 19, ""},
      {Mode::kEqualWidth, 1, 100, ""},
      {Mode::kNone, 2, 100, ""},
  };
  for (const auto& test : kCases) {
    const auto x = CreateVariable("X", 0);
    for (int i = 0; i < test.state_count; ++i) x->AddState(FormatText("s%d", i));
    x->SetDiscretizationMode(test.mode);
    CHECK((x->Discretize(Numbers(test.number_count)) ? Intervals(*x) : "") == test.intervals);
  }
}

TEST_CASE("Discretising needs its column, and leaves out cells that name a state") {
  CNetwork net("X Y");
  for (CVariable* variable : net.GetAllVariables()) {
    variable->SetDiscretizationMode(DiscretizationMode::kEqualFrequency);
  }
  CHECK_FALSE(net["Y"].Discretize(Numbers(100)));
  CHECK_FALSE(net["X"].Discretize(Numbers(11)));
  CHECK(net["X"].Discretize(Numbers(12)));
  CHECK(Intervals(net["X"]) == "(~,7) (7,~)");
}

TEST_CASE("An interval is read back from its text") {
  for (const char* text : {"(~,~)", "(~,2.5)", "(-1,7)"}) {
    CHECK(FormatInterval(ParseInterval(text).value()) == text);
  }
  for (const char* text : {"", "1,2", "(1)", "(1,2,3)", "x(1,2)"}) CHECK_FALSE(ParseInterval(text));
}
