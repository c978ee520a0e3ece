#pragma once

#include <utility>
#include <vector>

#include "bayesnet/model/model.h"

// Every probability stored in a model, to be put back with its origin and in its order. The
// model's variables and their states must outlive the copy.
class CStoredProbabilitiesCopy {
 public:
  explicit CStoredProbabilitiesCopy(const CBayesNetModel& model);

  void Restore() const;

 private:
  std::vector<std::pair<CVariable*, std::vector<CProbabilityEntry>>> copies_;
};
