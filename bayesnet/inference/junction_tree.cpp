/*
 * Builds cliques and separators from a model's graph. Triangulation links the parents of each
 * child, then eliminates variables one after another, adding links where the neighbours of a
 * variable are not all adjacent. The resulting order is replayed to form the cliques, and the
 * separators point into the list of cliques, so each step relies on the one before. A version
 * number taken from the graph ties the results together: once it differs, the getters return empty
 * lists.
 */
#include "bayesnet/inference/junction_tree.h"

#include <algorithm>
#include <utility>

#include "util/logger.h"
#include "util/stopwatch.h"

namespace {

// Asks both ends, since a hard-observed child does not know its parents.
bool AreAdjacent(const CVariable& a, const CVariable& b) {
  return &a == &b || a.IsAdjacent(b) || b.IsAdjacent(a);
}

bool AreAllAdjacent(const CVariableList& members) {
  for (size_t i = 0; i < members.size(); ++i) {
    for (size_t j = i + 1; j < members.size(); ++j) {
      if (!AreAdjacent(*members[i], *members[j])) return false;
    }
  }
  return true;
}

// With the variable itself. Asked of both ends, like adjacency. A hard-observed child that has lost
// its own children is no longer connected, though its parents still list it, and takes no part.
CVariableList Neighbours(CVariable& variable, const CBayesNetModel& model) {
  CVariableList neighbours = variable.GetNeighbours();
  // The variable itself is kept even when it is not connected.
  std::erase_if(neighbours, [&](const CVariable* other) {
    return other != &variable && !model.IsConnected(other);
  });
  for (CVariable* other : model.GetConnectedVariables()) {
    if (other->IsAdjacent(variable)) neighbours.AddUnique(other);
  }
  return neighbours;
}

CVariableList RemainingNeighbours(CVariable& variable, const CBayesNetModel& model,
                                  const CVariableList& eliminated) {
  CVariableList neighbours = Neighbours(variable, model);
  std::erase_if(neighbours, [&](const CVariable* other) { return Contains(eliminated, other); });
  return neighbours;
}

bool NeedsNoFillIn(CVariable& variable, const CBayesNetModel& model,
                   const CVariableList& eliminated) {
  CVariableList others = RemainingNeighbours(variable, model, eliminated);
  // Only the links among the others matter, since each of them is adjacent to the variable by
  // definition.
  others.RemoveAllOf({&variable});
  return AreAllAdjacent(others);
}

double FillInCost(CVariable& variable, const CBayesNetModel& model,
                  const CVariableList& eliminated) {
  CVariableList counted = RemainingNeighbours(variable, model, eliminated);
  // Parents are left out of the cost, but the variable itself counts.
  counted.RemoveAllOf(variable.GetParents());
  return counted.ConfigurationCount();
}

}  // namespace

bool CJunctionTree::Compile() {
  const CStopwatch stopwatch;
  Reset();
  if (!Triangulate()) return false;
  BuildCliques();
  BuildSeparators();
  GetLogger().Printf(2, "COMPILE: Parameter size is %d", model_.ParameterCount());
  stopwatch.LogElapsed(2, "COMPILE: ", 5);
  return true;
}

void CJunctionTree::Reset() {
  Forget();
  model_.ClearUndirectedLinks();
  // Read after the links are cleared, so it stands for the graph that triangulation starts from.
  version_ = model_.GetGraphVersion();
}

// What was built from an earlier graph may name variables that have gone since.
void CJunctionTree::Forget() {
  order_.clear();
  // Separators hold pointers to cliques, so they go first.
  separators_.clear();
  cliques_.clear();
  is_compiled_ = false;
}

const CVariableList& CJunctionTree::GetEliminationOrder() const {
  // Static, so that the reference returned for an outdated tree stays valid.
  static const CVariableList kNone;
  return IsCurrent() ? order_ : kNone;
}

const std::vector<CClique>& CJunctionTree::GetCliques() const {
  static const std::vector<CClique> kNone;
  return IsCurrent() ? cliques_ : kNone;
}

const std::vector<CSeparator>& CJunctionTree::GetSeparators() const {
  static const std::vector<CSeparator> kNone;
  return IsCurrent() ? separators_ : kNone;
}

bool CJunctionTree::Triangulate() {
  // For an unchanged graph the order found so far is kept, and the loop below goes on from there.
  if (!IsCurrent()) Forget();
  is_compiled_ = false;
  version_ = model_.GetGraphVersion();
  for (const CVariable* child : model_.GetConnectedVariables()) {
    LinkAll(child->GetParents(), *child);
  }
  while (std::ssize(order_) < model_.GetConnectedCount()) {
    // Tried in this order, each only when the one before got nowhere. Every round either
    // eliminates a variable or adds a link, and both are limited, so the loop ends.
    if (!EliminateSimplicialVariables() && !FillIn() && !EliminateWaitingRoot()) return false;
  }
  is_compiled_ = true;
  return true;
}

bool CJunctionTree::IsSimplicial(CVariable* variable, const CVariableList& eliminated) const {
  if (!variable || Contains(eliminated, variable)) return false;
  const bool is_last = std::ssize(eliminated) >= model_.GetConnectedCount() - 1;
  // Holds back a bare root. In a chain A to B to C, listed in that order, C goes first, then B,
  // and A only as the last one left, giving the order C, B, A.
  if (!variable->HasParents() && !variable->HasLinks() && !is_last) return false;
  return NeedsNoFillIn(*variable, model_, eliminated);
}

CVariableList CJunctionTree::RemainingVariables() const {
  CVariableList remaining = model_.GetConnectedVariables();
  remaining.RemoveAllOf(order_);
  return remaining;
}

// True when a link was missing.
bool CJunctionTree::LinkAll(const CVariableList& members, const CVariable& reason) {
  bool has_linked = false;
  for (size_t i = 0; i < members.size(); ++i) {
    for (size_t j = i + 1; j < members.size(); ++j) {
      if (AreAdjacent(*members[i], *members[j])) continue;
      // The link is added on every pass; a short-circuiting "||" with has_linked in front would
      // stop after the first.
      has_linked |= model_.AddUndirectedLink(members[i], members[j]);
      GetLogger().Printf(0, "Add Moral link between %s and %s for %s",
                         members[i]->GetName().c_str(), members[j]->GetName().c_str(),
                         reason.GetName().c_str());
    }
  }
  return has_linked;
}

bool CJunctionTree::EliminateSimplicialVariables() {
  const size_t count_before = order_.size();
  // Runs over a copy, so order_ can grow meanwhile. Each test sees the variables eliminated
  // earlier in the same pass, which may free later ones.
  for (CVariable* variable : RemainingVariables()) {
    if (IsSimplicial(variable, order_)) order_.push_back(variable);
  }
  return order_.size() > count_before;
}

// Links the neighbours of the cheapest variable that lacks a link among them.
bool CJunctionTree::FillIn() {
  std::vector<std::pair<double, CVariable*>> candidates;
  for (CVariable* variable : RemainingVariables()) {
    candidates.emplace_back(FillInCost(*variable, model_, order_), variable);
  }
  // Stable, so equal costs keep the model's order and the result is repeatable.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [cost, variable] : candidates) {
    // Candidates whose neighbours are already linked are passed over. After one has been linked
    // the costs are out of date, so the next call computes them anew.
    if (LinkAll(RemainingNeighbours(*variable, model_, order_), *variable)) return true;
  }
  return false;
}

// Several roots would otherwise wait for each other for ever.
bool CJunctionTree::EliminateWaitingRoot() {
  for (CVariable* variable : RemainingVariables()) {
    // The simplicial pass has just failed, so only a root that it held back can pass this test.
    if (!NeedsNoFillIn(*variable, model_, order_)) continue;
    order_.push_back(variable);
    // One is enough, since its removal may make others simplicial.
    return true;
  }
  return false;
}

void CJunctionTree::BuildCliques() {
  if (!IsCurrent()) return Forget();
  separators_.clear();
  cliques_.clear();
  CVariableList eliminated;
  for (CVariable* variable : order_) {
    // The variable with its neighbours not yet eliminated. For the chain with the order C, B, A
    // this gives {C, B}, {B, A} and {A}; the last is contained in the second and dropped, which
    // leaves the offsets 0 and 2.
    cliques_.push_back({RemainingNeighbours(*variable, model_, eliminated)});
    eliminated.push_back(variable);
  }
  DropContainedCliques();

  int offset = 0;
  for (CClique& clique : cliques_) {
    clique.offset = offset;
    offset += static_cast<int>(clique.variables.size());
  }
}

void CJunctionTree::DropContainedCliques() {
  for (auto clique = cliques_.begin(); clique != cliques_.end();) {
    const bool is_contained = std::ranges::any_of(cliques_, [&](const CClique& other) {
      return &other != &*clique && clique->variables.IsSubsetOf(other.variables);
    });
    // Erased one at a time, so that of two equal cliques the second no longer finds the first and
    // stays. Marking all of them beforehand would lose both.
    clique = is_contained ? cliques_.erase(clique) : clique + 1;
  }
}

void CJunctionTree::BuildSeparators() {
  if (!IsCurrent()) return Forget();
  separators_.clear();
  for (const CClique& clique : cliques_) {
    CVariableList border = clique.variables;
    // Asks for neighbours in the whole graph, whatever the elimination order. In the chain, B has
    // A outside {C, B} and so is on the border, while C is not.
    std::erase_if(border, [&](CVariable* variable) {
      return Neighbours(*variable, model_).IsSubsetOf(clique.variables);
    });
    // A clique without a border has no links to the rest, and gets no separator.
    if (border.empty()) continue;
    // Always finds one, because the clique itself holds its border.
    const auto holder = std::ranges::find_if(
        cliques_, [&](const CClique& other) { return border.IsSubsetOf(other.variables); });
    // Both pointers lead into cliques_, which must not be changed while the separators are in use.
    separators_.push_back({std::move(border), &clique, &*holder});
  }
}

void CJunctionTree::Dump(int level) const {
  CLogger& logger = GetLogger();
  if (!logger.Wants(level)) return;
  logger.Write(level, "SIMPLICIAL ORDER -");
  logger.Printf(level, "[%s]", GetEliminationOrder().ToString().c_str());
  logger.Write(level, "CLIQUES -");
  // Goes through the getters, so an outdated tree prints its headings without contents.
  for (const CClique& clique : GetCliques()) {
    logger.Printf(level, "[%s]", clique.variables.ToString().c_str());
  }
  logger.Write(level, "SEPARATORS -");
  for (const CSeparator& separator : GetSeparators()) {
    logger.Printf(level, "[%s] from [%s] to [%s]", separator.variables.ToString().c_str(),
                  separator.from->variables.ToString().c_str(),
                  separator.to->variables.ToString().c_str());
  }
}
