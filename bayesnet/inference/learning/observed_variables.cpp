/*
 * Gathers the hard-observed variables and, if there are some, joins their evidence texts into one
 * log line that explains the refusal.
 */
#include "bayesnet/inference/learning/observed_variables.h"

#include <string>

#include "util/logger.h"

bool HasNoObservations(const CBayesNetModel& model, std::string_view what) {
  const CVariableList observed = model.GetHardObservedVariables();
  if (observed.empty()) return true;
  const std::string states = JoinAsText(
      observed, ",", [](const CVariable* variable) { return variable->GetEvidenceText(); });
  // A string_view need not end in a null, which %s relies on, hence the copy.
  GetLogger().Printf(0, "Cannot learn the %s while variables are observed: %s",
                     std::string(what).c_str(), states.c_str());
  return false;
}
