/*
 * Sets up the settings, content file and web pages for filter tests, building pages and categories
 * from the same word lists, and throws when a settings write fails so that no test goes on without
 * it.
 */
#include "tests/addin/filter_data.h"

#include <stdexcept>

#include "util/win32/profile.h"

namespace {

void RequireWritten(bool is_written) {
  if (!is_written) throw std::runtime_error("Cannot write the settings file");
}

}  // namespace

CSampleCategory SampleCategory(const std::string& name, const std::string& bad_words) {
  // Equal document counts favour neither side, so five bad words at 5 to 3 give 3125 to 243, about
  // 93% bad.
  CSampleCategory category{.name = name, .documents = {.good = 10, .bad = 10}};
  const auto add = [&](const std::string& words, CPerClass<int> pages) {
    for (const std::string& word : SplitTokens(words, " ")) {
      category.words.emplace_back(word).pages = pages;
    }
  };
  add(bad_words, {.good = 1, .bad = 2});
  add(kGardenWords, {.good = 2, .bad = 1});
  return category;
}

CFilterData::CFilterData() {
  // The members are built before this body runs, so the folder's path exists here.
  RequireWritten(WriteIniString("ContentFiltering", "DataFolder", folder.Path(), kSettingsFile));
  SetSwitch(kAllowOverrideSwitch, false);
  WriteContentFile(folder.Path(), {SampleCategory("Gambling", kCasinoWords),
                                   SampleCategory("Tobacco", kCigarWords)});
  web.Add(kCasinoUrl, kCasinoWords);
  web.Add(kCigarUrl, kCigarWords);
  web.Add(kGardenUrl, kGardenWords);
}

void CFilterData::SetSwitch(std::string_view name, bool on) {
  RequireWritten(WriteSwitch(name, on));
}

void CFilterData::SetList(const std::string& section, const CStringList& entries) {
  RequireWritten(WriteListSection(section, entries));
}
