/*
 * Checks the written settings through the system's INI reader and the add-in's own lookups, and
 * the refusals and ignored lines by their exact text. Each test case gets its own CDemoSettings,
 * with fresh settings, a temporary folder and a classifier loaded from three small categories.
 * Digests are computed with SettingsDigest, so the cases pin down what is digested and not how.
 */
#include "tests/browser/demo/plain_settings.h"

#include "addin/filter_state.h"
#include "addin/settings_file.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/fresh_settings.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/text_file.h"
#include "util/win32/profile.h"

namespace {

// A list line as the filter accepts it: the key is the digest of exactly the text after the "=".
std::string ListLine(const std::string& entry) { return SettingsDigest(entry) + "=" + entry; }

// A classifier with a category whose name has a blank, and one below another.
struct CDemoSettings {
  CDemoSettings() {
    WriteContentFile(folder.Path(), {{.name = "Gambling"},
                                     {.name = "Gambling-Lottery", .parent_name = "Gambling"},
                                     {.name = "Video Games"}});
    classifier.SetDataFolder(folder.Path());
    // Without the loaded categories, each --off name would be refused as unknown and no category
    // switch would be known.
    REQUIRE(classifier.LoadModels());
  }

  CFreshSettings settings;
  CTempFolder folder;
  CContentClassifier classifier;
};

}  // namespace

// The blacklist has a byte order mark, CRLF ends, a blank line and blanks around an address. Its
// first and last lines normalise to the same entry, so two entries are left. The whitelist names
// the same host under https, which the http entry does not cover, so the lists do not clash.
TEST_CASE_FIXTURE(CDemoSettings, "Plain settings are written as the dialogs would write them") {
  CPlainSettings plain{
      .blacklist = folder.Write("black",
                                "\xEF\xBB\xBFOutings.Example/\r\n\r\n  Play.example/x \n"
                                "http://Outings.Example/"),
      .whitelist = folder.Write("white", "https://outings.example/\ncaf\xC3\xA9.example\n"),
      .categories_off = {"Video Games"},
      .show_interval = false,
      .allow_override = false,
      .password = "open sesame"};
  WritePlainSettings(plain, classifier);

  // Last to first, as the list dialogs save them.
  CHECK(ReadIniSection("BlackList", kSettingsFile) ==
        CStringList{ListLine("http://play.example/x"), ListLine("http://outings.example")});
  // The UTF-8 pair C3 A9 is stored as the single byte E9, since the settings file is in the code
  // page.
  CHECK(ReadIniSection("WhiteList", kSettingsFile) ==
        CStringList{ListLine("http://caf\xE9.example"), ListLine("https://outings.example")});
  // A switch that is off holds the digest of its name followed by "0". The category's blank is
  // gone from both the key and the digested text.
  for (const auto& [key, text] : {std::pair{"VideoGames", "VideoGames0"},
                                  {"Vandreth", "Vandreth0"},
                                  {"ShowInterval", "ShowInterval0"}}) {
    CAPTURE(key);
    CHECK(ReadIniString("ContentFiltering", key, "", kSettingsFile) == SettingsDigest(text));
  }
  // A category that stays on gets no line at all, and a switch without a line reads as on, as the
  // last check shows.
  CHECK(ReadIniString("ContentFiltering", "Gambling", "", kSettingsFile).empty());  // Unchanged.
  CHECK(IsPasswordRight("open sesame"));
  // What WritePlainSettings writes must pass the checks of IgnoredSettingsLines, so this ties the
  // two together.
  CHECK(IgnoredSettingsLines(classifier).empty());

  // Loads the list from the file again, so that the check below does not rest on what the save
  // left in memory.
  LoadBlacklist();
  CHECK(IsBlacklisted("http://outings.example/picnic"));
  CHECK_FALSE(ReadSwitch("Video Games"));
  CHECK(ReadSwitch("Gambling"));
}

TEST_CASE_FIXTURE(CDemoSettings, "Plain settings that a dialog would refuse are refused") {
  const std::string host = folder.Write("host", "a.example\n# a remark\n\nhttp://\n");
  const std::string latin = folder.Write("latin", "# caf\xE9\ncaf\xE9.example\n");
  const std::string wide = folder.Write("wide", "a.example");
  const std::string narrow = folder.Write("narrow", "\n a.example/b");
  const struct {
    CPlainSettings plain;
    std::string error;
  } cases[] = {
      {{.whitelist = host}, ShownPath(host) + ", line 4: an address needs a host"},
      {{.blacklist = latin}, ShownPath(latin) + ", line 2: the line is not UTF-8"},
      // Whichever list holds the wider entry, the narrower one is refused.
      {{.blacklist = wide, .whitelist = narrow},
       ShownPath(narrow) + ", line 2: the blacklist covers this address already"},
      {{.blacklist = narrow, .whitelist = wide},
       ShownPath(narrow) + ", line 2: the whitelist covers this address already"},
      {{.categories_off = {"Gambling", "Chess"}},
       "--off Chess: there is no category Chess; the content file has "
       "Gambling,Gambling-Lottery,Video Games"},
      {{.categories_off = {"Gambling"}},
       "--off Gambling: Gambling-Lottery, a category below Gambling, keeps it on; switch that off "
       "too"},
  };
  // The cases share one settings file, and the lists saved by the third and fourth stay in it. The
  // later cases give no list, so none is checked and they get as far as the categories.
  for (const auto& [plain, error] : cases) {
    CHECK_THROWS_WITH_AS(WritePlainSettings(plain, classifier), error.c_str(), std::runtime_error);
  }
  // The last case's advice works: with the sub-category off as well, nothing keeps "Gambling" on.
  WritePlainSettings({.categories_off = {"Gambling", "Gambling-Lottery"}}, classifier);
  CHECK_FALSE(ReadSwitch("Gambling"));
}

// The entry at index i is line i + 1 of the file. Lines that the filter reads are mixed in and
// must not be listed, such as a key in another case, a hint with a second "=" and a list address
// that is not normalised but matches its digest.
TEST_CASE_FIXTURE(CDemoSettings, "The lines that the filter ignores are listed with the reason") {
  const std::string off = SettingsDigest("VideoGames0");
  const CStringList lines = {"Stray=1",
                             "[ContentFiltering]",
                             "DataFolder=C:\\data",
                             "Logging=1",
                             "PasswordHint=a=b",
                             "videogames=" + off,
                             "Gambling=off",
                             "Vandreth=",
                             "VideoGames=" + off,
                             "Colour=red",
                             "[License]",
                             "D=anything",
                             "E=1",
                             "[BlackList]",
                             ListLine("http://Upper.example"),
                             SettingsDigest("http://a.example") + "=http://b.example",
                             ListLine(""),
                             "[Extra]",
                             "x=y",
                             "; a remark",
                             "[contentfiltering]",
                             "ShowInterval=" + SettingsDigest("ShowInterval0"),
                             "[ContentFiltering2]",
                             "Caf\xC3\xA9=1"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  REQUIRE(WriteTextFile(CFreshSettings::Path(), text));
  CHECK(ReadIniString("ContentFiltering", "ShowInterval", "", kSettingsFile).empty());
  CHECK(IgnoredSettingsLines(classifier) ==
        CStringList{
            "line 1: Stray=1: ignored, since the line comes before any section",
            "line 7: [ContentFiltering] Gambling=off: ignored, since the value is not the digest "
            "for on or off, so the switch is on",
            "line 8: [ContentFiltering] Vandreth=: ignored, since the value is not the digest for "
            "on or off, so the switch is on",
            "line 9: [ContentFiltering] VideoGames=" + off +
                ": ignored, since the key came before, at line 6, and only that line counts",
            "line 10: [ContentFiltering] Colour=red: ignored, since the filter reads no such key",
            "line 13: [License] E=1: ignored, since the filter reads no such key",
            "line 16: [BlackList] " + SettingsDigest("http://a.example") +
                "=http://b.example: ignored, since its key is not the digest of the address",
            "line 17: [BlackList] " + ListLine("") + ": ignored, since the address is empty",
            "line 19: [Extra] x=y: ignored, since the filter reads no such section",
            "line 22: [contentfiltering] ShowInterval=" + SettingsDigest("ShowInterval0") +
                ": ignored, since the section came before, at line 2, and only that one counts",
            "line 24: [ContentFiltering2] Caf\xC3\xA9=1: ignored, since the filter reads no such "
            "section; the line is UTF-8, while the filter reads the file in the code page",
        });
}

// The same quotes have opposite effects. Around a switch's value the system's reader drops them,
// so the digest matches and the switch is off. A list line is taken as it stands, so its quoted
// key is not the digest of its quoted address.
TEST_CASE_FIXTURE(CDemoSettings, "Values are judged as the filter reads them") {
  const std::string off = SettingsDigest("VideoGames0");
  REQUIRE(WriteTextFile(CFreshSettings::Path(), "[ContentFiltering]\r\n  VideoGames = \"" + off +
                                                    "\"  \r\nLogging=yes\r\n"
                                                    "[BlackList]\r\n\"" +
                                                    SettingsDigest("http://a.example") +
                                                    "\"=\"http://a.example\"\r\n"));
  CHECK_FALSE(ReadSwitch("Video Games"));
  CHECK(IgnoredSettingsLines(classifier) ==
        CStringList{
            "line 3: [ContentFiltering] Logging=yes: ignored, since the value is no number, so "
            "the log file stays off",
            "line 5: [BlackList] \"" + SettingsDigest("http://a.example") +
                "\"=\"http://a.example\": ignored, since its key is not the digest of the address",
        });
}
