/*
 * Keeps the table in memory as one list of column names and a row of cells for each observation. A
 * row has as many cells as there are columns: AddColumn lengthens the rows, and SetRow and AddRow
 * pass theirs through FitToColumns. HasCell relies on that, since it checks the column against the
 * names alone. The special column's name is no part of that list; it decides whether rows keep a
 * time or a count, and how a time is read and written.
 */
#include "bayesnet/model/data/observation_table.h"

#include <algorithm>
#include <climits>
#include <unordered_set>
#include <utility>

#include "bayesnet/model/model_extension.h"
#include "util/date_text.h"
#include "util/number_text.h"

void CObservationTable::Clear() {
  columns_.clear();
  ClearRows();
}

int CObservationTable::AddColumn(const std::string& name) {
  // Names match without regard to case, so adding "Age" to a table with "age" returns the old
  // index and keeps the old spelling.
  if (const int column = FindColumn(name); column != kNotFound) return column;
  columns_.push_back(name);
  for (Row& row : rows_) row.cells.emplace_back(kMissingCell);
  return GetColumnCount() - 1;
}

void CObservationTable::AddColumns(const CStringList& names) {
  for (const std::string& name : names) AddColumn(name);
}

CStringArrayEx CObservationTable::GetColumnFirstRows(int column, int row_count) const {
  if (!columns_.HasIndex(column)) return {};
  CStringArrayEx cells;
  for (int row = 0; row < std::min(row_count, GetRowCount()); ++row) {
    cells.emplace_back(GetCell(column, row));
  }
  return cells;
}

CStringArrayEx CObservationTable::DistinctValues(int column) const {
  CStringArrayEx values;
  // The missing cell starts out as seen and so never enters the list. The set holds views into the
  // rows, which do not change here.
  std::unordered_set<std::string_view> seen = {kMissingCell};
  for (int row = 0; row < GetRowCount(); ++row) {
    const std::string_view cell = GetCell(column, row);
    if (seen.insert(cell).second) values.emplace_back(cell);
  }
  return values;
}

std::string_view CObservationTable::GetCell(int column, int row) const {
  return HasCell(column, row) ? rows_[row].cells[column] : kMissingCell;
}

void CObservationTable::SetCell(int column, int row, std::string text) {
  if (HasCell(column, row)) rows_[row].cells[column] = std::move(text);
}

std::optional<double> CObservationTable::GetNumber(std::string_view column_name, int row) const {
  const std::string_view cell = GetCell(FindColumn(column_name), row);
  if (IsMissing(cell)) return std::nullopt;
  return ParseDouble(cell);
}

void CObservationTable::ApplyCellHook(int hook_argument) {
  CModelExtension* extension = GetModelExtension();
  if (!extension) return;
  // The extension sees the cells as they were before the hook, so no result depends on which cells
  // were rewritten first. When it gives no number, the cell stays.
  const CObservationTable before = *this;
  for (int row = 0; row < GetRowCount(); ++row) {
    for (int column = 0; column < GetColumnCount(); ++column) {
      const CModelExtension::Cell cell{before, hook_argument, columns_[column], row};
      const auto number = IsMissing(GetCell(column, row)) ? extension->OnMissingCell(cell)
                                                          : extension->OnPresentCell(cell);
      if (number) SetCell(column, row, FormatDouble(*number, TrailingZeros::kCut));
    }
  }
}

CStringArrayEx CObservationTable::GetRow(int row) const {
  return HasRow(row) ? rows_[row].cells : CStringArrayEx();
}

void CObservationTable::SetRow(int row, CStringArrayEx cells) {
  if (HasRow(row)) rows_[row].cells = FitToColumns(std::move(cells));
}

int CObservationTable::AddRow(TimeValue time, int count, CStringArrayEx cells) {
  rows_.push_back({.cells = FitToColumns(std::move(cells)),
                   .time = IsTimeTable() ? time : 0,
                   .count = IsCountTable() ? count : 0});
  return GetRowCount() - 1;
}

CStringArrayEx CObservationTable::FitToColumns(CStringArrayEx cells) const {
  // Cuts and pads in one step: for three columns, "a" becomes "a", "*", "*", and a fourth cell is
  // dropped.
  cells.resize(columns_.size(), std::string(kMissingCell));
  return cells;
}

bool CObservationTable::RowHasMissing(const CStringArrayEx& cells) {
  return Contains(cells, kMissingCell);
}

void CObservationTable::RemoveRowsWithMissing() {
  std::erase_if(rows_, [](const Row& row) { return RowHasMissing(row.cells); });
}

void CObservationTable::ReverseRows() { std::ranges::reverse(rows_); }

bool CObservationTable::IsTimeTable() const {
  return special_column_ == kTimeColumn || special_column_ == kDateColumn;
}

int CObservationTable::GetTotalCount() const {
  if (!IsCountTable()) return GetRowCount();
  // Two rows of 2000000000 add up to 4000000000, which needs the wider type; the result is then
  // capped at INT_MAX.
  int64_t total = 0;
  for (const Row& row : rows_) total += row.count;
  return static_cast<int>(std::min<int64_t>(total, INT_MAX));
}

std::string CObservationTable::FormatRowTime(int row) const {
  return FormatTimeValue(special_column_, GetRowTime(row));
}

std::string CObservationTable::FormatTimeValue(std::string_view special_column, TimeValue time) {
  if (special_column == kDateColumn) return FormatDate(time);
  if (special_column == kTimeColumn) return FormatTime(time);
  return {};
}

std::optional<TimeValue> CObservationTable::ParseTimeValue(std::string_view special_column,
                                                           std::string_view text) {
  if (special_column == kDateColumn) return ParseDate(text);
  if (special_column == kTimeColumn) return ParseTime(text);
  return std::nullopt;
}

int CObservationTable::FindTime(TimeValue time) const {
  const int row = FindNearestTime(time, Side::kLater);
  // Without a row the time reads as 0. Seeking 0 then passes the test, yet the result is still
  // kNotFound.
  return GetRowTime(row) == time ? row : kNotFound;
}

int CObservationTable::FindNearestTime(TimeValue time, Side side) const {
  if (!IsTimeTable()) return kNotFound;
  // True when b lies on the wrong side of a. For rows at 30, 10 and 20 and a sought 15, kLater
  // passes over 10 and moves from 30 to 20, while kEarlier gives 10. The rows need no order.
  const auto is_beyond = [&](TimeValue a, TimeValue b) {
    return side == Side::kLater ? a > b : a < b;
  };
  int nearest = kNotFound;
  for (int row = 0; row < GetRowCount(); ++row) {
    if (is_beyond(time, rows_[row].time)) continue;
    if (nearest == kNotFound || is_beyond(rows_[nearest].time, rows_[row].time)) nearest = row;
  }
  return nearest;
}

// Without a time column all times are 0, so the rows keep their order.
void CObservationTable::SortByTime() { std::ranges::stable_sort(rows_, {}, &Row::time); }
