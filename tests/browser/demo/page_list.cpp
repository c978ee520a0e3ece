/*
 * Turns a list file into the pages for the demo to visit, or throws at the first line it cannot
 * use. Each line is cut at tabs into address, file and marks, and tables map a mark's word to a
 * progress or to the flag that it sets in the page. ReadMarks gives back an error's text without a
 * place, and ReadPageList puts the list's name and the line number before it.
 */
#include "tests/browser/demo/page_list.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "tests/browser/html/encoding.h"
#include "tests/browser/web.h"
#include "util/number_text.h"
#include "util/text.h"

namespace {

// Three digits alone let through no sign and nothing that could overflow. "404" gives 404, while
// "099" passes the first test, becomes 99 and is refused.
std::optional<int> ReadStatus(std::string_view text) {
  if (text.size() != 3 || text.find_first_not_of("0123456789") != text.npos) return std::nullopt;
  const int status = ParseInt(text);
  return status >= 100 ? std::optional(status) : std::nullopt;
}

const std::map<std::string, Progress, std::less<>> kProgressMarks = {
    {"late", Progress::kArrivesLate},
    {"stall", Progress::kStallsLoading},
    {"endless", Progress::kStallsInteractive}};

// What happens after a visit, or to it.
const std::map<std::string, bool CListedPage::*, std::less<>> kActionMarks = {
    {"reload", &CListedPage::is_reloaded},
    {"downloads", &CListedPage::fetches_later},
    {"stop", &CListedPage::is_stopped}};

// The marks after the file, into the page. An error's text, or nothing.
std::optional<std::string> ReadMarks(std::string_view marks, CListedPage& page) {
  bool has_status = false, has_progress = false;
  for (const std::string& mark : SplitToList(std::string(marks), ',')) {
    const std::optional<int> status = ReadStatus(mark);
    const auto progress = kProgressMarks.find(mark);
    const bool is_progress = progress != kProgressMarks.end();
    if (const auto action = kActionMarks.find(mark); action != kActionMarks.end()) {
      // The exchange sets the flag and gives its old value, so a first "reload" passes and a
      // second is the error.
      if (std::exchange(page.*action->second, true)) return "expected \"" + mark + "\" once";
      continue;
    }
    if (!status && !is_progress) {
      return "expected an HTTP status from 100 to 999, \"late\", \"stall\", \"endless\", "
             "\"reload\", \"downloads\" or \"stop\" after the file";
    }
    // Status and progress have a flag each: "404,late" passes, while "404,500" or "late,stall"
    // finds its flag set already.
    if (std::exchange(status ? has_status : has_progress, true)) {
      return "a line takes one status at most, and one of \"late\", \"stall\" and \"endless\" "
             "at most";
    }
    if (status) page.status = *status;
    if (is_progress) page.progress = progress->second;
  }
  return std::nullopt;
}

}  // namespace

std::vector<CListedPage> ReadPageList(const std::filesystem::path& list) {
  std::optional<std::string> text = ReadAnyFile(list);
  if (!text) throw std::runtime_error("cannot read the list " + list.filename().string());
  if (text->starts_with(kUtf8Mark)) text->erase(0, kUtf8Mark.size());

  std::vector<CListedPage> pages;
  int number = 0;
  for (std::string& line : SplitToList(*text, '\n')) {
    // Counted before blank lines are skipped, so that the number is the line's place in the file.
    const std::string place =
        FormatText("%s, line %d: ", list.filename().string().c_str(), ++number);
    if (line.find_first_not_of(" \t\r") == line.npos) continue;
    TrimTrailingChar(line, '\r');

    const CTextSplit fields = SplitAtChar(line, '\t');
    const CTextSplit file_and_marks = SplitAtChar(fields.right, '\t');
    if (fields.left.empty() || file_and_marks.left.empty()) {
      throw std::runtime_error(place + "expected an address, a tab and an HTML file");
    }
    CListedPage page{.url = std::string(fields.left),
                     .file = list.parent_path() / FromUtf8(file_and_marks.left)};
    if (file_and_marks.found) {
      if (const auto error = ReadMarks(file_and_marks.right, page)) {
        throw std::runtime_error(place + *error);
      }
    }
    // The contents are dropped. The read makes an unreadable file fail here, where the line is
    // known.
    if (!ReadAnyFile(page.file)) {
      throw std::runtime_error(place + "cannot read " + std::string(file_and_marks.left));
    }
    pages.push_back(std::move(page));
  }
  return pages;
}
