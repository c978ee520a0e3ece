#pragma once

#include <algorithm>
#include <vector>

#include "bayesnet/model/state.h"

// Calls `visit` with every way of taking one state from each list, the first list varying slowest.
// No lists give one empty configuration; an empty list gives none.
template <typename Visit>
void ForEachConfiguration(const std::vector<CStateList>& choices, Visit visit) {
  if (std::ranges::any_of(choices, [](const CStateList& states) { return states.empty(); })) return;

  std::vector<size_t> taken(choices.size());
  const auto advance = [&] {
    for (size_t i = choices.size(); i-- > 0; taken[i] = 0) {
      if (++taken[i] < choices[i].size()) return true;
    }
    return false;
  };

  CStateList configuration(choices.size());
  do {
    for (size_t i = 0; i < choices.size(); ++i) configuration[i] = choices[i][taken[i]];
    visit(configuration);
  } while (advance());
}

inline std::vector<CStateList> AllConfigurations(const std::vector<CStateList>& choices) {
  std::vector<CStateList> all;
  ForEachConfiguration(choices, [&](const CStateList& states) { all.push_back(states); });
  return all;
}
