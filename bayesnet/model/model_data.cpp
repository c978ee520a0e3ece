/*
 * Fills a case table from observations and answers probability estimates from it. Loading may
 * first create variables from the columns, then replaces case_table_ and fills it with the rows
 * between the first and last record named in data_source_. The estimating methods read that table,
 * and until one is built they return nothing, or 0 for the sample size.
 */
#include "bayesnet/model/engine_settings.h"
#include "bayesnet/model/model.h"
#include "util/logger.h"
#include "util/number_text.h"
#include "util/numbers.h"

namespace {

using Side = CObservationTable::Side;

// All or nothing: a list over the limit adds no states at all instead of a shortened set, while a
// count equal to the limit is still accepted.
void AddStatesForValues(CVariable& variable, const CStringArrayEx& values) {
  if (values.GetCount() > kEngineSettings.max_observation_states) {
    GetLogger().Printf(0, "WARNING: Cannot load %d states for variable %s from observations",
                       values.GetCount(), variable.GetName().c_str());
    return;
  }
  for (const std::string& value : values) variable.AddState(value);
}

// The row that one end of a range names. A time without a row of its own goes to the next row on
// the `inward` side, or to the outermost row when it lies beyond them all.
int RowOfRecord(const CObservationTable& table, const std::string& record, Side inward) {
  if (record.empty()) return CRowRange::kOpen;
  if (!table.IsTimeTable()) return ParseInt(record);

  // Text that does not parse as a time leaves this end of the range open, just as an empty record
  // does.
  const auto time = CObservationTable::ParseTimeValue(table.GetSpecialColumn(), record);
  if (!time) return CRowRange::kOpen;
  // With rows at times 10, 20 and 30, a first record of 15 looks later and gets the row of 20, and
  // a last record of 25 looks earlier and gets that row too. A first record of 40 has nothing
  // later, so the second search turns back to the row of 30.
  if (const int row = table.FindNearestTime(*time, inward); row != kNotFound) return row;
  return table.FindNearestTime(*time, inward == Side::kLater ? Side::kEarlier : Side::kLater);
}

}  // namespace

// Null or empty tiers select the connected variables. Each call destroys the previous table, so a
// reference returned earlier must not be used afterwards.
CCaseTable& CBayesNetModel::BuildCaseTable(const CTierList* tiers) {
  const bool has_tiers = tiers && !tiers->empty();
  case_table_ = std::make_unique<CCaseTable>(has_tiers ? tiers->GetAllVariables() : connected_);
  return *case_table_;
}

bool CBayesNetModel::LoadVariablesFromObservations(LoadColumns auto_load, const CTierList* tiers,
                                                   const CObservationTable& table) {
  SetModified();
  // Columns become variables only in a model that has none, so an existing set of variables is
  // never extended by loading.
  if (auto_load == LoadColumns::kYes && variables_.empty()) AddVariablesForColumns(table);
  return BuildCaseTable(tiers).FillFromObservations(table, GetRecordRange(table));
}

void CBayesNetModel::AddVariablesForColumns(const CObservationTable& table) {
  for (int column = 0; column < table.GetColumnCount(); ++column) {
    const std::string& name = table.GetColumnName(column);
    // When a column name occurs twice, the first column supplies the states and the later one is
    // skipped.
    if (FindVariable(name)) continue;
    AddStatesForValues(*AddVariable(name), table.DistinctValues(column));
    GetLogger().Printf(0, "Load automatically variable %s from observations", name.c_str());
  }
}

CRowRange CBayesNetModel::GetRecordRange(const CObservationTable& table) const {
  return {RowOfRecord(table, data_source_.first_record, Side::kLater),
          RowOfRecord(table, data_source_.last_record, Side::kEarlier)};
}

double CBayesNetModel::GetSampleSize() const {
  return case_table_ ? RoundNearest(case_table_->GetTotalWeight()) : 0;
}

std::optional<CEstimate> CBayesNetModel::EstimateProbability(const CProbabilityKey& key) const {
  const auto estimate = EstimateConditional(CProbabilityQuery(key));
  if (!estimate) return std::nullopt;
  // The conditional estimate covers the states of the variable by index, so a target with index 2
  // takes entry 2 of both the probabilities and the counts.
  const int state = key.GetTarget()->GetIndex();
  return CEstimate{estimate->probabilities[state], estimate->counts[state]};
}

std::optional<CConditionalEstimate> CBayesNetModel::EstimateConditional(
    const CProbabilityQuery& query) const {
  return case_table_ ? case_table_->EstimateConditional(query) : std::nullopt;
}

std::optional<CJointFrequency> CBayesNetModel::JointFrequency(
    const CStateConfiguration& configuration) const {
  return case_table_ ? case_table_->JointFrequency(configuration) : std::nullopt;
}

void CBayesNetModel::DumpCaseTable(int level) const {
  if (case_table_) case_table_->Dump(level);
}
