// Whatever the administrator types into a list, line by line, the list that is saved loads again
// the same, and each entry matches the addresses that it names.

#include "addin/url_list.h"
#include "tests/fuzz/fuzz_target.h"
#include "util/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CStringList entries;
  for (const std::string& line : SplitToList(AsText({data, size}), '\n')) {
    // A window's text ends at a NUL.
    const std::string_view typed = std::string_view(line).substr(0, line.find('\0'));
    if (auto entry = NormalizeListEntry(typed)) entries.push_back(std::move(*entry));
  }
  CUrlList saved("BlackList");
  Require(saved.Save(entries));

  CUrlList loaded("BlackList");
  loaded.Load();
  Require(loaded.Entries() == saved.Entries());
  for (const std::string& entry : loaded.Entries()) {
    Require(loaded.Matches(entry) && loaded.Matches(entry + "/page"));
  }
  return 0;
}
