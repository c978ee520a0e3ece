/*
 * Tests case records for missing values and turns them into lookup keys.
 */
#include "bayesnet/model/data/case_record.h"

#include <cstdint>

#include "util/lists.h"
#include "util/number_text.h"

bool HasMissingValue(const CIntVector& record) { return Contains(record, kMissingCode); }

bool IsMissingAt(const CIntVector& record, int column) {
  return column >= record.GetCount() || record[column] == kMissingCode;
}

std::string MakeRecordKey(const CIntVector& record) {
  std::string key;
  for (const int code : record) {
    // The unsigned addition wraps, so missing becomes 0, state 0 becomes 1, and an imputed -2
    // decodes to 0 and also becomes 1.
    key += EncodeIntKey(static_cast<uint32_t>(DecodeStateCode(code)) + 1);
  }
  return key;
}
