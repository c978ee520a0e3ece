#include "bayesnet/model/model.h"
#include "util/logger.h"
#include "util/number_text.h"
#include "util/numbers.h"

namespace {

int WholePercent(double part, double whole) { return SaturateToInt(part * 100 / whole); }

CValueList<CProbabilityQuery> TableRows(const CVariableList& variables) {
  CValueList<CProbabilityQuery> rows;
  for (CVariable* variable : variables) rows.Append(variable->GetTableRows());
  return rows;
}

}  // namespace

std::string CBayesNetModel::FormatProbabilityVector(const CDoubleVector& values) {
  const auto format = [](double value) {
    return value < 0 ? "*" : FormatDouble(value, TrailingZeros::kKeep);
  };
  return '(' + JoinAsText(values, ",", format) + ')';
}

void CBayesNetModel::DumpLocalTables(int level) const {
  if (!GetLogger().Wants(level)) return;
  for (const CProbabilityQuery& row : TableRows(connected_)) {
    GetLogger().Printf(level, "LOCAL: %s=%s", row.ToString().c_str(),
                       FormatProbabilityVector(GetConditionalProbabilities(row).values).c_str());
  }
}

void CBayesNetModel::ReportMissingProbabilities(int level) const {
  if (!GetLogger().Wants(level)) return;
  std::vector<CProbabilityQuery> rows = TableRows(connected_);
  std::erase_if(rows,
                [&](const auto& row) { return GetConditionalProbabilities(row).is_complete; });
  if (rows.empty()) return;
  GetLogger().Write(level, "MISSING: The following conditional probabilities are missing");
  for (const CProbabilityQuery& row : rows) {
    GetLogger().Printf(level, "MISSING: %s", row.ToString().c_str());
  }
}

std::optional<int> CBayesNetModel::CompleteRecordRatio() const {
  if (!case_table_) return std::nullopt;
  const auto ratio_of = [&](const CCaseTable& table) {
    return WholePercent(table.CountCompleteRecords(), connected_.ConfigurationCount());
  };
  if (case_table_->GetColumns().HasSameMembers(connected_)) return ratio_of(*case_table_);
  CCaseTable table(connected_);
  table.FillFromObservations(observations_);
  return ratio_of(table);
}

std::optional<CCoverage> CBayesNetModel::ProbabilityCoverage() const {
  int keys = 0;
  int stored = 0;
  int non_uniform = 0;
  for (CVariable* variable : connected_) {
    for (const CProbabilityKey& key : variable->GetTableKeys()) {
      const CProbabilityEntry* entry = variable->FindProbabilityEntry(key.GetKeyText());
      ++keys;
      if (entry) ++stored;
      if (entry && entry->GetOrigin() != Origin::kInitial) ++non_uniform;
    }
  }
  if (keys == 0) return std::nullopt;
  return CCoverage{WholePercent(stored, keys), WholePercent(non_uniform, keys)};
}
