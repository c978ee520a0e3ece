#include "util/list_file.h"

#include <utility>

#include "platform/code_page.h"
#include "util/lists.h"
#include "util/path.h"
#include "util/text_file.h"

namespace {

// Files that all include each other can be read in factorially many orders without a cycle.
constexpr int kMostFiles = 10'000;
constexpr size_t kDeepestNesting = 64;

CStringList LogicalLines(std::string_view text, const CListFileOptions& options) {
  CStringList lines(1);
  for (std::string& line : SplitToList(text, '\n')) {
    line.resize(std::min(line.size(), line.find(options.comment)));
    const bool continues = line.ends_with(options.continuation);
    if (continues) line.pop_back();
    lines.back().append(line, 0, kLongestLine);
    if (!continues) lines.emplace_back();
  }
  std::erase(lines, "");
  return lines;
}

// Whether a line after the text would be joined to its last one.
bool ContinuesAtEnd(std::string_view text, const CListFileOptions& options) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  std::string_view last_line = text.substr(text.rfind('\n') + 1);
  last_line = last_line.substr(0, last_line.find(options.comment));
  return last_line.ends_with(options.continuation);
}

bool HasFolder(std::string_view path) { return path.find('\\') != std::string_view::npos; }

std::string IncludedPath(std::string name, const std::string& including_path) {
  TrimLeadingChar(name, ' ');
  TrimLeadingChar(name, '\t');
  if (HasFolder(name) || !HasFolder(including_path)) return name;
  return JoinPath(DirectoryPart(including_path), name);
}

class CListReader {
 public:
  CListReader(CStringList& entries, const CListFileOptions& options)
      : entries_(entries), options_(options) {}

  bool Read(const std::string& path) {
    const auto text = MayRead(path) ? ReadTextFile(path) : std::nullopt;
    if (!text) return false;
    ++files_read_;
    open_paths_.push_back(ToLower(path));
    for (std::string& line : LogicalLines(*text, options_)) ReadLine(std::move(line), path);
    open_paths_.pop_back();
    return true;
  }

 private:
  bool MayRead(const std::string& path) const {
    return files_read_ < kMostFiles && open_paths_.size() < kDeepestNesting &&
           !Contains(open_paths_, ToLower(path));
  }

  void ReadLine(std::string line, const std::string& path) {
    if (!SplitAtSubstring(options_.include_keyword, line)) {
      entries_.push_back(std::move(line));
    } else if (!options_.skip_includes) {
      Read(IncludedPath(std::move(line), path));
    }
  }

  CStringList& entries_;
  const CListFileOptions& options_;
  CStringList open_paths_;
  int files_read_ = 0;
};

}  // namespace

bool ReadTextLines(const std::string& path, CStringList& entries, const CListFileOptions& options) {
  if (options.clear_first) entries.clear();
  return CListReader(entries, options).Read(path);
}

bool AppendTextLine(const std::string& path, std::string_view entry,
                    const CListFileOptions& options) {
  const bool continues = ContinuesAtEnd(ReadTextFile(path).value_or(""), options);
  return AppendTextLines(path, (continues ? "\n" : "") + std::string(entry) + '\n');
}
