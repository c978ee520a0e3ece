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
// and leaves them there. The structure is that of the graph as it was then: once the graph changes
// (`CBayesNetModel::GetGraphVersion`), the tree is no longer compiled and shows nothing, until it
// is compiled again.
class CJunctionTree {
 public:
  explicit CJunctionTree(CBayesNetModel& model)
      : model_(model), version_(model.GetGraphVersion()) {}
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

  bool IsCompiled() const { return is_compiled_ && IsCurrent(); }
  const CVariableList& GetEliminationOrder() const;
  const std::vector<CClique>& GetCliques() const;
  const std::vector<CSeparator>& GetSeparators() const;

  void Dump(int level) const;

 private:
  bool IsCurrent() const { return version_ == model_.GetGraphVersion(); }
  void Forget();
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
  unsigned version_;  // Of the graph that the structure was built from.
};
