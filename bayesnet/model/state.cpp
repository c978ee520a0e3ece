/*
 * Implements the states of a variable and the lists of borrowed states used for evidence and
 * givens. Sorting and sibling lookups go through each state's owner, so the owner must still be
 * alive.
 */
#include "bayesnet/model/state.h"

#include <algorithm>
#include <utility>

#include "bayesnet/model/variable.h"
#include "util/lists.h"
#include "util/text.h"

void CStateList::AddUnique(const CState* state) {
  if (!Contains(*this, state)) push_back(state);
}

CStateList CStateList::UpToNull() && {
  // Without a null the erased range is empty and the list stays whole; {a, null, b} becomes {a}.
  erase(std::find(begin(), end(), nullptr), end());
  return std::move(*this);
}

const CState* CStateList::FindStateOf(const CVariable& variable) const {
  for (const CState* state : *this) {
    if (state && &state->GetOwner() == &variable) return state;
  }
  return nullptr;
}

std::string CStateList::ToString() const {
  return JoinAsText(*this, ",", [](const CState* state) { return state ? state->GetText() : ""; });
}

void SortStatesByGraphOrder(CStateList& states, GraphOrder order) {
  // An insertion sort into the emptied list; a state that need not precede another goes to the
  // end. For arcs A to B to C, ancestors first, the input C, A, B grows from C to A, C and then A,
  // B, C.
  for (const CState* state : std::exchange(states, {})) {
    const auto must_follow = [&](const CState* placed) {
      return order == GraphOrder::kAncestorsFirst
                 ? placed->GetOwner().IsAncestor(state->GetOwner())
                 : placed->GetOwner().IsDescendant(state->GetOwner());
    };
    states.insert(std::ranges::find_if(states, must_follow), state);
  }
}

CState::CState(CVariable& owner, std::string_view name, int index, Interval interval)
    : owner_(owner), name_(name), index_(index), interval_(std::move(interval)) {}

std::string CState::GetText() const { return owner_.GetName() + '=' + name_; }

bool CState::HasSameOwner(const CState* other, Self self) const {
  if (other == this) return self == Self::kInclude;
  return other && &other->owner_ == &owner_;
}

CStateList CState::GetSiblingStates(Self self) const {
  CStateList siblings = owner_.GetStates();
  if (self == Self::kExclude) std::erase(siblings, this);
  return siblings;
}

bool CState::HasValidInterval() const { return !interval_ || (*interval_)[1] >= (*interval_)[0]; }

bool CState::IntervalContains(double x) const {
  // With intervals (0, 1) and (1, 2) the value 1 lies in both, so a search by value depends on the
  // state order.
  return interval_ && (*interval_)[0] <= x && x <= (*interval_)[1];
}
