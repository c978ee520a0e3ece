// Whatever addresses are appended to a training list, training reads one entry for each, up to its
// first '#', and the address itself where it holds nothing that the list's reader would obey.

#include "classifier/training_files.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/temp_folder.h"
#include "util/bytes.h"
#include "util/list_file.h"

namespace {

bool IsPlainEntry(std::string_view url) {
  return url.size() <= kLongestLine && url.find_first_of("\r\n\x1A") == std::string_view::npos &&
         url.find("!include") == std::string_view::npos && !url.ends_with('\\');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CTempFolder folder;
  CTrainingFiles files;
  files.SetDataFolder(folder.Path());
  const std::string list = folder.Write("Fuzz-yes.txt", "");
  Require(files.TrainingListPath("Fuzz", PageClass::kBad) == list);

  CStringList urls;
  for (const std::string& url : SplitToList(AsText({data, size}), '\0')) {
    Require(files.AppendTrainingUrl("Fuzz", url, PageClass::kBad));
    const std::string_view entry = std::string_view(url).substr(0, url.find('#'));
    if (!entry.empty()) urls.emplace_back(entry);
  }
  CStringList entries;
  Require(ReadTextLines(list, entries) && entries.size() == urls.size());
  for (size_t i = 0; i < urls.size(); ++i) {
    if (IsPlainEntry(urls[i])) Require(entries[i] == urls[i]);
  }
  return 0;
}
