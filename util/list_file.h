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
