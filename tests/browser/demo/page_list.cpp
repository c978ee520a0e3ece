#include "tests/browser/demo/page_list.h"

#include <stdexcept>

#include "tests/browser/html/encoding.h"
#include "tests/browser/web.h"
#include "util/text.h"

std::vector<CListedPage> ReadPageList(const std::filesystem::path& list) {
  std::optional<std::string> text = ReadAnyFile(list);
  if (!text) throw std::runtime_error("cannot read the list " + list.filename().string());
  if (text->starts_with(kUtf8Mark)) text->erase(0, kUtf8Mark.size());

  std::vector<CListedPage> pages;
  int number = 0;
  for (std::string& line : SplitToList(*text, '\n')) {
    const std::string place =
        FormatText("%s, line %d: ", list.filename().string().c_str(), ++number);
    if (line.find_first_not_of(" \t\r") == line.npos) continue;
    TrimTrailingChar(line, '\r');

    const CTextSplit fields = SplitAtChar(line, '\t');
    if (fields.left.empty() || fields.right.empty()) {
      throw std::runtime_error(place + "expected an address, a tab and an HTML file");
    }
    const std::filesystem::path file = list.parent_path() / FromUtf8(fields.right);
    if (!ReadAnyFile(file)) {
      throw std::runtime_error(place + "cannot read " + std::string(fields.right));
    }
    pages.push_back({std::string(fields.left), file});
  }
  return pages;
}
