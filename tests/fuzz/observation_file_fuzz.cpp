// Any bytes load as a rectangular observation table, or are refused.

#include "bayesnet/model/data/observation_table.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/temp_folder.h"
#include "util/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CTempFolder folder;
  CObservationTable table;
  // A refused file is fine too, so the result is ignored and the checks below run on whatever the
  // table holds.
  table.LoadFile(folder.Write("data.txt", AsText({data, size})), {.required_columns = {"A"}});

  table.SortByTime();
  Require(table.GetTotalCount() >= table.GetRowCount());
  for (int row = 0; row < table.GetRowCount(); ++row) {
    // The column was required as "A", so finding "a" shows that lookup ignores case.
    Require(table.FindColumn("a") != kNotFound);
    Require(table.GetRow(row).GetCount() == table.GetColumnCount());
    // Row 0 has no row before it; equal times may stand together.
    Require(row == 0 || table.GetRowTime(row - 1) <= table.GetRowTime(row));
    Require(table.FormatRowTime(row).empty() != table.IsTimeTable());
  }
  return 0;
}
