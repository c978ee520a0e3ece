#include "addin/url_list.h"

#include "addin/settings_file.h"
#include "tests/support/test.h"
#include "util/win32/profile.h"

TEST_CASE("A hand-edited line with an empty entry is skipped, which would match every address") {
  const std::string entry = "http://a.example";
  const std::string line = SettingsDigest(entry) + "=" + entry;
  for (const std::string section : {"WhiteList", "BlackList"}) {
    for (const std::string& empty : {SettingsDigest(""), SettingsDigest("") + "="}) {
      CAPTURE(section);
      CAPTURE(empty);
      REQUIRE(WriteIniSection(section, CStringList{empty, line, empty}, kSettingsFile));
      CHECK(ReadListSection(section) == CStringList{entry});
      CUrlList list(section);
      list.Load();
      CHECK(list.Matches("http://a.example/page"));
      CHECK_FALSE(list.Matches("http://b.example/"));
    }
  }
}
