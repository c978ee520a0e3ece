// Filling a model's tables, and learning them from its observations.

#include "bayesnet/inference/learning/observed_variables.h"
#include "bayesnet/inference/learning/stored_probabilities.h"
#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/model.h"
#include "bayesnet/model/numeric/listed_distribution.h"
#include "util/logger.h"

namespace {

constexpr int kTraceLevel = 5;

void TraceRow(const CProbabilityQuery& row, const CDoubleVector& values, std::string_view tag) {
  if (!GetLogger().Wants(kTraceLevel)) return;
  GetLogger().Printf(kTraceLevel, "%s: %s=%s", std::string(tag).c_str(), row.ToString().c_str(),
                     values.ToString().c_str());
}

// Stores what `values_for` gives for each row that is to be filled, unless that is nothing.
template <typename ValuesFor>
void FillRows(CBayesNetModel& model, Fill fill, CProbabilitySource source, ValuesFor values_for) {
  for (CVariable* variable : model.GetConnectedVariables()) {
    if (!variable->HasStates()) continue;
    for (const CProbabilityQuery& row : variable->GetTableRows()) {
      // A row counts as present only when all its probabilities are stored. One that is partly
      // stored is replaced as a whole, so that its values come from one source and sum to 1.
      if (fill == Fill::kMissing && model.GetConditionalProbabilities(row).is_complete) continue;
      if (const std::optional<CDoubleVector> values = values_for(row)) {
        model.SetConditionalProbabilities(*values, row, source);
        TraceRow(row, *values, source.tag);
      }
    }
  }
}

// Calls next_weight once for each state, in order, then scales the results to sum to 1. Three
// weights of 1 become 1/3 each.
template <typename NextWeight>
CDoubleVector NormalizedRow(const CProbabilityQuery& row, NextWeight next_weight) {
  CDoubleVector values(row.GetTarget()->GetStateCount());
  for (double& value : values) value = next_weight();
  values.NormalizeTo(1);
  return values;
}

}  // namespace

void CBayesNetModel::SetUniformParameters(Fill fill) {
  FillRows(*this, fill, kFromUniformStart,
           [](const CProbabilityQuery& row) { return NormalizedRow(row, [] { return 1.0; }); });
}

// Every state of every filled row takes one draw from the model's generator, so the values depend
// on the order of variables and rows and on earlier draws.
void CBayesNetModel::SetRandomParameters(Fill fill) {
  FillRows(*this, fill, kFromRandomStart, [&](const CProbabilityQuery& row) {
    return NormalizedRow(row, [&] { return random_.UniformInRange(); });
  });
}

// The caller chooses the origin, by which Learn later finds the rows to remove, while the tag
// stays that of counts. A row without an estimate is left as it was.
void CBayesNetModel::SetParametersFromCounts(Origin origin, Fill fill) {
  if (!case_table_) return;
  FillRows(*this, fill, {origin, kFromCounts.tag}, [&](const CProbabilityQuery& row) {
    const auto estimate = EstimateConditional(row);
    return estimate ? std::optional(estimate->probabilities) : std::nullopt;
  });
}

void CBayesNetModel::InitParameters(Fill fill) {
  switch (kEngineSettings.em_initialisation) {
    case EMInitialisation::kUniform:
      return SetUniformParameters(fill);
    case EMInitialisation::kRandom:
      return SetRandomParameters(fill);
    case EMInitialisation::kNone:
      return;
  }
}

// Old estimates go first, then the observations are loaded and counted, and InitParameters comes
// last. Without observation columns, loading and counting are skipped and InitParameters alone
// fills tables.
bool CBayesNetModel::Learn(CLearnOptions options, const CTierList* tiers) {
  if (!HasNoObservations(*this, "tables")) return false;
  // Must be taken before the removals below, or a failed load would have nothing to put back.
  const CStoredProbabilitiesCopy before(*this);
  // EM estimates outlive relearning unless the caller asks to drop them, while the three origins
  // below are removed each time.
  if (options.drop_em_estimates) RemoveProbabilitiesByOrigin(Origin::kEM);
  for (const Origin origin : {Origin::kCounted, Origin::kDerived, Origin::kInitial}) {
    RemoveProbabilitiesByOrigin(origin);
  }
  if (observations_.GetColumnCount() > 0) {
    // Has to come before loading, which reads the observations.
    if (options.discretize) {
      for (CVariable* variable : connected_) variable->Discretize(observations_);
    }
    if (!LoadVariablesFromObservations(options.auto_load, tiers, observations_)) {
      before.Restore();
      return false;
    }
    SetParametersFromCounts(Origin::kCounted);
  }
  InitParameters();
  return true;
}

bool CBayesNetModel::LearnUsingTiers(CLearnOptions options, UseTiers use_tiers) {
  return Learn(options, use_tiers == UseTiers::kYes ? &tiers_ : nullptr);
}

bool CBayesNetModel::LoadObservationsAndLearn(CDataSource source, CLearnOptions options,
                                              UseTiers use_tiers) {
  // Learn checks this too, but by then the data source and the observations would already have
  // been replaced.
  if (!HasNoObservations(*this, "tables")) return false;
  data_source_ = std::move(source);
  // The reader reports its own faults, and learning goes on with whatever it has read.
  LoadDataFile(data_source_.file_name, observations_);
  return LearnUsingTiers(options, use_tiers);
}

bool CBayesNetModel::LoadDataFile(std::string_view file_name, CObservationTable& table) const {
  return table.LoadFile(GetFilePath(file_name),
                        {.required_columns = GetVariableNames(), .hook_argument = 0});
}

// Averages the key's probability over the given states: each state is added to the givens for one
// lookup, and its own probability, looked up without those givens, is the weight. Values 0.2 and
// 0.6 under weights 0.25 and 0.75 give 0.05 + 0.45 = 0.5. One missing probability on either side
// means no result.
std::optional<double> CBayesNetModel::ExpectedValue(const CProbabilityKey& key,
                                                    const CStateList& states) const {
  std::vector<CProbabilityKey> conditional_keys;
  std::vector<CProbabilityKey> state_keys;
  for (const CState* state : states) {
    CStateList givens = key.GetGivens();
    givens.AddUnique(state);
    // Both lists grow together, so a conditional and its weight share an index.
    conditional_keys.emplace_back(key.GetTarget(), std::move(givens));
    state_keys.emplace_back(state);
  }
  const CStoredProbabilities conditionals = LookupProbabilities(conditional_keys);
  const CStoredProbabilities weights = LookupProbabilities(state_keys);
  if (!conditionals.is_complete || !weights.is_complete) return std::nullopt;
  return CEmpiricalDistribution(conditionals.values, weights.values).Mean();
}
