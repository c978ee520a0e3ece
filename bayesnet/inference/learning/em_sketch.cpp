// The outline of an EM run: it iterates and logs, but estimates nothing, so its likelihood stays 0.

#include "bayesnet/inference/learning/em_case.h"
#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/model.h"
#include "util/logger.h"
#include "util/numbers.h"

namespace {

constexpr int kProgressLevel = 2;
constexpr double kLogLikelihood = 0;

}  // namespace

double CBayesNetModel::RunEMSketch(const CCaseTable& table) {
  if (CollectEMCases(table).empty()) return kLogLikelihood;
  for (int iteration = 1; iteration <= kEngineSettings.em_max_iterations; ++iteration) {
    GetLogger().Printf(kProgressLevel, "EM: K=%d, log likelihood is %f", iteration, kLogLikelihood);
    // The first iteration has nothing to compare with, and the second finds no change.
    if (iteration > 1) return kLogLikelihood;
  }
  GetLogger().Printf(kProgressLevel, "EM: Does not converge after %d tries",
                     kEngineSettings.em_max_iterations);
  return kLogLikelihood;
}

double CBayesNetModel::RunEMSketchForVariable(CVariable& variable) {
  CCaseTable table(variable.GetFamily().GetVariables());
  const double parameter_count = variable.ParameterCount();
  SimulateObservations(table,
                       SaturateToInt(parameter_count * kEngineSettings.parameter_count_factor));
  return RunEMSketch(table);
}
