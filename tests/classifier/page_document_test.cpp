#include "classifier/page_document.h"

#include "tests/classifier/sample_models.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

using namespace std::string_literals;

namespace {

const std::string kCachedPage =
    "\x0Dhttp://a/b?c="
    "\x05utf-8"
    "\1\0\0\0"
    "\5title"
    "\4Play"
    "\2\0\0\0"
    "\3one"
    "\3two"
    "\1\0\0\0"
    "\5three"s;

// Each token goes with its hash, which finds it in a word table.
bool HashesMatch(const CPageDocument& page) {
  return std::ranges::equal(page.TokenHashes(), page.Tokens(), {}, {}, KeyHash);
}

}  // namespace

TEST_CASE("Exactly 43 bytes separate words") {
  std::string separators;
  for (int byte = 1; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    if (PageOf("x"s + c + "y").Tokens().size() == 2) separators += c;
  }
  CHECK(separators == "\t\n\r \"#%&'()*+,-./0123456789:;<=>?@[\\]^_{|}~");
}

TEST_CASE("Words are lower-case and distinct, from the title, keywords, description and texts") {
  CPageDocument page("http://url.example/");
  page.AddUniqueText("last");
  page.AddText("Casino CAF\xC9");
  page.SetAttribute("description", "about");
  page.SetAttribute("keywords", "key");
  page.SetAttribute("keywords", "");
  page.SetAttribute("title", "replaced");
  page.SetAttribute("title", "Online-Casino: $100!!");
  page.BuildTokenList();
  CHECK(page.Tokens() ==
        CStringList{"online", "casino", "$", "!!", "key", "about", "caf\xE9", "last"});
  CHECK(HashesMatch(page));
  page.SetTokens({"set", "anew"});
  CHECK(HashesMatch(page));

  page.Reset();
  page.BuildTokenList();
  CHECK(page.Tokens().empty());
  CHECK(page.Url() == "http://url.example/");
}

TEST_CASE("Tracing a page writes nothing and leaves it as it was") {
  CPageDocument page = PageOf("Free casino");
  page.SetAttribute(kTitleAttribute, "Play");
  const CLogCapture log(5);
  for (int level = 0; level <= 5; ++level) page.Trace(level);
  CHECK(log.Lines().empty());
  CHECK(*page.Attributes().Find("title") == "Play");
  CHECK(page.Texts() == CStringList{"Free casino"});
  CHECK(page.Tokens() == CStringList{"free", "casino"});
}

TEST_CASE("Five character sets, exactly as spelled, are not classified") {
  CPageDocument page("");
  for (const auto charset : {"Big5", "gb18030", "gb2312", "euc_kr", "Shift_JIS"}) {
    page.SetCharset(charset);
    CHECK_FALSE(page.IsNonCjkCharset());
  }
  for (const auto charset : {"", "euc-kr", "utf-8"}) {
    page.SetCharset(charset);
    CHECK(page.IsNonCjkCharset());
  }
}

TEST_CASE("A cached page is read and written byte for byte, under its address without marks") {
  const CTempFolder folder;
  folder.Write("httpabc=", kCachedPage);
  CPageDocument page("http://a/b?c=");
  REQUIRE(page.LoadFromFile(folder.Path()));
  CHECK(page.Charset() == "utf-8");
  CHECK(page.Tokens() == CStringList{"play", "one", "two", "three"});

  const CTempFolder other;
  page.AddUniqueText("three");
  CHECK(page.SaveToFile(other.Path()));
  CHECK(other.Read("httpabc=") == kCachedPage);
}

TEST_CASE("A cached page that is cut anywhere throws and leaves the page empty") {
  const CTempFolder folder;
  for (size_t length = 0; length < kCachedPage.size(); ++length) {
    folder.Write("page", kCachedPage.substr(0, length));
    CPageDocument page = PageOf("stale", "page");
    CHECK_THROWS_AS(page.LoadFromFile(folder.Path()), CArchiveError);
    CHECK((page.Charset().empty() && page.Texts().empty() && page.Tokens().empty()));
  }
}

TEST_CASE("An address that names no ordinary file is not cached") {
  const CTempFolder folder;
  const std::string cache = folder.MakeFolder("HTML");
  for (const std::string& url : {"/../"s, "n/u/l"s, ""s, std::string(300, 'x')}) {
    CHECK_FALSE(PageOf("text", url).SaveToFile(cache));
    CHECK_FALSE(CPageDocument(url).LoadFromFile(cache));
  }
  CHECK(ListFiles(cache).empty());
}
