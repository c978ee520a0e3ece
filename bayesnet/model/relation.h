#pragma once

#include <algorithm>
#include <vector>

#include "bayesnet/model/variable_list.h"

// Tells apart relations between the same two variables. Null for ordinary ones.
using RelationTag = const void*;

// An arc or an undirected link, as one of its ends records it.
struct CRelation {
  CVariable* from = nullptr;
  CVariable* to = nullptr;
  RelationTag tag = nullptr;
};

class CRelationList : public std::vector<CRelation> {
 public:
  const CRelation* FindFrom(const CVariable* variable) const {
    const auto found = std::ranges::find(*this, variable, &CRelation::from);
    return found == end() ? nullptr : &*found;
  }

  // Each variable once.
  CVariableList GetFromVariables() const {
    CVariableList variables;
    for (const CRelation& relation : *this) variables.AddUnique(relation.from);
    return variables;
  }
};
