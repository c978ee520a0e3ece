/*
 * Divides the number line into intervals for a variable's states, learned from its column of
 * observations. Discretize sorts the column's numbers, lets the variable's mode choose a rule for
 * the inner bounds, and closes the list with the highest bound. States are changed only after the
 * checks have passed, so a false result leaves their intervals as they were.
 */
#include <algorithm>
#include <vector>

#include "bayesnet/model/data/observation_table.h"
#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/interval.h"
#include "bayesnet/model/variable.h"
#include "util/number_text.h"

namespace {

using Numbers = std::vector<double>;

Numbers SortedNumbers(const CVariable& variable, const CStringList& cells) {
  Numbers numbers;
  for (const std::string& cell : cells) {
    // A cell that names a state is left out even if it reads as a number, since it already stands
    // for that state.
    if (IsDecimalText(cell) && !variable.FindState(cell)) numbers.push_back(ParseDouble(cell));
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Each of these gives the bounds between neighbouring intervals, or none when it cannot divide.

Numbers EqualWidthBounds(const Numbers& sorted, int state_count) {
  const size_t trimmed = sorted.size() / 20;  // Five percent at each end count as outliers.
  if (trimmed == 0) return {};
  double bound = sorted[trimmed];
  // For the numbers 0 to 99 and 4 states, the range is 5 to 94, the width 22.25 and the bounds
  // 27.25, 49.5 and 71.75.
  const double width = (sorted[sorted.size() - 1 - trimmed] - bound) / state_count;
  Numbers bounds;
  for (int i = 1; i < state_count; ++i) bounds.push_back(bound += width);
  return bounds;
}

// An interval takes one number more than its share, so the last states may get none.
Numbers EqualFrequencyBounds(const Numbers& sorted, int state_count) {
  // Ten numbers and 3 states give a share of 3 and bounds at indices 3 and 7. There are at most
  // state_count - 1 bounds, so Discretize stays within states_.
  const size_t share = sorted.size() / state_count;
  Numbers bounds;
  for (size_t i = share; i < sorted.size(); i += share + 1) bounds.push_back(sorted[i]);
  return bounds;
}

Numbers InnerBounds(DiscretizationMode mode, const Numbers& sorted, int state_count) {
  switch (mode) {
    case DiscretizationMode::kEqualWidth:
      return EqualWidthBounds(sorted, state_count);
    case DiscretizationMode::kEqualFrequency:
      return EqualFrequencyBounds(sorted, state_count);
    default:
      return {};
  }
}

}  // namespace

bool CVariable::Discretize(const CObservationTable& table) {
  const int state_count = GetStateCount();
  if (state_count < 2) return false;
  const Numbers numbers = SortedNumbers(*this, table.GetColumn(table.FindColumn(name_)));
  if (std::ssize(numbers) / kEngineSettings.min_values_per_state < state_count) return false;

  Numbers upper_bounds = InnerBounds(discretization_mode_, numbers, state_count);
  if (upper_bounds.empty()) return false;
  upper_bounds.push_back(kHighestBound);
  for (size_t i = 0; i < upper_bounds.size(); ++i) {
    states_[i]->SetInterval(
        CDoublePair(i == 0 ? kLowestBound : upper_bounds[i - 1], upper_bounds[i]));
  }
  return true;
}
