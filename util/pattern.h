#pragma once

#include <string_view>

#include "util/lists.h"

// A pattern names items separated by '&'. An item may be a rising range, written "file1&&3",
// "file1&&-3" or "file1*3". A text without any '&' is one plain item.

// "item1&&3&x" gives item1, item2, item3 and x. A range that does not rise gives nothing, and so
// does one that would take the ranges of the pattern past a million items in all, which is logged.
CStringList ExpandPattern(std::string_view pattern);
CIntList ExpandIntPattern(std::string_view pattern);

// The items, with their ranges not expanded but written with "&&-".
CStringList SplitPatternItems(std::string_view pattern);
