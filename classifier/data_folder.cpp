/*
 * Builds the paths of the data folder's files. Names made from a category, a prefix or an address
 * go through PathInFolder, while fixed names are simply joined to the folder.
 */
#include "classifier/data_folder.h"

#include "util/path.h"
#include "util/text.h"

std::string ContentFilePath(std::string_view folder) {
  return JoinPath(folder, "ContentFiltering.ed1");
}

std::string ModelFilePath(std::string_view folder, const std::string& category,
                          const std::string& suffix) {
  // The suffix follows the extension: category "A" with suffix ".x" gives "A.ed2.x", which no
  // longer ends in ".ed2".
  return PathInFolder(folder, category + std::string(kModelFileExtension) + suffix);
}

std::string WordCsvPath(std::string_view folder, const std::string& category,
                        const std::string& suffix) {
  return PathInFolder(folder, category + ".csv" + suffix);
}

std::string TrainingListPath(std::string_view folder, const std::string& prefix, PageClass side) {
  // For the prefix "A", bad pages are listed in "A-yes.txt" and good ones in "A-no.txt".
  return PathInFolder(folder, prefix + (side == PageClass::kGood ? "-no.txt" : "-yes.txt"));
}

std::string TestBadListPath(std::string_view folder, const std::string& category) {
  return PathInFolder(folder, "test-bad-" + category + ".txt");
}

std::string TestGoodListPath(std::string_view folder) { return JoinPath(folder, "test-good.txt"); }

std::string TestingLogPath(std::string_view folder) {
  return JoinPath(folder, "ContentTesting.log");
}

std::string PageCacheFolder(std::string_view folder) { return JoinPath(folder, "HTML"); }

std::string PageFileName(std::string_view url, std::string_view cache_folder) {
  // Dropping characters can give two addresses one name, which is why CPageDocument::LoadFromFile
  // compares the stored address.
  return PathInFolder(cache_folder, RemoveChars(url, kNotInFileNames));
}
