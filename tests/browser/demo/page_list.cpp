#include "tests/browser/demo/page_list.h"

#include <stdexcept>

#include "tests/browser/html/encoding.h"
#include "tests/browser/web.h"
#include "util/number_text.h"
#include "util/text.h"

namespace {

std::optional<int> ReadStatus(std::string_view text) {
  if (text.size() != 3 || text.find_first_not_of("0123456789") != text.npos) return std::nullopt;
  const int status = ParseInt(text);
  return status >= 100 ? std::optional(status) : std::nullopt;
}

}  // namespace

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
    const CTextSplit file_and_status = SplitAtChar(fields.right, '\t');
    if (fields.left.empty() || file_and_status.left.empty()) {
      throw std::runtime_error(place + "expected an address, a tab and an HTML file");
    }
    const std::optional<int> status =
        file_and_status.found ? ReadStatus(file_and_status.right) : kHttpOk;
    if (!status) {
      throw std::runtime_error(place + "expected an HTTP status after the file, from 100 to 999");
    }
    const std::filesystem::path file = list.parent_path() / FromUtf8(file_and_status.left);
    if (!ReadAnyFile(file)) {
      throw std::runtime_error(place + "cannot read " + std::string(file_and_status.left));
    }
    pages.push_back({std::string(fields.left), file, *status});
  }
  return pages;
}
