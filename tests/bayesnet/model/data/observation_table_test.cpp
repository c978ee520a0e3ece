/*
 * Checks how delimited text becomes a table of cells and how that table is read, changed and
 * saved. Most cases load a small file and compare the whole table in its saved form, so loading
 * and saving are tested together. Column names are matched without regard to case, and "*" stands
 * for a missing cell. A leading special column gives the rows their stamps or counts and is kept
 * apart from the ordinary columns.
 */
#include "bayesnet/model/data/observation_table.h"

#include <climits>

#include "bayesnet/model/model_extension.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/date_text.h"

namespace {

// The options are used for the load alone, and the returned table no longer needs the file.
CObservationTable Loaded(std::string_view text,
                         const CObservationTable::LoadOptions& options = {}) {
  const CTempFolder folder;
  CObservationTable table;
  CHECK(table.LoadFile(folder.Write("data.txt", text), options));
  return table;
}

// The saved file, with "|" between the fields and ";" after each line.
std::string Saved(const CObservationTable& table) {
  // Saving ends each line with "\r\n", so even an empty table yields one ";" for its header.
  const CTempFolder folder;
  CHECK(table.Save(folder.PathOf("saved.txt"), '|'));
  return ReplaceAll(folder.Read("saved.txt"), "\r\n", ";");
}

}  // namespace

TEST_CASE("Data files load whatever their delimiters, comments and special column") {
  // Runs of delimiters count as one, so ",x,,y," has two cells. A comment sign must open the line:
  // " #" is a cell. In a file with one column a space belongs to the cell. Counts that are not
  // positive numbers become 1, and a $weight column is dropped.
  const struct {
    std::string_view file;
    std::string_view table;
  } kCases[] = {
      {"A,B\r\nx,*\r\n", "A|B;x|*;"},
      {"A\tB\nx  y", "A|B;x|y;"},
      {"A\nx y\n", "A;x y;"},
      {"# a note\n\n,,\nA, B\n// x,y\n #,y\n,x,,y,\n", "A| B; #|y;x|y;"},
      {"$date,A\n3/4/05,x\n", "$date|A;03/04/2005|x;"},
      {"$time A\n1:02:03 x\n", "$time|A;01:02:03|x;"},
      {"$count,A\n12,w\n0,x\n-3,y\nmany,z\n", "$count|A;12|w;1|x;1|y;1|z;"},
      {"$weight,A\n12,x\n", "A;x;"},
      {"", ";"},
  };
  for (const auto& row : kCases) {
    CAPTURE(row.file);
    CHECK(Saved(Loaded(row.file)) == row.table);
  }
}

TEST_CASE("Required columns are added, and a ragged line is logged and skipped") {
  const CLogCapture log;
  // "b" is already there as B, so C alone is added, and its cells are missing.
  const auto table = Loaded("A,B\n1,2,3\n4\n5,6\n", {.required_columns = {"C", "b"}});
  CHECK(Saved(table) == "A|B|C;5|6|*;");
  // One line has too many cells and the other too few; each is logged once.
  CHECK(log.Lines().size() == 2);
  CHECK(log.HasLineWith("data.txt has mismatched columns in line: 1,2,3."));
}

TEST_CASE("A line of megabytes is read whole, and logged whole when it does not fit") {
  // Two million characters go beyond any line buffer of modest fixed size.
  const std::string cell(2'000'000, 'x');
  const CLogCapture log;
  const auto table = Loaded("A,B\n" + cell + ",y\n" + cell + "\nz,y\n");
  CHECK(table.GetRowCount() == 2);
  CHECK(table.GetCell(0, 0).size() == cell.size());
  CHECK(log.HasLineWith("mismatched columns in line: " + cell + "."));
}

TEST_CASE("An invalid time stamp fails the load, and the rows before it stay") {
  const CTempFolder folder;
  const CLogCapture log;
  CObservationTable table;
  // Loading stops at the bad stamp, so the valid row after it is not read either.
  CHECK_FALSE(table.LoadFile(folder.Write("a.txt", "$date,A\n3/4/05,x\nsoon,y\n3/5/05,z\n"), {}));
  CHECK(log.Lines() == CStringList{"ERROR: Invalid time stamp soon."});
  CHECK(Saved(table) == "$date|A;03/04/2005|x;");
}

TEST_CASE("A missing file empties the table and is reported for each set of delimiters") {
  const CTempFolder folder;
  const CLogCapture log;
  CObservationTable table = Loaded("$count,A\n2,x\n");
  CHECK_FALSE(table.LoadFile(folder.PathOf("none.txt"), {}));
  // The load tries two sets of delimiters, and each attempt reports the file.
  CHECK(log.Lines().size() == 2);
  CHECK(log.HasLineWith("none.txt does not exist or has failed to read."));
  // The earlier rows and the $count column are gone as well.
  CHECK(Saved(table) == ";");
  CHECK_FALSE(table.Save(folder.PathOf("none\\saved.txt"), ','));
}

TEST_CASE("Cells outside the table read as missing, and rows always fit the columns") {
  CObservationTable table = Loaded("A,B\n2.5kg,y\n*,x\nq,y\n");
  // The table has three rows and two columns, so 3 is just past the last row. The saved text
  // further down shows that no "z" was written anywhere.
  for (const int outside : {-1, 3}) {
    table.SetCell(outside, 0, "z");
    table.SetRow(outside, {"z", "z"});
    CHECK(table.GetCell(0, outside) == "*");
    CHECK(table.GetColumn(outside).empty());
    // A column name has no missing value to fall back on, so a bad index throws.
    CHECK_THROWS_AS(table.GetColumnName(outside), std::invalid_argument);
  }
  CHECK(table.GetNumber("a", 0) == 2.5);
  CHECK(table.GetNumber("a", 1) == std::nullopt);
  CHECK(table.GetNumber("c", 0) == std::nullopt);

  // Cells that a short row lacks are filled with "*".
  table.AddRow(0, 0, {"short"});
  table.AddColumns({"b", "C"});
  CHECK(Saved(table) == "A|B|C;2.5kg|y|*;*|x|*;q|y|*;short|*|*;");
  // The values come in order of first appearance, without repeats and without the missing cell.
  CHECK(table.DistinctValues(1).Equals({"y", "x"}));
}

TEST_CASE("Rows keep their stamps and counts when they are sorted, reversed and dropped") {
  CObservationTable timed = Loaded("$time,A\n9:00:00,a\n8:00:00,b\n9:00:00,c\n8:00:00,d\n");
  // Rows with equal times keep their order: b stays before d, and a before c.
  timed.SortByTime();
  CHECK(Saved(timed) == "$time|A;08:00:00|b;08:00:00|d;09:00:00|a;09:00:00|c;");

  CObservationTable counted = Loaded("$count,A\n2,a\n3,*\n4,c\n");
  // The row that goes takes its count 3 with it, which leaves 2 + 4 = 6.
  counted.RemoveRowsWithMissing();
  counted.ReverseRows();
  CHECK(Saved(counted) == "$count|A;4|c;2|a;");
  CHECK(counted.GetTotalCount() == 6);
  // 6 + INT_MAX does not fit in an int, so the total stops at INT_MAX.
  counted.AddRow(0, INT_MAX, {"d"});
  CHECK(counted.GetTotalCount() == INT_MAX);
}

TEST_CASE("The nearest time is the first row on the side asked for") {
  using enum CObservationTable::Side;
  // The rows are out of order and two times occur twice, so a search may neither assume sorted
  // rows nor stop at the first candidate.
  const auto table = Loaded("$time,A\n9:00:00,a\n7:00:00,b\n9:00:00,c\n5:00:00,d\n7:00:00,e\n");
  const auto at = [](std::string_view text) { return ParseTime(text).value_or(0); };
  CHECK(table.FindNearestTime(at("8:00:00"), kLater) == 0);
  CHECK(table.FindNearestTime(at("8:00:00"), kEarlier) == 1);
  // An equal time counts as being on the side asked for.
  CHECK(table.FindNearestTime(at("5:00:00"), kLater) == 3);
  CHECK(table.FindNearestTime(at("4:00:00"), kEarlier) == kNotFound);
  CHECK(table.FindTime(at("7:00:00")) == 1);
  CHECK(table.FindTime(at("8:00:00")) == kNotFound);
  // Without a time column, even 0 finds no row.
  CHECK(Loaded("A\nx\n").FindTime(0) == kNotFound);
}

TEST_CASE("An extension rewrites cells from the table as it was loaded") {
  // Adds to each number the one above it and puts the hook argument in place of a missing cell.
  class CRunningSum : public CModelExtension {
    std::optional<double> OnMissingCell(const Cell& cell) override { return cell.hook_argument; }
    std::optional<double> OnPresentCell(const Cell& cell) override {
      // Above the first row there is no number, and returning nothing leaves the cell as it is.
      const auto above = cell.table.GetNumber(cell.column, cell.row - 1);
      if (!above) return std::nullopt;
      return *above + cell.table.GetNumber(cell.column, cell.row).value_or(0);
    }
  } extension;

  constexpr std::string_view kFile = "A\n1\n2.5\n4\n*\n";
  // The argument alone changes nothing while no extension is in scope, nor does the extension
  // without an argument further down.
  CHECK(Saved(Loaded(kFile, {.hook_argument = 9})) == "A;1;2.5;4;*;");
  const CModelExtensionScope scope(extension);
  CHECK(Saved(Loaded(kFile)) == "A;1;2.5;4;*;");
  // The third value is 4 + 2.5 = 6.5. Taken from the rewritten 3.5 above it, it would be 7.5.
  CHECK(Saved(Loaded(kFile, {.hook_argument = 9})) == "A;1;3.5;6.5;9;");
}
