#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bayesnet/model/numeric/arrays.h"
#include "platform/local_time.h"
#include "util/text.h"

inline constexpr std::string_view kMissingCell = "*";

// The special first columns that mean something to a table.
inline constexpr std::string_view kTimeColumn = "$time";
inline constexpr std::string_view kDateColumn = "$date";
inline constexpr std::string_view kCountColumn = "$count";

// Observations as text: named columns, rows of cells, and perhaps a special first column that gives
// each row a time stamp or a count. Column names compare ignoring case. Reads outside the table
// give a missing cell, an empty list or 0, and writes outside it are ignored.
class CObservationTable {
 public:
  struct LoadOptions {
    CStringList required_columns = {};  // Those that the file lacks are added, with missing cells.
    std::optional<int> hook_argument = {};  // With one, the load ends with ApplyCellHook.
  };

  enum class Side { kEarlier, kLater };

  CObservationTable() = default;
  explicit CObservationTable(std::string_view special_column) : special_column_(special_column) {}

  void Assign(const CObservationTable& other) { *this = other; }
  void Clear();  // The special column stays.
  void ClearRows() { rows_.clear(); }

  // Columns

  int GetColumnCount() const { return columns_.GetCount(); }
  const CStringArrayEx& GetColumnNames() const { return columns_; }
  const std::string& GetColumnName(int column) const { return columns_.GetAt(column); }  // Throws.
  int FindColumn(std::string_view name) const { return columns_.FindNoCase(name); }

  // The index of the column, which is added with missing cells unless it exists.
  int AddColumn(const std::string& name);
  void AddColumns(const CStringList& names);

  CStringArrayEx GetColumn(int column) const { return GetColumnFirstRows(column, GetRowCount()); }
  CStringArrayEx GetColumnFirstRows(int column, int row_count) const;

  // In order of first appearance, and without the missing cell.
  CStringArrayEx DistinctValues(int column) const;

  // Cells

  static bool IsMissing(std::string_view cell) { return cell == kMissingCell; }
  std::string_view GetCell(int column, int row) const;  // Valid until the table changes.
  void SetCell(int column, int row, std::string text);

  // The number that the cell begins with, else 0. Nothing for a missing cell.
  std::optional<double> GetNumber(std::string_view column_name, int row) const;

  // Lets the process-wide model extension, if there is one, rewrite the cells.
  void ApplyCellHook(int hook_argument);

  // Rows. One that is given is cut, or filled up with missing cells, to fit the columns.

  int GetRowCount() const { return static_cast<int>(rows_.size()); }
  CStringArrayEx GetRow(int row) const;
  void SetRow(int row, CStringArrayEx cells);

  // Returns its index. Only a time table keeps the time, and only a count table the count.
  int AddRow(TimeValue time, int count, CStringArrayEx cells);

  CStringArrayEx MakeMissingRow() const { return FitToColumns({}); }
  static bool RowHasMissing(const CStringArrayEx& cells);
  void RemoveRowsWithMissing();
  void ReverseRows();

  // The special column

  const std::string& GetSpecialColumn() const { return special_column_; }  // Empty without one.
  bool IsTimeTable() const;                                                // Of times or of dates.
  bool IsCountTable() const { return special_column_ == kCountColumn; }

  int GetCountValue(int row) const { return HasRow(row) ? rows_[row].count : 0; }
  int GetTotalCount() const;  // Without counts, the number of rows.

  TimeValue GetRowTime(int row) const { return HasRow(row) ? rows_[row].time : 0; }
  std::string FormatRowTime(int row) const;

  // A time as that special column holds it. Empty, or nothing, for a column of another kind.
  static std::string FormatTimeValue(std::string_view special_column, TimeValue time);
  static std::optional<TimeValue> ParseTimeValue(std::string_view special_column,
                                                 std::string_view text);

  // Both give the first such row, or kNotFound. The nearest may have that very time.
  int FindTime(TimeValue time) const;
  int FindNearestTime(TimeValue time, Side side) const;
  void SortByTime();  // Stable.

  // Files. Faults are logged at level 0. A line with too many or too few fields is skipped; an
  // invalid time stamp ends the load with false and keeps the rows before it.

  // Fields are separated by commas, or else by tabs and blanks.
  bool LoadFile(const std::string& path, const LoadOptions& options);
  bool Load(const std::string& path, const LoadOptions& options, std::string_view delimiters);
  bool Save(const std::string& path, char delimiter) const;

 private:
  struct Row {
    CStringArrayEx cells;
    TimeValue time;
    int count;
  };

  enum class LoadResult { kLoaded, kUnreadable, kOtherDelimiters, kInvalidTimeStamp };

  bool HasRow(int row) const { return row >= 0 && row < GetRowCount(); }
  bool HasCell(int column, int row) const { return columns_.HasIndex(column) && HasRow(row); }
  CStringArrayEx FitToColumns(CStringArrayEx cells) const;

  LoadResult Read(const std::string& path, const LoadOptions& options, std::string_view delimiters);
  void SetHeader(CStringList fields);
  bool AddDataLine(CStringList fields);

  std::string special_column_;
  CStringArrayEx columns_;
  std::vector<Row> rows_;
};
