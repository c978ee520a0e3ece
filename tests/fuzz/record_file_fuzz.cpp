// Any bytes read as a RECORD file give records that are written out and read back the same, but for
// the empty ones, which are left out.

#include <algorithm>

#include "tests/fuzz/fuzz_target.h"
#include "tests/support/temp_folder.h"
#include "util/bytes.h"
#include "util/list_file.h"
#include "util/record_list.h"

namespace {

bool CanBeLine(const std::string& line) {
  return line.size() <= kLongestLine && !Contains(line, '\r') && !Contains(line, '\x1A');
}

bool CanBeRecord(const CStringMap& record) {
  return std::ranges::all_of(record, [](const auto& entry) {
    return entry.first != "RECORD" && CanBeLine(entry.first) && CanBeLine(entry.second);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CTempFolder folder;
  const std::string path = folder.Write("records.txt", AsText({data, size}));
  CRecordList records;
  Require(records.ReadFile(path));
  Require(std::ranges::all_of(records, CanBeRecord));

  CRecordList again;
  Require(records.WriteFile(path) && again.ReadFile(path));
  std::erase_if(records, [](const CStringMap& record) { return record.empty(); });
  Require(again == records);
  return 0;
}
