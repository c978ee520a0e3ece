#include "bayesnet/model/probability_key.h"

#include "tests/bayesnet/network.h"
#include "tests/support/test.h"

namespace {

template <typename Records>
std::string Texts(const Records& records) {
  return JoinAsText(records, " ", [](const auto& record) { return record.ToString(); });
}

}  // namespace

TEST_CASE("Variable lists are compared as sets, but by length too") {
  const CNetwork net("A B");
  const auto list = [&](std::string_view names) { return net.Variables(names); };
  CHECK(list("").IsSubsetOf(list("")));
  CHECK_FALSE(list("A,A").IsSubsetOf(list("A")));
  CHECK(list("A,B").HasSameMembers(list("B,A")));
  CHECK(list("A,A").Differs(list("A,B")));

  CVariableList variables = list("A,B,A");
  variables.RemoveAllOf(list("A"));
  variables.AppendUnique(list("A,B"));
  CHECK(variables.ToString() == "B,A");
  variables.RemoveAllOf(variables);
  CHECK(variables.empty());
}

TEST_CASE("Configurations come with the first variable varying slowest") {
  CNetwork net("X");
  net.Add("Y", 3);
  net.Add("Z", 0);
  CHECK(Texts(net.Variables("X,Y").EnumerateConfigurations()) ==
        "X=0,Y=0 X=0,Y=1 X=0,Y=2 X=1,Y=0 X=1,Y=1 X=1,Y=2");
  CHECK(CVariableList().EnumerateConfigurations().size() == 1);
  CHECK(net.Variables("X,Z").EnumerateConfigurations().empty());
}

TEST_CASE("A key's bytes hold the target, then the givens by variable index") {
  CNetwork net("A B");
  for (int i = 2; i < 255; ++i) net.Add(std::to_string(i));
  net.Add("Z");
  const std::string a0 = "\1\1\1\1\1\1\1\1";
  const std::string b1 = "\2\1\1\1\2\1\1\1";
  const std::string z0 = "\1\2\1\1\1\1\1\1";

  CHECK(net.Key("p(B=1|Z=0,A=0)").GetKeyText() == b1 + a0 + z0);
  CStateConfiguration configuration;
  configuration.AssignFromKey(net.Key("p(B=1|Z=0,A=0)"));
  CHECK(configuration.GetKeyText() == a0 + b1 + z0);
  CHECK(configuration.ToString() == "p(B=1,Z=0,A=0)");

  const CState* state = net.FindState("B=1");
  CHECK(CProbabilityKey(net.FindState("A=0"), {state, nullptr, state}).GetKeyText() == a0 + b1);
}

TEST_CASE("A query stands for one key for each state of its target") {
  CNetwork net("X Y Z");
  const CProbabilityQuery query = net.Query("p(X|Y=1,Z=0)");
  CHECK(query.ToString() == "p(X=0,1|Y=1,Z=0)");
  CHECK(query.GetVariables().ToString() == "X,Y,Z");
  CHECK(Texts(query.ExpandTargetStates()) == "p(X=0|Y=1,Z=0) p(X=1|Y=1,Z=0)");
  CHECK(query.IsSameQuery(CProbabilityQuery(net.Key("p(X=1|Z=0,Y=1)"))));
  CHECK_FALSE(query.IsSameQuery(net.Query("p(X|Y=1,Z=1)")));
  CHECK(CProbabilityQuery().ExpandTargetStates().empty());
  CHECK(CProbabilityQuery().ToString() == "p()");
}

TEST_CASE("A family lists the keys of its tables, for all states or for the evidence") {
  CNetwork net("Y>X Z>X");
  const CVariableFamily family = net["X"].GetFamily();
  net.SetEvidence(net.States("Y=1"));

  CHECK(family.ToString() == "p(X|Y=1,Z)");
  CHECK(family.EnumerateKeys().size() == 8);
  CHECK(Texts(family.EnumerateKeys(StateScope::kEvidenceOnly)) ==
        "p(X=0|Y=1,Z=0) p(X=1|Y=1,Z=0) p(X=0|Y=1,Z=1) p(X=1|Y=1,Z=1)");
  CHECK(Texts(family.EnumerateSingleParentStates(StateScope::kEvidenceOnly)) ==
        "p(X=0,1|Y=1) p(X=0,1|Z=0) p(X=0,1|Z=1)");
  CHECK(Texts(net["Z"].GetFamily().EnumerateKeys()) == "p(Z=0) p(Z=1)");
  CHECK(family.GetNamesAndCardinalities().cardinalities.Equals({2, 1, 2}));
  CHECK(net.Key("p(X=1|Y=1,Z=1)").GetPotentialIndex().Equals({1, 0, 1}));
  CHECK_FALSE(family.AreParentsObserved());
}

TEST_CASE("States are sorted by the graph in either direction") {
  const CNetwork net("A>B>C D");
  CStateList states = net.States("C=0,D=0,A=0,B=0");
  SortStatesByGraphOrder(states, GraphOrder::kAncestorsFirst);
  CHECK(states.ToString() == "A=0,B=0,C=0,D=0");
  SortStatesByGraphOrder(states, GraphOrder::kDescendantsFirst);
  CHECK(states.ToString() == "C=0,B=0,A=0,D=0");
}
