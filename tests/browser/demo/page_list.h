#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/browser/web.h"

struct CListedPage {
  std::string url;
  std::filesystem::path file;
  int status = kHttpOk;
};

// Reads UTF-8 lines of "URL<TAB>HTML file", the file relative to the list, optionally followed by
// a tab and an HTTP status from 100 to 999, and skips blank lines. Throws std::runtime_error for
// any other line, and for a file that cannot be read.
std::vector<CListedPage> ReadPageList(const std::filesystem::path& list);
