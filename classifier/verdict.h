#pragma once

#include <string>

// What is to happen to a page. A blocked page names the category that blocks it. An allowed page
// names the one that came closest, or none when no category could score it.
struct CVerdict {
  bool allowed = true;
  std::string category{};
  int percent = 0;  // How likely the page belongs to that category.

  bool operator==(const CVerdict&) const = default;
};
