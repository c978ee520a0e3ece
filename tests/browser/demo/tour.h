#pragma once

#include <filesystem>
#include <span>

#include "tests/browser/demo/page_list.h"

// Visits the pages in one window with the registered add-ins, and prints a line for each:
//
//   allowed<TAB>URL
//   blocked<TAB>URL<TAB>CATEGORY<TAB>PERCENT
//   unloaded<TAB>URL      for a page whose top never got past "loading", which is never checked
//
// A page marked "reload" is reloaded after its visit, as F5 does, and its line tells what shows
// then. Dialogs are closed, and a message box's text goes to standard error. Given a folder, it
// saves the pages there as they end up. Throws std::runtime_error.
void TourPages(std::span<const CListedPage> pages, const std::filesystem::path& out_folder = {});
