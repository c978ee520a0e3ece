#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "util/mersenne_twister.h"

// The steps of one load, each with the steps that must come before it. A step may wait for
// CBrowserWindow::FinishStalledLoads, and then so does every step after it.
class CLoadPlan {
 public:
  using Step = std::function<void()>;

  struct COrder {
    std::vector<Step> now;
    std::vector<Step> after_finish;  // What waits for FinishStalledLoads.
  };

  // Returns the step's number, by which later steps name it.
  size_t Add(Step step, std::vector<size_t> after = {}, bool waits = false);

  // In the order in which the steps were added, which must keep every step after its own.
  COrder InPlannedOrder() &&;

  // In any order that keeps every step after its own, drawn from `random`.
  COrder InDrawnOrder(CMersenneTwister& random) &&;

 private:
  struct CPlannedStep {
    Step step;
    std::vector<size_t> after;
    bool waits = false;
  };

  std::vector<CPlannedStep> steps_;
};
