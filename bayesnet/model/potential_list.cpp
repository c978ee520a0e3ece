/*
 * Merges lists of potentials into one and splits them by variable. ProductOfAll multiplies the
 * members and leaves the list alone, while CombineAll empties it, joining factors that share a
 * functional variable before it multiplies the groups. For an empty list both return a default
 * potential.
 */
#include <algorithm>
#include <utility>

#include "bayesnet/model/model.h"
#include "bayesnet/model/potential.h"

namespace {

CVariableList SharedFunctionalVariables(const CPotential& a, const CPotential& b,
                                        const CBayesNetModel& model) {
  CVariableList shared;
  for (const std::string& name : a.CommonVariables(b)) {
    CVariable* variable = model.FindConnectedVariable(name);
    // A name not found as connected, or a functional variable without parents, is left to the
    // ordinary product.
    if (variable && variable->CombinesParents()) shared.push_back(variable);
  }
  return shared;
}

// Takes the first candidate that shares a functional variable with the head into the head.
bool CombineWithNext(CPotential& head, CPotentialList& candidates, const CBayesNetModel& model) {
  for (auto candidate = candidates.begin(); candidate != candidates.end(); ++candidate) {
    const CVariableList shared = SharedFunctionalVariables(head, *candidate, model);
    if (shared.empty()) continue;
    head.Combine(*candidate, shared);
    candidates.erase(candidate);
    return true;
  }
  return false;
}

}  // namespace

CPotential CPotentialList::ProductOfAll() const {
  CPotential product;
  for (const CPotential& factor : *this) product.Multiply(factor);
  return product;
}

CPotential CPotentialList::CombineAll(const CBayesNetModel& model) {
  CPotential product;
  while (!empty()) {
    CPotential head = std::move(front());
    erase(begin());
    // Each success starts a new scan from the front, since the head may now share a functional
    // variable with a candidate that was passed over before.
    while (CombineWithNext(head, *this, model)) {
    }
    product.Multiply(head);
  }
  return product;
}

CPotentialList CPotentialList::TakeMentioning(std::string_view name) {
  CPotentialList taken;
  // The list is emptied first and refilled with the members that stay, so both lists keep the
  // original order.
  for (CPotential& member : std::exchange(*this, {})) {
    (member.HasVariable(name) ? taken : *this).push_back(std::move(member));
  }
  return taken;
}

bool CPotentialList::HasDomain(const CPotential& potential) const {
  return std::ranges::any_of(*this, [&](const CPotential& member) {
    return member.GetVariableNames().Equals(potential.GetVariableNames()) &&
           member.GetCardinalities().Equals(potential.GetCardinalities());
  });
}

void CPotentialList::PrintAll(int level) const {
  for (const CPotential& member : *this) member.Print(level);
}
