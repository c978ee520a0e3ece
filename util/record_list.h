#pragma once

#include <string>

#include "util/lists.h"
#include "util/string_map.h"

// Records of key and value texts, and their file: each record is the line "RECORD" followed by a
// key line and a value line per entry, and every line ends in a lone carriage return.
class CRecordList : public CValueList<CStringMap> {
 public:
  using CValueList::CValueList;

  void DeleteAll() { clear(); }

  // Replaces the records. False when the file cannot be read.
  bool ReadFile(const std::string& path);

  // Empty records are left out. False when the file cannot be written.
  bool WriteFile(const std::string& path) const;

  // Adds one copy per item of the first value that is a pattern of several items, or else the
  // record itself.
  void AddExpanded(CStringMap record);
};
