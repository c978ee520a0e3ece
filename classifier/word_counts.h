#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "classifier/page_class.h"

// In how many of a category's good and bad training pages a word stood.
struct CWordCounts {
  explicit CWordCounts(std::string_view text, CPerClass<int> counts = {})
      : word(text), pages(counts) {}

  // Only significant words are scored and saved.
  static bool IsSignificant(CPerClass<int> n) { return n.good + 2 * int64_t{n.bad} > 2; }
  bool IsSignificant() const { return IsSignificant(pages); }

  std::string word;
  CPerClass<int> pages;
};
