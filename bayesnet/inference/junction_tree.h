#pragma once

#include <vector>

#include "bayesnet/model/model.h"

struct CClique {
  CVariableList variables;
  int offset = -1;  // How many variables the cliques before it have.
};

// The variables of a clique that have neighbours outside it.
struct CSeparator {
  CVariableList variables;
  const CClique* from;
  const CClique* to;  // The first clique that holds them all, which may be `from` itself.
};

// The clique structure of a model's connected variables. It holds no potentials.
//
// Compiling replaces the model's undirected links by those that make its graph moral and chordal,
// and leaves them there.
class CJunctionTree {
 public:
  explicit CJunctionTree(CBayesNetModel& model) : model_(model) {}
  CJunctionTree(const CJunctionTree&) = delete;
  CJunctionTree& operator=(const CJunctionTree&) = delete;

  // The four steps below, in their order.
  bool Compile();

  void Reset();
  bool Triangulate();
  void BuildCliques();
  void BuildSeparators();

  // Whether the variable's remaining neighbours are all adjacent to each other. A root without
  // links does not count as simplicial until it is the last variable left.
  bool IsSimplicial(CVariable* variable, const CVariableList& eliminated) const;

  bool IsCompiled() const { return is_compiled_; }
  const CVariableList& GetEliminationOrder() const { return order_; }
  const std::vector<CClique>& GetCliques() const { return cliques_; }
  const std::vector<CSeparator>& GetSeparators() const { return separators_; }

  void Dump(int level) const;

 private:
  CVariableList RemainingVariables() const;
  bool LinkAll(const CVariableList& members, const CVariable& reason);
  bool EliminateSimplicialVariables();
  bool FillIn();
  bool EliminateWaitingRoot();
  void DropContainedCliques();

  CBayesNetModel& model_;
  CVariableList order_;
  std::vector<CClique> cliques_;
  std::vector<CSeparator> separators_;
  bool is_compiled_ = false;
};
