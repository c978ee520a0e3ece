/*
 * Evaluates the deterministic functions that give a variable's state from the states of its
 * parents. The built-in functions work on state indices, two at a time, and CombineStates turns
 * the result back into a state of this variable, or null when the pair has no value. Longer lists
 * are folded through it, while a custom function sees the whole list at once.
 */
#include <algorithm>

#include "bayesnet/model/model_extension.h"
#include "bayesnet/model/variable.h"

namespace {

int CombineIndices(FunctionType function, int i, int j, int state_count) {
  const bool is_binary = state_count == 2;
  switch (function) {
    case FunctionType::kMax:
      return std::max(i, j);
    case FunctionType::kMin:
      return std::min(i, j);
    case FunctionType::kOr:
      // The bitwise functions need the indices 0 and 1, so they have no value unless there are
      // exactly two states.
      return is_binary ? i | j : kNotFound;
    case FunctionType::kXor:
      return is_binary ? i ^ j : kNotFound;
    case FunctionType::kAnd:
      return is_binary ? i & j : kNotFound;
    case FunctionType::kCappedSum:
      // With 3 states, indices 2 and 1 add up to 3 and are capped at 2, the last index.
      return std::min(i + j, state_count - 1);
    default:
      return kNotFound;
  }
}

bool IsCustomFunctionValue(const CVariable& variable, const CState& target,
                           const CStateList& states) {
  const CModelExtension* extension = GetModelExtension();
  if (!extension) return false;
  const CNamedFunction::Callback function = extension->FindFunction(variable.GetName());
  return function && function(variable, target, states);
}

}  // namespace

const CState* CVariable::CombineStates(const CState& a, const CState& b) const {
  return FindStateByIndex(
      CombineIndices(function_type_, a.GetIndex(), b.GetIndex(), GetStateCount()));
}

bool CVariable::CombinesEveryTwoStates() const {
  return std::ranges::all_of(states_, [&](const auto& a) {
    return std::ranges::all_of(states_,
                               [&](const auto& b) { return CombineStates(*a, *b) != nullptr; });
  });
}

bool CVariable::IsFunctionValue(const CState& target, const CStateList& states) const {
  // Must come first, because CombineIndices has no case for custom functions and the fold would
  // find no value.
  if (function_type_ == FunctionType::kCustom) return IsCustomFunctionValue(*this, target, states);
  const CState* value = states.empty() ? nullptr : states.front();
  // For the maximum of indices 0, 2 and 1, the value goes from 0 to 2 and stays there. A single
  // state is its own value, and an empty list or a pair without a value gives false.
  for (size_t i = 1; value && i < states.size(); ++i) value = CombineStates(*value, *states[i]);
  return value && value->HasIndex(target.GetIndex());
}

std::optional<std::vector<CStatePair>> CVariable::FunctionTable(const CState& target) const {
  std::vector<CStatePair> pairs;
  for (const auto& first : states_) {
    for (const auto& second : states_) {
      const CState* value = CombineStates(*first, *second);
      // One undefined pair voids the table, so an empty list means only that no pair yields the
      // target. For an exclusive or and target index 1, the pairs are (0, 1) and (1, 0).
      if (!value) return std::nullopt;
      if (value->HasIndex(target.GetIndex())) pairs.push_back({first.get(), second.get()});
    }
  }
  return pairs;
}
