#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct CListedPage {
  std::string url;
  std::filesystem::path file;
};

// Reads UTF-8 lines of "URL<TAB>HTML file", the file relative to the list, and skips blank lines.
// Throws std::runtime_error for any other line, and for a file that cannot be read.
std::vector<CListedPage> ReadPageList(const std::filesystem::path& list);
