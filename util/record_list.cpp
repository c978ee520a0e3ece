#include "util/record_list.h"

#include "util/list_file.h"
#include "util/pattern.h"
#include "util/text_file.h"

namespace {

constexpr std::string_view kRecordLine = "RECORD";
constexpr char kLineEnd = '\r';

}  // namespace

bool CRecordList::ReadFile(const std::string& path) {
  DeleteAll();
  const auto text = ReadTextFile(path);
  if (!text) return false;

  CStringList lines = SplitToList(*text, kLineEnd);
  for (std::string& line : lines) line.resize(std::min(line.size(), kLongestLine));
  const size_t ended_lines = lines.size() - 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == kRecordLine) {
      emplace_back();
    } else if (!empty() && ++i < ended_lines) {
      back()[lines[i - 1]] = lines[i];
    }
  }
  return true;
}

bool CRecordList::WriteFile(const std::string& path) const {
  std::string text;
  const auto add_line = [&](std::string_view line) { text.append(line) += kLineEnd; };
  for (const CStringMap& record : *this) {
    if (!record.empty()) add_line(kRecordLine);
    for (const auto& [key, value] : record) {
      add_line(key);
      add_line(value);
    }
  }
  return WriteTextFile(path, text);
}

void CRecordList::AddExpanded(CStringMap record) {
  for (auto& [key, value] : record) {
    const CStringList items = ExpandPattern(value);
    if (items.size() <= 1) continue;
    for (const std::string& item : items) {
      value = item;
      push_back(record);
    }
    return;
  }
  push_back(std::move(record));
}
