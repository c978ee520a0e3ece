#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/browser/web.h"

struct CListedPage {
  std::string url;
  std::filesystem::path file;
  int status = kHttpOk;
  Progress progress = Progress::kCompletes;
  bool is_reloaded = false;    // After the visit, as F5 does.
  bool fetches_later = false;  // After the visit, as a script does, leaving the page as it is.
  bool is_stopped = false;     // Once what comes at once has come, as the toolbar's Stop does.
};

// Reads UTF-8 lines of "URL<TAB>HTML file", the file relative to the list, optionally followed by
// a tab and marks separated by commas: an HTTP status from 100 to 999, one of "late", "stall" and
// "endless", and "reload", "downloads" and "stop". Skips blank lines. Throws std::runtime_error for
// any other line, for a mark given twice or for two of "late", "stall" and "endless", and for a
// file that cannot be read.
std::vector<CListedPage> ReadPageList(const std::filesystem::path& list);
