/*
 * Codes observations as records and stores equal ones merged. AddRecord finds the shared row by a
 * key of decoded states, adds the weight to it and logs the single addition in `added`, while the
 * row's `positions` point back into that log. Filling and column removal both go through
 * AddRecord, which keeps rows, log and total weight in step. A linked table over the same columns
 * holds expected completions; Copy and RemoveColumn carry it along, and Clear drops it.
 */
#include "bayesnet/model/data/case_table.h"

#include <algorithm>
#include <utility>

#include "bayesnet/model/variable.h"
#include "util/char_set.h"
#include "util/logger.h"
#include "util/number_text.h"

namespace {

CIntVector Decoded(CIntVector record) {
  // Imputed codes become plain state indices: -3 gives 1, while -1 stays missing.
  for (int& code : record) code = DecodeStateCode(code);
  return record;
}

// Nothing unless the cell holds a number and no more.
std::optional<double> NumberIn(std::string_view cell) {
  // The check below relies on TakeDouble leaving in `cell` what follows the number, so a trailing
  // blank passes and a trailing letter does not.
  const auto number = TakeDouble(cell);
  const auto is_blank = [](char c) { return g_WhiteSpace.Contains(c); };
  return std::ranges::all_of(cell, is_blank) ? number : std::nullopt;
}

int CodeOfCell(const CVariable& variable, std::string_view cell) {
  if (CObservationTable::IsMissing(cell)) return kMissingCode;
  // Names go before values: a state named 3 wins over another whose interval holds 3.
  if (const CState* named = variable.FindState(cell)) return named->GetIndex();
  const auto number = NumberIn(cell);
  const CState* state = number ? variable.FindStateByValue(*number) : nullptr;
  return state ? state->GetIndex() : kMissingCode;
}

// Needs at least one row, or the upper bound would fall below 0. Of 10 rows, 5 to 100 becomes 5 to
// 9 and a fully open range 0 to 9. A reversed 8 to 3 becomes 3 to 3, so the result is never empty.
CRowRange Clamp(CRowRange range, int row_count) {
  const int last = range.last < 0 ? row_count - 1 : std::min(range.last, row_count - 1);
  return {std::clamp(range.first, 0, last), last};
}

std::string FormatWeight(double weight) { return FormatDouble(weight, TrailingZeros::kCut); }

}  // namespace

void CCaseTable::Copy(const CCaseTable& other) {
  if (&other == this) return;
  records_ = other.records_;
  // Built over this table's own columns, and put in place of the old linked table once it is
  // filled.
  auto linked = other.linked_ ? std::make_unique<CCaseTable>(columns_) : nullptr;
  if (linked) linked->Copy(*other.linked_);
  linked_ = std::move(linked);
}

void CCaseTable::CopyIfSameColumns(const CCaseTable& other) {
  if (columns_.HasSameMembers(other.columns_)) Copy(other);
}

void CCaseTable::Clear() {
  // This resets the key type too, so a refill has to set it again.
  records_ = {};
  DeleteLinkedTable();
}

CVariable* CCaseTable::GetColumnVariable(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[column] : nullptr;
}

int CCaseTable::FindColumn(const CVariable& variable) const {
  for (int column = 0; column < GetColumnCount(); ++column) {
    if (columns_[column]->GetName() == variable.GetName()) return column;
  }
  return kNotFound;
}

void CCaseTable::RemoveColumn(const CVariable& variable) {
  // Compares addresses, unlike FindColumn, which goes by name. The linked table was built from
  // these same pointers, so the call on it below finds the variable too.
  const auto found = std::ranges::find(columns_, &variable);
  if (found == columns_.end()) return;
  const int column = static_cast<int>(found - columns_.begin());
  // Erased before the records are added again, because AddRecord checks their length against the
  // new column count.
  columns_.erase(found);

  const Records old = std::exchange(records_, {});
  records_.key_type = old.key_type;
  // Replays the additions in their old order, so positions and times hold while rows merge.
  // Removing the second column from (0, 1) of weight 2 and (0, 2) of weight 3 leaves one row (0)
  // of weight 5.
  for (const AddedRecord& added : old.added) {
    CIntVector record = old.rows.begin()[added.row].record;
    record.RemoveAt(column);
    AddRecord(record, added.weight, added.time);
  }
  if (linked_) linked_->RemoveColumn(variable);
}

bool CCaseTable::AddRecord(const CIntVector& record, double weight, std::optional<TimeValue> time) {
  if (record.GetCount() != GetColumnCount() || (IsTimeKeyed() && !time)) return false;
  const std::string key = MakeRecordKey(record);
  Row& row = records_.rows.FindOrAdd(key, Row{key, Decoded(record)});
  row.weight += weight;
  // The count is read before the push below, so it is the position that this addition is about to
  // take. Swapping the two lines would shift it by one.
  row.positions.push_back(GetOccurrenceCount());
  // The row index is the distance from the first row, which relies on the rows lying side by side
  // in memory.
  records_.added.push_back({static_cast<int>(&row - &RowAt(0)), weight, time.value_or(0)});
  records_.total_weight += weight;
  return true;
}

bool CCaseTable::FillFromObservations(const CObservationTable& table, CRowRange range) {
  Clear();
  // Set before the first AddRecord, which consults it, and kept even when the table has no rows.
  records_.key_type = table.GetSpecialColumn();
  if (table.GetRowCount() == 0) return false;

  CIntArray sources;
  for (const CVariable* variable : columns_) {
    sources.push_back(table.FindColumn(variable->GetName()));
  }

  const auto [first, last] = Clamp(range, table.GetRowCount());
  CIntVector record(GetColumnCount());
  for (int row = first; row <= last; ++row) {
    for (int column = 0; column < GetColumnCount(); ++column) {
      record.Set(column, CodeOfCell(*columns_[column], table.GetCell(sources[column], row)));
    }
    // A row of a count table enters as one addition weighted by its count, not as that many
    // additions.
    AddRecord(record, table.IsCountTable() ? table.GetCountValue(row) : 1, table.GetRowTime(row));
  }
  return true;
}

std::optional<CIntVector> CCaseTable::GetRecord(int row) const {
  return HasRow(row) ? std::optional(RowAt(row).record) : std::nullopt;
}

CDoubleVector CCaseTable::GetWeights() const {
  CDoubleVector weights(GetRecordCount());
  for (int row = 0; row < GetRecordCount(); ++row) weights.Set(row, GetWeight(row));
  return weights;
}

// Counts distinct rows, whatever their weight or number of occurrences.
int CCaseTable::CountCompleteRecords() const {
  const auto is_complete = [](const Row& row) { return !HasMissingValue(row.record); };
  const auto own = static_cast<int>(std::ranges::count_if(records_.rows, is_complete));
  return own + (linked_ ? linked_->CountCompleteRecords() : 0);
}

bool CCaseTable::HasMissingValueWithZeroSecondValue() const {
  for (int column = 0; column < GetColumnCount(); ++column) {
    // Gaps in columns with a non-zero second value are tolerated. The linked table is not looked
    // at.
    if (columns_[column]->GetSecondUserValue() != 0) continue;
    const auto lacks_it = [&](const Row& row) { return IsMissingAt(row.record, column); };
    if (std::ranges::any_of(records_.rows, lacks_it)) return true;
  }
  return false;
}

void CCaseTable::Dump(int level) const {
  CLogger& logger = GetLogger();
  // Leaves early so that no text is built for a level that is not logged.
  if (!logger.Wants(level)) return;
  logger.Printf(level, "Totol %s record(s)", FormatWeight(GetTotalWeight()).c_str());

  std::string header = "$count\t";
  for (const CVariable* variable : columns_) header += variable->GetName() + '\t';
  logger.Write(level, header);

  for (const Row& row : records_.rows) {
    std::string line = FormatWeight(row.weight) + '\t';
    for (int column = 0; column < GetColumnCount(); ++column) {
      const CState* state = columns_[column]->FindStateByIndex(row.record[column]);
      line.append(state ? std::string_view(state->GetName()) : kMissingCell) += '\t';
    }
    logger.Write(level, line);
  }
}

std::optional<CIntVector> CCaseTable::GetRecordByOccurrence(int position) const {
  return HasOccurrence(position) ? GetRecord(records_.added[position].row) : std::nullopt;
}

bool CCaseTable::IsTimeKeyed() const {
  return records_.key_type == kTimeColumn || records_.key_type == kDateColumn;
}

TimeValue CCaseTable::GetRecordTime(int position) const {
  return IsTimeKeyed() && HasOccurrence(position) ? records_.added[position].time : 0;
}

std::vector<CCaseTable::Occurrence> CCaseTable::FindOccurrences(int row) const {
  if (!HasRow(row)) return {};
  const std::vector<int>& positions = RowAt(row).positions;
  // There is a first position, since a row comes into being in AddRecord, which gives it one at
  // once.
  if (!IsTimeKeyed()) return {{positions.front(), GetWeight(row)}};
  std::vector<Occurrence> occurrences;
  occurrences.reserve(positions.size());
  for (const int position : positions) {
    occurrences.push_back({position, records_.added[position].weight});
  }
  return occurrences;
}

CCaseTable& CCaseTable::ResetExpectedTable() {
  // Destroys the former linked table, so references to it end here.
  linked_ = std::make_unique<CCaseTable>(columns_);
  return *linked_;
}

CStateList CCaseTable::GetEvidence(const CIntVector& record) const {
  // No column has the index kNotFound, so no state is set aside as the target.
  return SplitRecordAtTarget(record, kNotFound).evidence;
}

CCaseTable::TargetRecord CCaseTable::SplitRecordAtTarget(const CIntVector& record,
                                                         int target_column) const {
  TargetRecord split;
  // The shorter length bounds the loop, so a truncated record is read as far as it goes.
  for (int column = 0; column < std::min(GetColumnCount(), record.GetCount()); ++column) {
    const CState* state = columns_[column]->FindStateByIndex(record[column]);
    // Comes before the target test, so a target without arcs is skipped as well and stays null.
    if (!state || !columns_[column]->HasArcs()) continue;
    if (column == target_column) {
      split.target = state;
    } else {
      split.evidence.push_back(state);
    }
  }
  return split;
}

std::optional<CCaseTable::IncompleteRecord> CCaseTable::SplitRecord(
    const CIntVector& record) const {
  CVariableList missing;
  for (int column = 0; column < GetColumnCount(); ++column) {
    CVariable* variable = columns_[column];
    // Reads all columns, so unlike in SplitRecordAtTarget the record must have the full length.
    if (record[column] == kMissingCode && variable->HasArcs()) missing.push_back(variable);
  }
  if (missing.empty()) return std::nullopt;
  return IncompleteRecord{std::move(missing), GetEvidence(record)};
}

std::optional<CCaseTable::Completions> CCaseTable::GetCompletions(const CIntVector& record) const {
  auto split = SplitRecord(record);
  if (!split) return std::nullopt;
  // The observed states are common to all the configurations, so they are kept once beside the
  // list.
  return Completions{split->missing.EnumerateConfigurations(), std::move(split->observed)};
}
