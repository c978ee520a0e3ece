/*
 * Edits the directed arcs and undirected links between variables, and keeps the lists connected_
 * and unconnected_ in step with the arcs. An arc is held at both ends, as a child relation on the
 * parent and a parent relation on the child, so an edit writes both and then passes both variables
 * to UpdateConnection. That call files a variable by whether it still has arcs.
 */
#include "bayesnet/model/model.h"

namespace {

// Refuses a repeat of an arc with the same tag, an arc from a variable to itself, and one that
// would close a cycle. With A->B->C in place, C->A is refused because C is already a descendant of
// A.
bool AcceptsArc(const CVariable& parent, const CVariable& child, RelationTag tag) {
  const bool exists = parent.IsChild(child, tag) || child.IsParent(parent, tag);
  return !exists && &parent != &child && !child.IsDescendant(parent, tag);
}

void MoveToEnd(CVariable* variable, CVariableList& from, CVariableList& to) {
  // Appending only after a successful erase keeps a variable from being listed twice, and one
  // already in the target list keeps its place.
  if (std::erase(from, variable) > 0) to.push_back(variable);
}

}  // namespace

bool CBayesNetModel::AddArc(CVariable* parent, CVariable* child, RelationTag tag, ArcCheck check) {
  SetModified();
  if (!parent || !child) return false;
  // Turning the check off skips the duplicate, self and cycle tests, so the caller then answers
  // for them.
  if (check == ArcCheck::kOn && !AcceptsArc(*parent, *child, tag)) return false;
  parent->AddChildRelation(*child, tag);
  child->AddParentRelation(*parent, tag);
  UpdateConnection(parent);
  UpdateConnection(child);
  return true;
}

bool CBayesNetModel::AddArcFirst(CVariable* parent, CVariable* child, RelationTag tag) {
  SetModified();
  if (!parent || !child || !AcceptsArc(*parent, *child, tag)) return false;
  parent->AddChildRelationFirst(*child, tag);
  child->AddParentRelationFirst(*parent, tag);
  UpdateConnection(parent);
  UpdateConnection(child);
  return true;
}

bool CBayesNetModel::RemoveArc(CVariable* parent, CVariable* child, RelationTag tag) {
  SetModified();
  if (!parent || !child) return false;
  // A hard-observed child may hold its parents aside, and a parent found there still counts, or
  // its arc could not be removed.
  const bool is_parent = child->IsParent(*parent, tag) || child->IsParentSetAside(*parent, tag);
  if (!parent->IsChild(*child, tag) || !is_parent) return false;
  parent->RemoveChildRelation(*child, tag);
  child->RemoveParentRelation(*parent, tag);
  UpdateConnection(parent);
  UpdateConnection(child);
  return true;
}

void CBayesNetModel::ClearArcs() {
  for (CVariable* variable : connected_) variable->ClearAllRelations();
  // A hard-observed variable whose children have gone is unconnected, and has its parents aside.
  for (CVariable* variable : unconnected_) {
    if (variable->HasParentsSetAside()) variable->ClearAllRelations();
  }
  unconnected_.insert(unconnected_.end(), connected_.begin(), connected_.end());
  connected_.clear();
  NoteGraphChange();
}

void CBayesNetModel::UpdateConnection(CVariable* variable) {
  if (!variable) return;
  NoteGraphChange();
  if (variable->HasArcs()) {
    MoveToEnd(variable, unconnected_, connected_);
  } else {
    MoveToEnd(variable, connected_, unconnected_);
  }
}

void CBayesNetModel::UpdateConnectionAfterObservation(CVariable* variable) {
  // UpdateConnection also notes a graph change. Putting the saved number back keeps
  // tables_version_ as it was, while the move between the lists stands.
  const unsigned tables_version = tables_version_;
  UpdateConnection(variable);
  tables_version_ = tables_version;
}

bool CBayesNetModel::AddUndirectedLink(CVariable* a, CVariable* b) {
  if (!a || !b || a->IsLinked(*b) || b->IsLinked(*a)) return false;
  a->AddLink(*b);
  b->AddLink(*a);
  return true;
}

void CBayesNetModel::ClearUndirectedLinks() {
  for (CVariable* variable : connected_) variable->ClearLinks();
}
