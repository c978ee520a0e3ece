/*
 * Keeps a copy of the stored entries of connected and unconnected variables alike, and writes them
 * back on request.
 */
#include "bayesnet/inference/learning/stored_probabilities.h"

CStoredProbabilitiesCopy::CStoredProbabilitiesCopy(const CBayesNetModel& model) {
  for (const CVariableList* variables :
       {&model.GetConnectedVariables(), &model.GetUnconnectedVariables()}) {
    for (CVariable* variable : *variables) {
      const auto entries = variable->GetProbabilityEntries();
      copies_.push_back({variable, {entries.begin(), entries.end()}});
    }
  }
}

void CStoredProbabilitiesCopy::Restore() const {
  for (const auto& [variable, entries] : copies_) {
    // Entries stored since the copy was made would otherwise survive beside the old ones. Restore
    // leaves the copy as it is, so it can be repeated.
    variable->RemoveAllProbabilityEntries();
    for (const CProbabilityEntry& entry : entries) {
      variable->SetProbabilityEntry(entry.GetValue(), entry.GetKey(),
                                    {entry.GetOrigin(), kFromCaller.tag});
    }
  }
}
