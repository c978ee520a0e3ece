/*
 * Compares what the add-in's functions for switches, the password and the address lists report
 * with what the settings file holds as text. A case writes through one side and reads through the
 * other, so a change to keys, digests or the order of lines shows up here. Most cases run in
 * CFreshSettings, which gives them a settings file of their own to begin with. A counter shared
 * with the replaced write function lets the password case fail one chosen write.
 */
#include "addin/settings_file.h"

#include <windows.h>

#include "addin/category_switches.h"
#include "addin/filter_choices.h"
#include "addin/filter_state.h"
#include "addin/url_list.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/fresh_settings.h"
#include "tests/support/read_only_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/lists.h"
#include "util/mersenne_twister.h"
#include "util/text_file.h"
#include "util/win32/profile.h"

namespace {

// Counts down to the write that fails: 1 fails the next one, 2 the one after it. At 0 nothing
// fails, because the count is lowered before it is compared and so goes on to -1.
int g_WritesUntilError = 0;

void WriteSettings(const std::string& text) {
  REQUIRE(WriteTextFile(CFreshSettings::Path(), text));
}

// The digest is the key and the entry the value, so an entry with its own "=" stays whole as long
// as the line is split at the first one.
std::string ListLine(const std::string& entry) { return SettingsDigest(entry) + "=" + entry; }

}  // namespace

// The linker sends this program's writes of single keys through here, where one can be made to
// fail.
extern "C" {
extern decltype(&WritePrivateProfileStringA) __real___imp_WritePrivateProfileStringA;
// The import is a pointer to the function, not a function, so what takes its place is a pointer
// too; the lambda without captures converts to it.
decltype(&WritePrivateProfileStringA) __wrap___imp_WritePrivateProfileStringA =
    [](LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) -> BOOL {
  // A failing write returns FALSE before the real function is reached, so the file stays as it
  // was. The count then stands at 0, and the next write takes it to -1 and gets through.
  return --g_WritesUntilError != 0 &&
         __real___imp_WritePrivateProfileStringA(section, key, value, file);
};
}

// Switches, the password and list lines are recognised by digest, so another result for the same
// text would make files that are already written unreadable.
TEST_CASE("The settings digest stays what installed files hold") {
  CHECK(SettingsDigest("") == "a1ab5980c1c0d799fe8c11f5f7748664");
  CHECK(SettingsDigest("VideoGames0") == "3ed7a0b943ab82ae56213ed504ec14f0");
}

TEST_CASE_FIXTURE(CFreshSettings, "Without a file, everything is on and there is no password") {
  CHECK(ReadSwitch("Gambling"));
  CHECK(IsPasswordEmpty());
  CHECK_FALSE(IsLoggingOn());
  CHECK(ReadListSection("WhiteList").empty());
}

// Anything but the exact digest reads as on: the digest for on, one taken with the blank left in,
// another category's, a bare 0 and an empty value. A damaged entry thus leaves the category
// filtered.
TEST_CASE_FIXTURE(CFreshSettings, "A switch is off only under its own digest for off") {
  for (const std::string& stored : {SettingsDigest("VideoGames1"), SettingsDigest("Video Games0"),
                                    SettingsDigest("Gambling0"), std::string("0"), std::string()}) {
    CAPTURE(stored);
    REQUIRE(WriteIniString("ContentFiltering", "VideoGames", stored, kSettingsFile));
    CHECK(ReadSwitch("Video Games"));
  }
  REQUIRE(WriteSwitch("Video Games", false));
  CHECK(ReadIniString("ContentFiltering", "VideoGames", "", kSettingsFile) ==
        SettingsDigest("VideoGames0"));
  CHECK_FALSE(ReadSwitch("Video Games"));
}

TEST_CASE_FIXTURE(CFreshSettings,
                  "A category that the file cannot name keeps its switch by digest") {
  // The category "Data Folder" would overwrite this key if its blank-free name were used as it is;
  // the check after the loop finds the folder unchanged.
  REQUIRE(WriteIniString("ContentFiltering", "DataFolder", "C:\\Data", kSettingsFile));
  const struct {
    std::string name;
    std::string key;
  } cases[] = {
      {"Video Games", "VideoGames"},  // As before, for the files that hold it.
      {"A=B", SettingsDigest("A=B")},
      {"[Cards]", SettingsDigest("[Cards]")},
      {"[", SettingsDigest("[")},
      {"Odds]", "Odds]"},
      {"Line\nBreak", SettingsDigest("Line\nBreak")},
      {"Tab\t", SettingsDigest("Tab\t")},
      {" ", SettingsDigest("")},
      {"Data Folder", SettingsDigest("DataFolder")},
      {"logging", SettingsDigest("logging")},
      {"Vandreth", SettingsDigest("Vandreth")},
  };
  for (const auto& row : cases) {
    CAPTURE(row.name);
    // Off comes last, so the file holds the digest for off when it is read below. The turn to on
    // in between shows that a later write replaces the value.
    for (const bool on : {false, true, false}) {
      REQUIRE(WriteCategorySwitch(row.name, on));
      CHECK(ReadCategorySwitch(row.name) == on);
    }
    // Blanks go before the 0 is added: "Data Folder" is stored under the digest of "DataFolder",
    // with the digest of "DataFolder0" as its value.
    const std::string blank_free = RemoveChars(row.name, " ");
    CHECK(ReadIniString("ContentFiltering", row.key, "", kSettingsFile) ==
          SettingsDigest(blank_free + "0"));
  }
  CHECK(ReadDataFolder() == "C:\\Data");
  CHECK(ReadSwitch(kAllowOverrideSwitch));
}

namespace {

// Names with what a key cannot hold, each once, as the file tells them apart.
CStringList DrawCategoryNames(CMersenneTwister& random) {
  const std::string pieces[] = {
      "a",  "b", "ab", " ",    "=",  "[",           "]",        "\t",
      "\n", ";", "%",  "\xE9", "\"", "Data Folder", "Vandreth", "Show Interval"};
  CStringList names;
  CStringList keys;
  for (int count = random.RandomInt(1, 6); count > 0; --count) {
    std::string name;
    for (int length = random.RandomInt(1, 4); length > 0; --length) {
      name += pieces[random.RandomInt(0, static_cast<int>(std::size(pieces)) - 1)];
    }
    // Two names that differ in blanks alone share a key, as "a b" and "ab" both give "ab", and
    // could not hold different switches. The later one is dropped, so fewer names than drawn may
    // come back, but at least one.
    const std::string key = RemoveChars(name, " ");
    if (!Contains(keys, key)) {
      keys.push_back(key);
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace

TEST_CASE_FIXTURE(CFreshSettings, "Drawn category names keep the switches that were saved") {
  const CTempFolder folder;
  // The draws share one settings file and one folder, so a draw may meet switches that earlier
  // ones saved.
  ForEachSeed("CATEGORY_SEED", 300, [&](uint32_t seed) {
    CMersenneTwister random(seed);
    const CStringList names = DrawCategoryNames(random);
    std::vector<CSampleCategory> samples;
    CStringList blocked;
    for (const std::string& name : names) {
      samples.push_back({.name = name});
      if (random.RandomInt(0, 1)) blocked.push_back(name);
    }
    CAPTURE(names);
    CAPTURE(blocked);
    WriteContentFile(folder.Path(), samples);

    // Loads a new classifier from the content file, so that the second one can know the choices
    // through the settings file alone.
    const auto loaded = [&] {
      auto classifier = std::make_unique<CContentClassifier>();
      classifier->SetDataFolder(folder.Path());
      REQUIRE(classifier->LoadModels());
      return classifier;
    };
    const auto saved = loaded();
    ApplyCategorySwitches(*saved);  // As the first window does.
    REQUIRE(SaveChoices(*saved, {.blocked_categories = blocked}) != SaveOutcome::kWriteFailed);
    const auto next_start = loaded();
    ApplyCategorySwitches(*next_start);
    CStringList enabled = next_start->EnabledCategoryNames();
    CStringList expected = blocked;
    // The two lists may be in different orders; what counts is that they hold the same names.
    SortStringList(enabled);
    SortStringList(expected);
    CHECK(enabled == expected);
    // A drawn name such as "Show Interval" must not land on the key of the filter's own switch.
    CHECK(ReadSwitch(kAllowOverrideSwitch));
    CHECK(ReadSwitch(kShowIntervalSwitch));
  });
}

TEST_CASE_FIXTURE(CFreshSettings, "The password is stored as its digest, and case matters") {
  WriteSettings("[License]\nD=\n");
  CHECK(IsPasswordEmpty());

  // The hint holds line breaks and a second "D=" to show that it cannot start a line of its own in
  // the file: each break becomes one blank, and D still gives the password's digest.
  REQUIRE(WritePassword("Secret", "first line\r\n[License]\r\nD="));
  CHECK(ReadIniString("License", "D", "", kSettingsFile) == SettingsDigest("Secret"));
  CHECK(ReadPasswordHint() == "first line [License] D=");
  CHECK(IsPasswordRight("Secret"));
  CHECK_FALSE(IsPasswordRight("secret"));
  CHECK_FALSE(IsPasswordEmpty());
}

TEST_CASE_FIXTURE(CFreshSettings, "A password and its hint change together or not at all") {
  REQUIRE(WritePassword("old", "old hint"));
  // With 1 the first write fails and nothing has changed yet. With 2 one value is already new when
  // the other fails, so it has to be put back; the counter lets that later write through.
  for (const int failing_write : {1, 2}) {
    CAPTURE(failing_write);
    g_WritesUntilError = failing_write;
    CHECK_FALSE(WritePassword("new", "new hint"));
    CHECK(IsPasswordRight("old"));
    CHECK(ReadPasswordHint() == "old hint");
  }
}

// Of the four lines, the second stands under another address's digest and the third has no "=", so
// both are dropped and the lines around them still load.
TEST_CASE_FIXTURE(CFreshSettings, "A list loads the lines that stand under their own digest") {
  WriteSettings("[BlackList]\n" + ListLine("http://a.example/?q=1") + "\n" +
                SettingsDigest("http://b.example") + "=http://c.example\nno sign\n" +
                ListLine("http://CAPITAL.example") + "\n");
  LoadBlacklist();
  // A hand-written entry with capitals is read as the dialog would have saved it.
  CHECK(CopyBlacklist() == CStringList{"http://a.example/?q=1", "http://capital.example"});
  // The match is by prefix: "?q=12" starts with the entry's "?q=1".
  CHECK(IsBlacklisted("http://a.example/?q=12"));
  CHECK(IsBlacklisted("http://Capital.example/page"));
}

TEST_CASE_FIXTURE(CFreshSettings, "A list is saved in lower case and in order, and loads back") {
  REQUIRE(SaveWhitelist(CStringList{"http://B.example", "http://a\n.example", "http://b.example"}));
  // Order and duplicates are kept: the first and third entries become equal and are still saved
  // twice. A line break would split the entry in the file, so it becomes a blank.
  const CStringList saved = {"http://b.example", "http://a .example", "http://b.example"};
  CHECK(CopyWhitelist() == saved);
  CHECK(ReadIniSection("WhiteList", kSettingsFile) ==
        CStringList{ListLine(saved[0]), ListLine(saved[1]), ListLine(saved[2])});
  LoadWhitelist();
  CHECK(CopyWhitelist() == saved);

  // A save that fails leaves the list in memory as it was, so what is in force still agrees with
  // the file.
  const CReadOnlyFile read_only(Path());
  CHECK_FALSE(SaveWhitelist({}));
  CHECK(CopyWhitelist() == saved);
}

TEST_CASE_FIXTURE(CFreshSettings,
                  "An entry matches by prefix or by whole host, whatever user and password say") {
  const struct {
    std::string entry;
    std::string url;
    bool by_prefix;
    bool by_host;
  } cases[] = {
      {"http://a.example", "HTTP://A.Example/page", true, true},
      {"http://a.example", "http://a.example.other.example", true, false},
      {"http://a.example", "http://a.examples.net/", true, false},
      {"http://x@a.example", "http://y@a.example.b.example", true, false},
      {"http://a.example", "http://a.example:8080/", true, true},
      {"http://a.example:80", "http://a.example:8080/", true, false},
      {"http://a.example", "http://a.example?q", true, true},
      {"http://a.example", "http://a.example#f", true, true},
      {"http://a.example", "http://a.example\\page", true, true},
      {"http://a.example/dir", "http://a.example/directory", true, true},
      {"http://a.example", "https://a.example", false, false},
      {"http://a.example/page", "http://a.example", false, false},
      {"", "about:blank", false, false},  // Loads as no entry.
      {"http://a.example", "http://a.example@b.example", false, false},
      {"http://a.example", "http://a.example:80@b.example/", false, false},
      {"http://a.example", "http://x@a.example@b.example", false, false},
      {"http://a.example", "http://x@a.example", true, true},
      {"http://a.example", "http://x:y@z@a.example/page", true, true},
      {"ftp://x:y@a.example", "ftp://a.example", true, true},
      {"http://x@a.example", "http://y@a.example", true, true},
      {"http://a.example", "http://b.example/@a.example", false, false},
      {"http://a.example", "http://b.example\\@a.example", false, false},
      {"http://a.example", "http://b.example?@a.example", false, false},
      {"http://a.example", "http://b.example#@a.example", false, false},
      {"http://a.example/x@y", "http://a.example/x@y", true, true},
      {"mailto:x@", "mailto:x@a.example", true, true},
      {"http://a.example@", "http://b.example/", false, false},
      {"http://@", "http://b.example/", false, false},
      {"http://a.example@", "http://a.example@/page", true, true},
  };
  for (const auto& row : cases) {
    INFO(row.entry, " against ", row.url);
    for (const auto& [reach, matches] : {std::pair(CUrlList::Reach::kPrefix, row.by_prefix),
                                         std::pair(CUrlList::Reach::kWholeHost, row.by_host)}) {
      CUrlList list("WhiteList", reach);
      // The entry goes through the file and back, so the rows also cover what saving and loading
      // do to it.
      REQUIRE(list.Save({&row.entry, 1}));
      list.Load();
      CHECK(list.Matches(row.url) == matches);
    }
  }
}

TEST_CASE("A typed address gets a scheme and loses one closing slash") {
  CHECK(NormalizeListEntry("a.example/") == "http://a.example");
  CHECK(NormalizeListEntry("https://A.example//") == "https://A.example/");
  CHECK(NormalizeListEntry("HTTP://a.example") == "HTTP://a.example");
  CHECK(NormalizeListEntry("svn+ssh.2-x://a.example/") == "svn+ssh.2-x://a.example");
  CHECK(NormalizeListEntry("2x://a.example") == "http://2x://a.example");
  CHECK(NormalizeListEntry("a b://c.example") == "http://a b://c.example");
  CHECK(NormalizeListEntry("a.example/x://y") == "http://a.example/x://y");
  CHECK(NormalizeListEntry("FTP://") == std::nullopt);
  CHECK(NormalizeListEntry(" http://a.example/ ") == "http://a.example");
  CHECK(NormalizeListEntry(" ") == std::nullopt);
  CHECK(NormalizeListEntry("") == std::nullopt);
}
