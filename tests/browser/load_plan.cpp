#include "tests/browser/load_plan.h"

#include <algorithm>
#include <utility>

size_t CLoadPlan::Add(Step step, std::vector<size_t> after, bool waits) {
  // A step that follows one that waits waits too.
  waits = waits || std::ranges::any_of(after, [&](size_t before) { return steps_[before].waits; });
  steps_.push_back({std::move(step), std::move(after), waits});
  return steps_.size() - 1;
}

CLoadPlan::COrder CLoadPlan::InPlannedOrder() && {
  COrder order;
  for (CPlannedStep& planned : steps_) {
    (planned.waits ? order.after_finish : order.now).push_back(std::move(planned.step));
  }
  return order;
}

// Those that wait come after all the others, so a step's own are taken first within either part.
CLoadPlan::COrder CLoadPlan::InDrawnOrder(CMersenneTwister& random) && {
  std::vector<bool> is_taken(steps_.size(), false);
  const auto is_ready = [&](const CPlannedStep& planned) {
    return std::ranges::all_of(planned.after, [&](size_t before) { return is_taken[before]; });
  };
  COrder order;
  for (const bool waits : {false, true}) {
    std::vector<size_t> left;
    for (size_t i = 0; i < steps_.size(); ++i) {
      if (steps_[i].waits == waits) left.push_back(i);
    }
    while (!left.empty()) {
      std::vector<size_t> ready;
      for (size_t i = 0; i < left.size(); ++i) {
        if (is_ready(steps_[left[i]])) ready.push_back(i);
      }
      const size_t pick = ready[random.RandomInt(0, static_cast<int>(ready.size()) - 1)];
      const size_t taken = left[pick];
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
      is_taken[taken] = true;
      (waits ? order.after_finish : order.now).push_back(std::move(steps_[taken].step));
    }
  }
  return order;
}
