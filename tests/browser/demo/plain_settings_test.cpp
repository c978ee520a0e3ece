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

std::string ListLine(const std::string& entry) { return SettingsDigest(entry) + "=" + entry; }

// A classifier with a category whose name has a blank, and one below another.
struct CDemoSettings {
  CDemoSettings() {
    WriteContentFile(folder.Path(), {{.name = "Gambling"},
                                     {.name = "Gambling-Lottery", .parent_name = "Gambling"},
                                     {.name = "Video Games"}});
    classifier.SetDataFolder(folder.Path());
    REQUIRE(classifier.LoadModels());
  }

  CFreshSettings settings;
  CTempFolder folder;
  CContentClassifier classifier;
};

}  // namespace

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
  CHECK(ReadIniSection("WhiteList", kSettingsFile) ==
        CStringList{ListLine("http://caf\xE9.example"), ListLine("https://outings.example")});
  for (const auto& [key, text] : {std::pair{"VideoGames", "VideoGames0"},
                                  {"Vandreth", "Vandreth0"},
                                  {"ShowInterval", "ShowInterval0"}}) {
    CAPTURE(key);
    CHECK(ReadIniString("ContentFiltering", key, "", kSettingsFile) == SettingsDigest(text));
  }
  CHECK(ReadIniString("ContentFiltering", "Gambling", "", kSettingsFile).empty());  // Unchanged.
  CHECK(IsPasswordRight("open sesame"));
  CHECK(IgnoredSettingsLines(classifier).empty());

  LoadBlacklist();
  CHECK(IsBlacklisted("http://outings.example/picnic"));
  CHECK_FALSE(ReadSwitch("Video Games"));
  CHECK(ReadSwitch("Gambling"));
}

TEST_CASE_FIXTURE(CDemoSettings, "Plain settings that a dialog would refuse are refused") {
  const struct {
    CPlainSettings plain;
    std::string error;
  } cases[] = {
      {{.whitelist = folder.Write("host", "a.example\n\nhttp://\n")},
       "host, line 3: an address needs a host"},
      {{.blacklist = folder.Write("1", "a.example"), .whitelist = folder.Write("2", "a.example/b")},
       "http://a.example/b is on the blacklist already"},
      {{.categories_off = {"Gambling", "Chess"}},
       "there is no category Chess; the content file has Gambling,Gambling-Lottery,Video Games"},
      {{.categories_off = {"Gambling"}},
       "a category below Gambling keeps it on; switch that off too"},
  };
  for (const auto& [plain, error] : cases) {
    CHECK_THROWS_WITH_AS(WritePlainSettings(plain, classifier), error.c_str(), std::runtime_error);
  }
  WritePlainSettings({.categories_off = {"Gambling", "Gambling-Lottery"}}, classifier);
  CHECK_FALSE(ReadSwitch("Gambling"));
}

TEST_CASE_FIXTURE(CDemoSettings, "The lines that the filter ignores are listed with the reason") {
  const std::string off = SettingsDigest("VideoGames0");
  const CStringList lines = {"[ContentFiltering]",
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
                             "x=y"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  REQUIRE(WriteTextFile(CFreshSettings::Path(), text));
  CHECK(IgnoredSettingsLines(classifier) ==
        CStringList{
            "[ContentFiltering] Gambling=off: the value is not the digest for on or off, so the "
            "switch is on",
            "[ContentFiltering] Vandreth=: the value is not the digest for on or off, so the "
            "switch is on",
            "[ContentFiltering] VideoGames=" + off +
                ": the key comes again, and only its first line counts",
            "[ContentFiltering] Colour=red: the filter reads no such key",
            "[License] E=1: the filter reads no such key",
            "[BlackList] " + SettingsDigest("http://a.example") +
                "=http://b.example: its key is not the digest of the address",
            "[BlackList] " + ListLine("") + ": an empty address",
            "[Extra] x=y: the filter reads no such section",
        });
}
