// Reading and writing an observation table as delimited text.

#include <algorithm>
#include <utility>

#include "bayesnet/model/data/observation_table.h"
#include "util/logger.h"
#include "util/number_text.h"
#include "util/text_file.h"

namespace {

constexpr std::string_view kComma = ",";
constexpr std::string_view kTabAndBlank = "\t ";
constexpr char kSpecialColumnPrefix = '$';

// Walks the lines of a text that have fields and are not comments.
class CFieldLines {
 public:
  CFieldLines(std::string_view text, std::string_view delimiters)
      : rest_(text), delimiters_(delimiters) {}

  // Empty at the end of the text.
  CStringList NextFields() {
    // A comment counts only when its mark is the very first character of the line. Lines without
    // fields are passed over too, so an empty list can mean nothing but the end of the text.
    while (!rest_.empty()) {
      const CTextSplit split = SplitAtChar(rest_, '\n');
      line_ = split.left;
      rest_ = split.right;
      if (line_.starts_with("#") || line_.starts_with("//")) continue;
      if (CStringList fields = SplitTokens(line_, delimiters_); !fields.empty()) return fields;
    }
    return {};
  }

  std::string Line() const { return std::string(line_); }

 private:
  // Views only: the text and the delimiters must outlive the walker. Read keeps the text in a
  // local variable for that.
  std::string_view rest_;
  std::string_view line_;
  std::string_view delimiters_;
};

bool IsSeparatedByWhiteSpace(const CStringList& header) {
  // Without a comma, "$date A B" comes back from the comma split as one field with blanks in it,
  // which shows the wrong delimiters. A lone "A" is taken as a table of one column.
  return header.size() == 1 && header[0].find_first_of(kTabAndBlank) != std::string::npos;
}

std::string TakeFirst(CStringList& fields) {
  std::string first = std::move(fields.front());
  fields.erase(fields.begin());
  return first;
}

std::string FormatLine(const std::string& special, CStringList fields, char delimiter) {
  if (!special.empty()) fields.insert(fields.begin(), special);
  return JoinWithChar(fields, delimiter) + '\n';
}

}  // namespace

bool CObservationTable::LoadFile(const std::string& path, const LoadOptions& options) {
  const LoadResult result = Read(path, options, kComma);
  // A bad time stamp comes after a header that the commas did divide.
  if (result == LoadResult::kInvalidTimeStamp) return false;
  return result == LoadResult::kLoaded || Load(path, options, kTabAndBlank);
}

bool CObservationTable::Load(const std::string& path, const LoadOptions& options,
                             std::string_view delimiters) {
  return Read(path, options, delimiters) == LoadResult::kLoaded;
}

CObservationTable::LoadResult CObservationTable::Read(const std::string& path,
                                                      const LoadOptions& options,
                                                      std::string_view delimiters) {
  *this = {};
  const std::optional<std::string> text = ReadTextFile(path);
  // The table is already emptied here, special column included, so a failed read leaves nothing of
  // the old contents.
  if (!text) {
    GetLogger().Printf(0, "ERROR: Data file %s does not exist or has failed to read.",
                       path.c_str());
    return LoadResult::kUnreadable;
  }

  CFieldLines lines(*text, delimiters);
  const CStringList header = lines.NextFields();
  if (header.empty()) return LoadResult::kLoaded;
  if (delimiters == kComma && IsSeparatedByWhiteSpace(header)) return LoadResult::kOtherDelimiters;
  SetHeader(header);
  AddColumns(options.required_columns);

  for (CStringList fields; !(fields = lines.NextFields()).empty();) {
    // The file's own header is the measure, with its special column and without the added columns.
    // For the header "$date,A,B" and a required C, a line needs three fields; AddRow then fills C
    // with a missing cell.
    if (fields.size() != header.size()) {
      GetLogger().Printf(0, "ERROR: Data file %s has mismatched columns in line: %s.", path.c_str(),
                         lines.Line().c_str());
    } else if (!AddDataLine(std::move(fields))) {
      return LoadResult::kInvalidTimeStamp;
    }
  }
  if (options.hook_argument) ApplyCellHook(*options.hook_argument);
  return LoadResult::kLoaded;
}

void CObservationTable::SetHeader(CStringList fields) {
  // Whatever starts with "$" becomes the special column, but only in first place. Under another
  // name such as "$id", its fields are still taken off each line, and no time or count is stored.
  if (fields.front().starts_with(kSpecialColumnPrefix)) special_column_ = TakeFirst(fields);
  columns_ = std::move(fields);
}

bool CObservationTable::AddDataLine(CStringList fields) {
  const std::string special = special_column_.empty() ? "" : TakeFirst(fields);
  const std::optional<TimeValue> time = ParseTimeValue(special_column_, special);
  if (IsTimeTable() && !time) {
    GetLogger().Printf(0, "ERROR: Invalid time stamp %s.", special.c_str());
    return false;
  }
  // A count below 1 is raised to 1, so "0" weighs as one record. Other tables get a count too,
  // which AddRow replaces by 0.
  AddRow(time.value_or(0), std::max(ParseInt(special), 1), std::move(fields));
  return true;
}

bool CObservationTable::Save(const std::string& path, char delimiter) const {
  const bool has_special = IsTimeTable() || IsCountTable();
  std::string text = FormatLine(has_special ? special_column_ : "", columns_, delimiter);
  for (int row = 0; row < GetRowCount(); ++row) {
    // FormatRowTime is empty in a table without times or counts, and FormatLine then writes no
    // leading field, in step with the header.
    const std::string special =
        IsCountTable() ? std::to_string(GetCountValue(row)) : FormatRowTime(row);
    text += FormatLine(special, rows_[row].cells, delimiter);
  }
  return WriteTextFile(path, text);
}
