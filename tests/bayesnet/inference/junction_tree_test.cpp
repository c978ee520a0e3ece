/*
 * Checks the compiling of a network's graph into a junction tree. Random networks, with and
 * without hard evidence, are tested for the properties that a tree needs: a chordal graph, maximal
 * cliques and a clique for each family. Small graphs are compared line by line with the log of the
 * links added, the elimination order, the cliques and the separators. The last cases edit the
 * network after compiling and look at what the tree still holds.
 */
#include "bayesnet/inference/junction_tree.h"

#include <algorithm>
#include <functional>

#include "tests/bayesnet/inference/engines/random_network.h"
#include "tests/support/log_capture.h"
#include "tests/support/test.h"

namespace {

// Asked of both ends: a hard-observed child does not know its parents, which still know it.
CVariableList NeighboursOf(CVariable* variable, const CVariableList& variables) {
  CVariableList neighbours = variable->GetNeighbours();
  for (CVariable* other : variables) {
    if (other->IsAdjacent(*variable)) neighbours.AddUnique(other);
  }
  return neighbours;
}

// A list of one variable or none passes, which lets IsChordal remove isolated vertices and the
// last one.
bool AreAllAdjacent(const CVariableList& variables) {
  for (const CVariable* a : variables) {
    for (const CVariable* b : variables) {
      if (a != b && !a->IsAdjacent(*b) && !b->IsAdjacent(*a)) return false;
    }
  }
  return true;
}

// A graph is chordal exactly when it can be taken apart by removing simplicial vertices.
bool IsChordal(CVariableList remaining) {
  // Neighbours are looked up in the full list, and those already removed are dropped afterwards,
  // so the net itself is left unchanged.
  const CVariableList all = remaining;
  const auto is_simplicial = [&](CVariable* variable) {
    CVariableList neighbours = NeighboursOf(variable, all);
    std::erase_if(neighbours, [&](CVariable* other) { return !Contains(remaining, other); });
    return AreAllAdjacent(neighbours);
  };
  while (!remaining.empty()) {
    // Whichever simplicial vertex comes first will do, because taking one out of a chordal graph
    // leaves it chordal. In a bare ring of four, each vertex has two neighbours that are not
    // adjacent, so none is found and the answer is false.
    const auto next = std::ranges::find_if(remaining, is_simplicial);
    if (next == remaining.end()) return false;
    remaining.erase(next);
  }
  return true;
}

int CliquesHolding(const CJunctionTree& tree, const CVariableList& variables) {
  return static_cast<int>(std::ranges::count_if(tree.GetCliques(), [&](const CClique& clique) {
    return variables.IsSubsetOf(clique.variables);
  }));
}

CStringList LogOfCompiling(std::string_view graph) {
  CNetwork net(graph);
  CJunctionTree tree(net);
  // The capture starts before Compile, so the lines about added links come ahead of those from
  // Dump.
  const CLogCapture log(1);
  CHECK(tree.Compile());
  tree.Dump(1);
  return log.Lines();
}

// Some of the connected variables, each in one of its states.
void ObserveSome(CBayesNetModel& net, CMersenneTwister& random) {
  // Runs over a copy, so that a change to the model's own list through SetObserved cannot disturb
  // the loop.
  for (CVariable* variable : CVariableList(net.GetConnectedVariables())) {
    if (random.RandomInt(0, 3) > 0) continue;
    variable->SetObserved(variable->FindStateByIndex(random.RandomInt(0, 1)));
  }
}

}  // namespace

TEST_CASE(
    "A compiled graph is chordal, and each family lies in a maximal clique, also with hard "
    "evidence") {
  for (uint32_t seed = 0; seed < 600; ++seed) {
    CAPTURE(seed);
    CRandomNetwork net(seed, {.max_variables = 9});
    CMersenneTwister random(seed);
    // Each fourth seed goes without hard evidence.
    if (seed % 4 > 0) ObserveSome(net, random);
    CJunctionTree tree(net);
    REQUIRE(tree.Compile());
    CHECK(tree.GetEliminationOrder().HasSameMembers(net.GetConnectedVariables()));
    // Adjacency is read from the net, where Compile has put its links, so this tests the filled-in
    // graph and not just the arcs.
    CHECK(IsChordal(net.GetConnectedVariables()));
    for (CVariable* variable : net.GetConnectedVariables()) {
      CHECK(CliquesHolding(tree, variable->GetFamily().GetVariables()) > 0);
    }
    for (const CClique& clique : tree.GetCliques()) {
      CHECK(AreAllAdjacent(clique.variables));
      // The clique counts itself, so a second hit would be a duplicate or a larger clique that
      // contains it.
      CHECK(CliquesHolding(tree, clique.variables) == 1);
    }
  }
}

TEST_CASE("A chain is eliminated from its end, and its first separator leads to its own clique") {
  // Eliminating A last would give a clique of A alone, but that is part of [B,A] and so is not
  // listed.
  CHECK(LogOfCompiling("A>B>C") ==
        CStringList{"SIMPLICIAL ORDER -", "[C,B,A]", "CLIQUES -", "[C,B]", "[B,A]", "SEPARATORS -",
                    "[B] from [C,B] to [C,B]", "[B] from [B,A] to [C,B]"});
}

TEST_CASE("Parents are linked first, and a ring is then filled in at its cheapest variable") {
  const CStringList log = LogOfCompiling("A>B>C>E A>D>E");
  CHECK(log[0] == "Add Moral link between C and D for E");
  // With E set aside, A, B, C and D form a ring of four. Eliminating B takes a single link,
  // between its neighbours A and C.
  CHECK(log[1] == "Add Moral link between A and C for B");
  CHECK(log[2] == "SIMPLICIAL ORDER -");

  // Without the parents linked first, no clique would hold D's family.
  CHECK(LogOfCompiling("A>B A>D B>D C>D") ==
        CStringList{"Add Moral link between A and C for D", "Add Moral link between B and C for D",
                    "SIMPLICIAL ORDER -", "[A,B,D,C]", "CLIQUES -", "[A,B,D,C]", "SEPARATORS -"});
}

TEST_CASE("Roots do not wait for each other for ever") {
  // Nothing needs linking here, so the order is the second line of the log. A lone variable is not
  // connected, and its order is empty.
  CHECK(LogOfCompiling("A>C B>D")[1] == "[C,D,A,B]");
  CHECK(LogOfCompiling("Lone")[1] == "[]");
}

TEST_CASE("Compiling again starts from the arcs alone") {
  CNetwork net("A>C B>C C>D");
  CJunctionTree tree(net);
  REQUIRE(tree.Compile());
  // A and B are linked as the parents of C. Once B>C is gone that link has no reason left, and it
  // has to be gone after the second compile.
  CHECK(net["A"].IsLinked(net["B"]));

  net.RemoveArc(&net["B"], &net["C"]);
  const CLogCapture log;
  REQUIRE(tree.Compile());
  CHECK_FALSE(net["A"].HasLinks());
  CHECK(tree.GetCliques().at(1).offset == 2);
  CHECK(log.Lines() == CStringList{"COMPILE: Parameter size is 10"});
  tree.Reset();
  CHECK_FALSE(tree.IsCompiled());
}

TEST_CASE("An observed variable that has lost its connection takes no part in the tree") {
  CNetwork net("A>B>C A>D");
  net["B"].SetObserved(net.FindState("B=0"));
  REQUIRE(net.RemoveArc(&net["B"], &net["C"]));
  CJunctionTree tree(net);
  REQUIRE(tree.Compile());
  for (const CClique& clique : tree.GetCliques()) {
    CHECK(clique.variables.IsSubsetOf(net.GetConnectedVariables()));
  }
  CHECK(tree.GetEliminationOrder().HasSameMembers(net.GetConnectedVariables()));
}

TEST_CASE("A change of the graph leaves the tree uncompiled, and showing nothing of what was") {
  const struct {
    const char* edit;
    std::function<void(CNetwork&)> make;
    // Editing a table or adding a variable without arcs leaves the connected graph as it was, so
    // the tree may stay. The other edits change the arcs, the states or the evidence that it was
    // built from.
    bool stays_compiled;
  } kCases[] = {
      {"an arc and then a variable go",
       [](CNetwork& net) {
         net.RemoveArc(&net["B"], &net["C"]);
         net.RemoveVariable("C");
       },
       false},
      {"an arc comes", [](CNetwork& net) { net.AddArc(&net["A"], &net["C"]); }, false},
      {"the arcs are cleared", [](CNetwork& net) { net.ClearArcs(); }, false},
      {"a variable is observed", [](CNetwork& net) { net["B"].SetObserved(net.FindState("B=0")); },
       false},
      {"a state comes", [](CNetwork& net) { net["B"].AddState("2"); }, false},
      {"the states go", [](CNetwork& net) { net["C"].DeleteAllStates(); }, false},
      {"the model starts afresh", [](CNetwork& net) { net.Reset(); }, false},
      {"a table changes",
       [](CNetwork& net) {
         net.SetTable("A", {{0.5, 0.5}});
       },
       true},
      {"a lone variable comes", [](CNetwork& net) { net.Add("D"); }, true},
  };
  for (const auto& row : kCases) {
    CAPTURE(row.edit);
    CNetwork net("A>B>C");
    CJunctionTree tree(net);
    REQUIRE(tree.Compile());
    row.make(net);
    CHECK(tree.IsCompiled() == row.stays_compiled);
    if (row.stays_compiled) continue;
    CHECK(tree.GetEliminationOrder().empty());
    CHECK(tree.GetCliques().empty());
    CHECK(tree.GetSeparators().empty());
    // Building cliques without an elimination order has to yield none, so the dump below shows
    // bare headings.
    tree.BuildCliques();
    {
      const CLogCapture log(1);
      tree.Dump(1);
      CHECK(log.Lines() == CStringList{"SIMPLICIAL ORDER -", "[]", "CLIQUES -", "SEPARATORS -"});
    }
    // The same tree object has to compile again on the edited graph, even one left with no arcs at
    // all.
    CHECK(tree.Compile());
    CHECK(tree.GetEliminationOrder().HasSameMembers(net.GetConnectedVariables()));
  }
}
