/*
 * Appends addresses to the training and test lists, and results to the test log. List entries pass
 * through AsPlainEntry, which encodes what a list's reader would act on; the log only needs each
 * address kept on its line.
 */
#include "classifier/training_files.h"

#include <algorithm>

#include "util/date_text.h"
#include "util/list_file.h"
#include "util/text.h"
#include "util/text_file.h"

namespace {

std::string OnOneLine(std::string_view url) {
  return ReplaceAll(ReplaceAll(url, "\r", "%0D"), "\n", "%0A");
}

// Percent-encodes what a list's reader would obey. A Ctrl-Z would end the whole file.
std::string AsPlainEntry(std::string_view url) {
  std::string entry =
      ReplaceAll(ReplaceAll(OnOneLine(url), "\x1A", "%1A"), "!include", "%21include");
  // The reader cuts the line at '#' before it looks for a final backslash.
  const size_t end = std::min(entry.find('#'), entry.size());
  if (end > 0 && entry[end - 1] == '\\') entry.replace(end - 1, 1, "%5C");
  return entry;
}

bool AppendUrl(const std::string& list_path, std::string_view url) {
  return AppendTextLine(list_path, AsPlainEntry(url));
}

}  // namespace

std::string CTrainingFiles::TrainingListPath(const std::string& prefix, PageClass side) const {
  // The leading :: is needed, since the plain name would find this member and hide the free
  // function.
  return ::TrainingListPath(DataFolder(), prefix, side);
}

std::string CTrainingFiles::TestBadListPath(const std::string& category) const {
  return ::TestBadListPath(DataFolder(), category);
}

std::string CTrainingFiles::TestGoodListPath() const { return ::TestGoodListPath(DataFolder()); }

std::string CTrainingFiles::TestingLogPath() const { return ::TestingLogPath(DataFolder()); }

bool CTrainingFiles::AppendTrainingUrl(const std::string& prefix, std::string_view url,
                                       PageClass side) const {
  return AppendUrl(TrainingListPath(prefix, side), url);
}

bool CTrainingFiles::AppendTestUrl(const std::string& category, std::string_view url,
                                   PageClass side) const {
  // Good test pages share one list, so the category matters only for bad ones.
  return AppendUrl(side == PageClass::kGood ? TestGoodListPath() : TestBadListPath(category), url);
}

bool CTrainingFiles::AppendTestingLog(std::string_view url, std::string_view category, int percent,
                                      std::string_view reason) const {
  // The order matches the column titles below. The fields are joined without quoting, and with the
  // address last, commas in it shift no other column.
  const std::string fields[] = {LogTimestamp(CurrentTime()), std::to_string(percent),
                                std::string(category), std::string(reason), OnOneLine(url)};
  return AppendTextFile(TestingLogPath(), JoinWithChar(fields, ',') + '\n',
                        "Date & Time,Bad,Category,Reason,URL\n");
}
