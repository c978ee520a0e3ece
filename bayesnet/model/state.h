#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bayesnet/model/numeric/vector.h"

class CState;
class CVariable;

// Evidence, a configuration of parents, or the states of a joint event.
class CStateList : public std::vector<const CState*> {
 public:
  using vector::vector;

  void Copy(const CStateList& other) { *this = other; }
  void AppendList(CStateList other) { insert(end(), other.begin(), other.end()); }
  void AddUnique(const CState* state);

  // The states before the first null.
  CStateList UpToNull() &&;

  // The first state that belongs to the variable, or null.
  const CState* FindStateOf(const CVariable& variable) const;

  std::string ToString() const;  // "X=a,Y=b"
};

enum class GraphOrder { kAncestorsFirst, kDescendantsFirst };

// Puts each state, in turn, before the first earlier one that the order says it must precede.
void SortStatesByGraphOrder(CStateList& states, GraphOrder order);

enum class Self { kExclude, kInclude };

// One value that a variable can take. It lives as long as its owner keeps it.
class CState {
 public:
  // The numbers that the state stands for: (low, high), both included.
  using Interval = std::optional<CDoubleVector>;

  CState(CVariable& owner, std::string_view name, int index, Interval interval);
  CState(const CState&) = delete;
  CState& operator=(const CState&) = delete;

  CVariable& GetOwner() const { return owner_; }
  const std::string& GetName() const { return name_; }
  std::string GetText() const;  // "X=a"

  // The position among the owner's states.
  int GetIndex() const { return index_; }
  bool HasIndex(int index) const { return index_ == index; }

  bool HasSameOwner(const CState* other, Self self) const;
  CStateList GetSiblingStates(Self self) const;

  const Interval& GetInterval() const { return interval_; }
  void SetInterval(Interval interval) { interval_ = std::move(interval); }
  bool HasValidInterval() const;  // Also true without one.
  bool IntervalContains(double x) const;

 private:
  CVariable& owner_;
  std::string name_;
  int index_;
  Interval interval_;
};
