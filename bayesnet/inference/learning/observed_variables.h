#pragma once

#include <string_view>

#include "bayesnet/model/model.h"

// Learning sees a hard-observed variable cut off from its parents, and its state in place of the
// records. While any variable is hard-observed this logs them at level 0, as "Cannot learn the
// tables while variables are observed: C=0" for `what` "tables", and gives false.
bool HasNoObservations(const CBayesNetModel& model, std::string_view what);
