/*
 * Maintains a variable's arcs and links to others and answers questions about the graph. Each
 * variable stores only its own side of an arc, so a caller must update both parent and child to
 * keep them in agreement. Parents added during a hard observation go to a separate list, which the
 * ordinary parent queries and the graph walk do not read. Table rows, keys and counts are derived
 * from the current parents.
 */
#include <algorithm>
#include <unordered_set>

#include "bayesnet/model/configurations.h"
#include "bayesnet/model/variable.h"
#include "util/lists.h"
#include "util/numbers.h"

namespace {

using RelationEnd = CVariable* CRelation::*;

// The member pointer chooses which end of a relation is compared, so one search serves parents,
// children and links. The tag must match too, as two variables may be related under several tags.
auto Find(const CRelationList& relations, RelationEnd end, const CVariable& variable,
          RelationTag tag) {
  return std::ranges::find_if(relations, [&](const CRelation& relation) {
    return relation.*end == &variable && relation.tag == tag;
  });
}

bool Has(const CRelationList& relations, RelationEnd end, const CVariable& variable,
         RelationTag tag) {
  return Find(relations, end, variable, tag) != relations.end();
}

// Takes out only the first match, so a relation added twice must be removed twice.
bool Remove(CRelationList& relations, RelationEnd end, const CVariable& variable, RelationTag tag) {
  const auto found = Find(relations, end, variable, tag);
  if (found == relations.end()) return false;
  relations.erase(found);
  return true;
}

// Keeps order and repetitions: a parent related under two tags appears twice.
CVariableList Ends(const CRelationList& relations, RelationEnd end) {
  CVariableList variables;
  variables.reserve(relations.size());
  for (const CRelation& relation : relations) variables.push_back(relation.*end);
  return variables;
}

}  // namespace

void CVariable::AddChildRelation(CVariable& child, RelationTag tag) {
  // Only this variable's side is recorded; the child gets its own through AddParentRelation.
  children_.push_back({this, &child, tag});
  is_modified_ = true;
}

void CVariable::AddChildRelationFirst(CVariable& child, RelationTag tag) {
  children_.insert(children_.begin(), {this, &child, tag});
  is_modified_ = true;
}

void CVariable::RemoveChildRelation(const CVariable& child, RelationTag tag) {
  is_modified_ |= Remove(children_, &CRelation::to, child, tag);
}

// A hard-observed variable's new parent waits with the others until the observation ends.
CRelationList& CVariable::ParentsToAddTo() { return is_hard_observed_ ? saved_parents_ : parents_; }

void CVariable::AddParentRelation(CVariable& parent, RelationTag tag) {
  ParentsToAddTo().push_back({&parent, this, tag});
  is_modified_ = true;
}

void CVariable::AddParentRelationFirst(CVariable& parent, RelationTag tag) {
  CRelationList& parents = ParentsToAddTo();
  // First among the parents set aside, when the variable is hard-observed.
  parents.insert(parents.begin(), {&parent, this, tag});
  is_modified_ = true;
}

// Undoes AddParentRelation also while the variable is hard-observed.
void CVariable::RemoveParentRelation(const CVariable& parent, RelationTag tag) {
  // The second list is searched only if the first had no match, so one call removes at most one
  // relation.
  is_modified_ |= Remove(parents_, &CRelation::from, parent, tag) ||
                  Remove(saved_parents_, &CRelation::from, parent, tag);
}

void CVariable::AddLink(CVariable& other, RelationTag tag) {
  // The other variable is stored as the from end, which RemoveLinksTo depends on.
  links_.push_back({&other, this, tag});
  is_modified_ = true;
}

void CVariable::RemoveLinksTo(const CVariable& other) {
  is_modified_ |= std::erase_if(links_, [&](CRelation link) { return link.from == &other; }) > 0;
}

// Drops arcs in both directions and under every tag, unlike the removals above. Parents set aside
// and links stay; RemoveSavedParent and RemoveLinksTo deal with those.
bool CVariable::RemoveArcsWith(const CVariable& other) {
  const auto removed =
      std::erase_if(parents_, [&](CRelation relation) { return relation.from == &other; }) +
      std::erase_if(children_, [&](CRelation relation) { return relation.to == &other; });
  is_modified_ |= removed > 0;
  return removed > 0;
}

void CVariable::RemoveSavedParent(const CVariable& parent) {
  is_modified_ |= std::erase_if(saved_parents_,
                                [&](CRelation relation) { return relation.from == &parent; }) > 0;
}

void CVariable::ClearLinks() {
  links_.clear();
  is_modified_ = true;
}

void CVariable::ClearAllRelations() {
  parents_.clear();
  children_.clear();
  saved_parents_.clear();
  // Also sets is_modified_ for the three lists cleared above.
  ClearLinks();
}

bool CVariable::IsParent(const CVariable& other, RelationTag tag) const {
  return Has(parents_, &CRelation::from, other, tag);
}

// A parent added while the variable is hard-observed is found here and not by IsParent.
bool CVariable::IsParentSetAside(const CVariable& other, RelationTag tag) const {
  return Has(saved_parents_, &CRelation::from, other, tag);
}

bool CVariable::IsChild(const CVariable& other, RelationTag tag) const {
  return Has(children_, &CRelation::to, other, tag);
}

bool CVariable::IsLinked(const CVariable& other, RelationTag tag) const {
  return Has(links_, &CRelation::from, other, tag) || Has(links_, &CRelation::to, other, tag);
}

bool CVariable::IsAdjacent(const CVariable& other, RelationTag tag) const {
  return IsParent(other, tag) || IsChild(other, tag) || IsLinked(other, tag);
}

bool CVariable::IsAncestor(const CVariable& other, RelationTag tag) const {
  // Walks upwards from this variable, so the answer is whether the other one is above it, not the
  // reverse.
  return Reaches(other, tag, &CVariable::parents_, &CRelation::from);
}

bool CVariable::IsDescendant(const CVariable& other, RelationTag tag) const {
  return Reaches(other, tag, &CVariable::children_, &CRelation::to);
}

// Visits each variable once, so it ends even when unchecked arcs have closed a cycle.
bool CVariable::Reaches(const CVariable& goal, RelationTag tag, CRelationList CVariable::*relations,
                        RelationEnd far_end) const {
  std::unordered_set<const CVariable*> seen{this};
  std::vector<const CVariable*> pending{this};
  while (!pending.empty()) {
    const CVariable* variable = pending.back();
    pending.pop_back();
    for (const CRelation& relation : variable->*relations) {
      // Arcs under another tag do not count, so a path must carry the same tag all the way.
      if (relation.tag != tag) continue;
      const CVariable* next = relation.*far_end;
      // Tested before the seen check, because this variable is in seen from the start. With arcs
      // from A to B and back, A is found to be its own ancestor; without a cycle no variable is.
      if (next == &goal) return true;
      if (seen.insert(next).second) pending.push_back(next);
    }
  }
  return false;
}

CVariableList CVariable::GetParents() const { return Ends(parents_, &CRelation::from); }

CVariableList CVariable::GetChildren() const { return Ends(children_, &CRelation::to); }

CVariableList CVariable::GetParentsSetAside() const {
  return Ends(saved_parents_, &CRelation::from);
}

CVariableList CVariable::GetLinkedVariables() const {
  CVariableList linked;
  for (const CRelation& link : links_) {
    linked.AddUnique(Contains(linked, link.from) ? link.to : link.from);
  }
  return linked;
}

CVariableList CVariable::GetNeighbours() {
  // The variable itself comes first, so the result is never empty.
  CVariableList neighbours{this};
  neighbours.AppendUnique(GetParents());
  neighbours.AppendUnique(GetChildren());
  neighbours.AppendUnique(GetLinkedVariables());
  return neighbours;
}

CVariableList CVariable::GetMarkovBlanket() const {
  CVariableList blanket = parents_.GetFromVariables();
  blanket.AppendUnique(GetChildren());
  for (const CVariable* child : GetChildren()) {
    for (CVariable* parent : child->GetParents()) {
      // The children's other parents belong to the blanket, since a known child makes its parents
      // dependent. With arcs from X and P to C, the blanket of X is C and P. X is skipped, being a
      // parent of each of its children.
      if (parent != this) blanket.AddUnique(parent);
    }
  }
  return blanket;
}

CVariableFamily CVariable::GetFamily() { return CVariableFamily(this, GetParents()); }

std::vector<CProbabilityQuery> CVariable::GetTableRows() {
  const CVariableFamily family = GetFamily();
  // GetTableKeys must make the same choice, or its keys would not belong to these rows.
  return CombinesParents() ? family.EnumerateSingleParentStates()
                           : family.EnumerateParentConfigurations();
}

std::vector<CProbabilityKey> CVariable::GetTableKeys() {
  const CVariableFamily family = GetFamily();
  return CombinesParents() ? family.EnumerateSingleParentKeys() : family.EnumerateKeys();
}

int CVariable::ParentConfigurationCount() const {
  // Counted as a double first, so that the product cannot overflow before it is brought into the
  // range of int.
  return SaturateToInt(GetParents().ConfigurationCount());
}

int CVariable::ParameterCount() const {
  double rows = 0;
  if (IsFunctional()) {
    // Rows add up here instead of multiplying. With parents of 2 and 3 states and 2 states of its
    // own, a functional variable has (2 + 3) * 2 = 10 parameters, and an ordinary one 6 * 2 = 12.
    for (const CVariable* parent : GetParents()) rows += std::max(parent->GetStateCount(), 1);
  } else {
    rows = ParentConfigurationCount();
  }
  return SaturateToInt(rows * std::max(GetStateCount(), 1));
}

std::vector<CStateList> CVariable::EnumerateParentConfigurations() const {
  // Without this check the empty parent list would yield one empty configuration instead of none.
  if (!HasParents()) return {};
  return GetParents().EnumerateConfigurations();
}

std::vector<CStateList> CVariable::EnumerateOwnStateCombinations() const {
  if (!HasParents()) return {};
  // This variable's own states take the place of each parent's: 2 states and 3 parents give 8
  // combinations, whatever states the parents have.
  return AllConfigurations(std::vector<CStateList>(parents_.size(), GetStates()));
}
