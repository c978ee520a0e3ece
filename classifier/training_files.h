#pragma once

#include <string>
#include <string_view>

#include "classifier/data_folder.h"

// The address lists and the test log of a data folder.
//
// Whatever an appended address holds, it stays one plain entry. The writers return false when the
// file cannot be written.
class CTrainingFiles : public CDataFolderObject {
 public:
  // The prefix is a category's name, possibly with something in front of it.
  std::string TrainingListPath(const std::string& prefix, PageClass side) const;
  std::string TestBadListPath(const std::string& category) const;
  std::string TestGoodListPath() const;
  std::string TestingLogPath() const;

  bool AppendTrainingUrl(const std::string& prefix, std::string_view url, PageClass side) const;
  bool AppendTestUrl(const std::string& category, std::string_view url, PageClass side) const;
  bool AppendTestingLog(std::string_view url, std::string_view category, int percent,
                        std::string_view reason) const;
};
