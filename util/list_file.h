#pragma once

#include <string>
#include <string_view>

#include "util/text.h"

// What a line of a list file or a RECORD file holds beyond this is cut.
inline constexpr size_t kLongestLine = 4095;

// The defaults are the syntax of the filter's address lists.
struct CListFileOptions {
  char continuation = '\\';
  char comment = '#';
  std::string_view include_keyword = "!include";  // It counts anywhere in a line.
  bool clear_first = true;
  bool skip_includes = false;
};

// Reads one entry per logical line, untrimmed. False when the file cannot be read.
// An included file that is missing, or is already being read, adds nothing.
bool ReadTextLines(const std::string& path, CStringList& entries,
                   const CListFileOptions& options = {});

// Appends the entry, as it is, on a line of its own: the file's last line is ended, and when it
// would continue onto the entry, an empty line follows it. False when the file cannot be written.
bool AppendTextLine(const std::string& path, std::string_view entry,
                    const CListFileOptions& options = {});
