// Any bytes read as a list file give entries that a list file can hold, and that read back the same
// once they are written out.

#include <algorithm>

#include "tests/fuzz/fuzz_target.h"
#include "tests/support/temp_folder.h"
#include "util/bytes.h"
#include "util/list_file.h"
#include "util/lists.h"

namespace {

bool CanBeEntry(const std::string& entry) {
  return !entry.empty() && !Contains(entry, '\n') && !Contains(entry, '#') &&
         !Contains(entry, '\x1A') && entry.find("!include") == std::string::npos;
}

// Each entry on lines that each end in the continuation character, and an empty line after them,
// so that an entry of any length, or one that ends in a backslash itself, comes back whole.
std::string AsListFile(const CStringList& entries) {
  constexpr size_t kPieceLength = kLongestLine - 1;
  std::string text;
  for (const std::string& entry : entries) {
    for (size_t start = 0; start < entry.size(); start += kPieceLength) {
      text.append(entry, start, kPieceLength) += "\\\n";
    }
    text += '\n';
  }
  return text;
}

bool IsSubsequence(const CStringList& part, const CStringList& whole) {
  auto next = whole.begin();
  for (const std::string& entry : part) {
    next = std::find(next, whole.end(), entry);
    if (next == whole.end()) return false;
    ++next;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CTempFolder folder;
  static const std::string other = folder.Write("other.txt", "included\n");
  const std::string path = folder.Write("main.txt", AsText({data, size}));

  CStringList entries;
  CStringList own_entries;
  Require(ReadTextLines(path, entries) &&
          ReadTextLines(path, own_entries, {.skip_includes = true}));
  Require(std::ranges::all_of(entries, CanBeEntry));
  Require(IsSubsequence(own_entries, entries));

  CStringList again;
  Require(ReadTextLines(folder.Write("main.txt", AsListFile(entries)), again));
  Require(again == entries);
  return 0;
}
