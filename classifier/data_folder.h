#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "classifier/page_class.h"

// The base of the objects that keep their files in the data folder.
class CDataFolderObject {
 public:
  const std::string& DataFolder() const { return data_folder_; }
  void SetDataFolder(std::string folder) { data_folder_ = std::move(folder); }

 private:
  std::string data_folder_;
};

inline constexpr std::string_view kModelFileExtension = ".ed2";

// The files of the data folder. A name that would leave the folder or mean a device gives the empty
// path, under which no file can be opened.

std::string ContentFilePath(std::string_view folder);
std::string ModelFilePath(std::string_view folder, const std::string& category,
                          const std::string& suffix = {});
std::string WordCsvPath(std::string_view folder, const std::string& category,
                        const std::string& suffix = {});
std::string TrainingListPath(std::string_view folder, const std::string& prefix, PageClass side);
std::string TestBadListPath(std::string_view folder, const std::string& category);
std::string TestGoodListPath(std::string_view folder);
std::string TestingLogPath(std::string_view folder);
std::string PageCacheFolder(std::string_view folder);

// Addresses that differ only in characters that a file name cannot hold share one file, and so do
// those that differ only in case where file names ignore it.
std::string PageFileName(std::string_view url, std::string_view cache_folder);
