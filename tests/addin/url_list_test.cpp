#include "addin/url_list.h"

#include "addin/settings_file.h"
#include "platform/code_page.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"
#include "util/win32/profile.h"

namespace {

// An address in its parts, as the drawn checks build it.
struct CAddressParts {
  std::string scheme;
  std::string user;  // With its "@", or empty.
  std::string host;
  std::string port;  // With its ":", or empty.
  std::string rest;  // The path, query and fragment.

  std::string Text() const { return scheme + "://" + user + host + port + rest; }
};

class CAddressDrawer {
 public:
  explicit CAddressDrawer(uint32_t seed) : random_(seed) {}

  CAddressParts Entry() {
    return {Pick({"http", "https"}), Maybe("me@"), Host(), Maybe(Pick({":80", ":8"})),
            Maybe(Pick({"/a", "/a/", "/ab", "/a?b"}))};
  }

  // Mostly the entry's host, or one that begins or ends like it.
  CAddressParts AddressNear(const CAddressParts& entry) {
    const std::string host = Pick({entry.host, entry.host, entry.host + "." + Label(),
                                   entry.host + Label(), Label() + "." + entry.host, Host()});
    return {random_.RandomInt(0, 5) ? entry.scheme : Pick({"http", "https"}),
            Maybe(Pick({"me@", "you:pw@"})), host, Maybe(Pick({":80", ":8", ":8080"})),
            Maybe(Pick({"/", "/a", "/a/b", "/ab", "?a", "#a", "/a?b", "\\a"}))};
  }

  // Letters in both cases, as typed or sent.
  std::string Shaken(std::string text) {
    for (char& c : text) {
      if (random_.RandomInt(0, 2) == 0) c = static_cast<char>(std::toupper(c));
    }
    return text;
  }

 private:
  std::string Pick(std::initializer_list<std::string> choices) {
    return choices.begin()[random_.RandomInt(0, static_cast<int>(choices.size()) - 1)];
  }

  std::string Maybe(const std::string& text) { return random_.RandomInt(0, 1) ? text : ""; }

  std::string Label() { return Pick({"a", "b", "ab", "a-b", "s", "com"}); }

  std::string Host() {
    if (random_.RandomInt(0, 5) == 0) return Pick({"[::1]", "[2001:db8::1]"});
    std::string host = Label();
    for (int labels = random_.RandomInt(0, 2); labels > 0; --labels) host += "." + Label();
    return host;
  }

  CMersenneTwister random_;
};

// The same host, with the entry's port if it has one, and its path if it has one. Without a path,
// the entry covers every port; with one, its port must be the address's too.
bool CoversHost(const CAddressParts& entry, const CAddressParts& address) {
  if (ToLower(entry.scheme) != ToLower(address.scheme) ||
      ToLower(entry.host) != ToLower(address.host)) {
    return false;
  }
  if (entry.rest.empty() && entry.port.empty()) return true;
  return entry.port == address.port && ToLower(address.rest).starts_with(ToLower(entry.rest));
}

CUrlList Saved(const std::string& section, CUrlList::Reach reach, const std::string& entry) {
  CUrlList list(section, reach);
  REQUIRE(list.Save({&entry, 1}));
  list.Load();
  return list;
}

}  // namespace

TEST_CASE("A hand-edited line with an empty entry is skipped, which would match every address") {
  const std::string entry = "http://a.example";
  const std::string line = SettingsDigest(entry) + "=" + entry;
  for (const std::string section : {"WhiteList", "BlackList"}) {
    for (const std::string& empty : {SettingsDigest(""), SettingsDigest("") + "="}) {
      CAPTURE(section);
      CAPTURE(empty);
      REQUIRE(WriteIniSection(section, CStringList{empty, line, empty}, kSettingsFile));
      CHECK(ReadListSection(section) == CStringList{entry});
      CUrlList list(section, CUrlList::Reach::kPrefix);
      list.Load();
      CHECK(list.Matches("http://a.example/page"));
      CHECK_FALSE(list.Matches("http://b.example/"));
    }
  }
}

TEST_CASE("A whitelisted host lets no other host through; the blacklist matches by prefix") {
  ForEachSeed("URL_LIST_SEED", 3000, [](uint32_t seed) {
    CAddressDrawer draw(seed);
    const CAddressParts entry = draw.Entry();
    const CAddressParts address = draw.AddressNear(entry);
    const std::string url = draw.Shaken(address.Text());
    CAPTURE(entry.Text());
    CAPTURE(url);

    const std::string typed = draw.Shaken(entry.Text());
    const bool covered = CoversHost(entry, address);
    CHECK(Saved("WhiteList", CUrlList::Reach::kWholeHost, typed).Matches(url) == covered);

    CAddressParts plain_entry = entry;
    CAddressParts plain_address = address;
    plain_entry.user = plain_address.user = "";
    const bool starts = ToLower(plain_address.Text()).starts_with(ToLower(plain_entry.Text()));
    CHECK(Saved("BlackList", CUrlList::Reach::kPrefix, typed).Matches(url) == starts);
  });
}

TEST_CASE("A whitelisted IPv6 literal covers its host with any port, and no other host") {
  const struct {
    std::string entry, url;
    bool covered;
  } cases[] = {
      {"http://[2001:db8::1]", "http://[2001:db8::1]:8080/", true},
      {"http://[2001:db8::1]", "http://[2001:DB8::1]/page", true},
      {"http://[::1]", "http://[::1]:80/page", true},
      {"http://[::1]", "http://me:pw@[::1]:80/", true},
      {"http://[fe80::1%25eth0]", "http://[fe80::1%25eth0]:8080/", true},
      {"http://[::1]:80", "http://[::1]:80/page", true},
      {"http://[::1]", "http://[::1]0/", false},
      {"http://[::1]", "http://[::1].evil.example/", false},
      {"http://[::1]", "http://[::1]:80@evil.example/", false},
      {"http://[::1]", "https://[::1]:443/", false},
      {"http://[2001:db8::1]", "http://[2001:db8::10]:80/", false},
      {"http://[::1]:80", "http://[::1]:8080/", false},
      // An unclosed literal is not a whole host yet, so what follows it is no port.
      {"http://[", "http://[::1]/", false},
      {"http://[::1", "http://[::1]:80/", false},
  };
  for (const auto& [entry, url, covered] : cases) {
    CAPTURE(entry);
    CAPTURE(url);
    CHECK(Saved("WhiteList", CUrlList::Reach::kWholeHost, entry).Matches(url) == covered);
  }
}
