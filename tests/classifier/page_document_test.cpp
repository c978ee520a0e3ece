/*
 * Tests how a page turns its title, keywords, description and texts into a list of distinct
 * lower-case words, and how it is stored in a cache folder. Attributes and texts are only
 * collected at first; BuildTokenList then makes the words and their hashes from them. Loading from
 * the cache fills the page and its words in one step. Some tests compare with a simple word
 * splitter, others with a cached page spelled out in bytes.
 */
#include "classifier/page_document.h"

#include <algorithm>
#include <cctype>

#include "tests/classifier/sample_models.h"
#include "tests/support/drawn_seeds.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/lists.h"
#include "util/mersenne_twister.h"

using namespace std::string_literals;

namespace {

// Each string follows a byte with its length, such as 13 for the address, and each list follows a
// four-byte count, low byte first. The lists are the attributes, the texts and the unique texts.
// The closing suffix makes a std::string of full length; a plain literal would end at the first
// zero byte.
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

// The pieces between the separators, as plainly as can be.
CStringList PlainWords(std::string_view text, std::string_view separators) {
  // The list starts with an empty word so that back() is valid from the first character. A
  // separator opens a new word only if the last one has letters, so "-a--b-" gives "a", "b" and an
  // empty word, which is dropped at the end. An empty text gives no words.
  CStringList words{""};
  for (const char c : text) {
    if (separators.find(c) == std::string_view::npos) {
      words.back() += c;
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Each token goes with its hash, which finds it in a word table.
bool HashesMatch(const CPageDocument& page) {
  return std::ranges::equal(page.TokenHashes(), page.Tokens(), {}, {}, KeyHash);
}

}  // namespace

TEST_CASE("Exactly 43 bytes and the NUL separate words") {
  std::string separators;
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    // Two tokens mean that the byte split "x" from "y". The bytes are tried in rising order, so
    // the expected string is sorted by byte value.
    if (PageOf("x"s + c + "y").Tokens().size() == 2) separators += c;
  }
  CHECK(separators == "\0\t\n\r \"#%&'()*+,-./0123456789:;<=>?@[\\]^_{|}~"s);
}

TEST_CASE("A NUL or another control character anywhere hides no word of any text") {
  ForEachSeed("PAGE_WORDS_SEED", 300, [](uint32_t seed) {
    CMersenneTwister random(seed);
    const auto drawn_text = [&] {
      static const std::string kPieces[] = {"Casino", "poker", "A", "b", " ", "-", "7", "!"};
      std::string text;
      for (int count = random.RandomInt(0, 12); count > 0; --count) {
        // Both bounds can be drawn: 0 to 7 pick a piece, 8 a NUL and 9 another control character.
        const int piece = random.RandomInt(0, std::ssize(kPieces) + 1);
        if (piece < std::ssize(kPieces)) {
          text += kPieces[piece];
        } else {
          // 1 to 31 are the control characters below the blank, and 32 stands for 127, the one
          // above the printable range.
          const int control = random.RandomInt(1, 32);
          text +=
              piece == std::ssize(kPieces) ? '\0' : static_cast<char>(control < 32 ? control : 127);
        }
      }
      return text;
    };
    CPageDocument page("http://page.example/");
    CStringList texts;
    // The texts are recorded in the order in which the page lists its words, since the final check
    // compares order as well as content.
    for (const std::string_view key :
         {kTitleAttribute, kKeywordsAttribute, kDescriptionAttribute}) {
      texts.push_back(drawn_text());
      page.SetAttribute(key, texts.back());
    }
    texts.push_back(drawn_text());
    page.AddText(texts.back());
    texts.push_back(drawn_text());
    page.AddUniqueText(texts.back());
    page.BuildTokenList();

    // The words of the texts with each NUL read as a blank. The other control characters belong to
    // words, but for the tab, line feed and carriage return.
    CStringList expected;
    for (std::string text : texts) {
      std::ranges::replace(text, '\0', ' ');
      // tolower is undefined for negative values other than EOF, so a char above 127 must pass
      // through unsigned char first.
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Of the bytes that can be drawn, only these separate words once the NULs are replaced. "!"
      // is a word character, so "poker!" stays whole.
      for (const std::string& word : PlainWords(text, " \t\n\r-7")) {
        if (!Contains(expected, word)) expected.push_back(word);
      }
    }
    CAPTURE(texts);
    CHECK(page.Tokens() == expected);
  });
}

TEST_CASE("Words are lower-case and distinct, from the title, keywords, description and texts") {
  CPageDocument page("http://url.example/");
  // The parts are set in reverse, to show that the word order comes from the kind of part and not
  // from the order of the calls.
  page.AddUniqueText("last");
  page.AddText("Casino CAF\xC9");
  page.SetAttribute("description", "about");
  page.SetAttribute("keywords", "key");
  // An empty value leaves the earlier keywords in place, while a second title replaces the first.
  page.SetAttribute("keywords", "");
  page.SetAttribute("title", "replaced");
  page.SetAttribute("title", "Online-Casino: $100!!");
  page.BuildTokenList();
  // Digits and the colon separate words but "$" and "!" do not, so "$100!!" gives "$" and "!!".
  // The text's "Casino" is dropped as a repeat of the title's, and \xC9 becomes \xE9, so
  // lower-casing reaches beyond ASCII.
  CHECK(page.Tokens() ==
        CStringList{"online", "casino", "$", "!!", "key", "about", "caf\xE9", "last"});
  CHECK(HashesMatch(page));
  page.SetTokens({"set", "anew"});
  CHECK(HashesMatch(page));

  // Reset drops the contents but keeps the address.
  page.Reset();
  page.BuildTokenList();
  CHECK(page.Tokens().empty());
  CHECK(page.Url() == "http://url.example/");
}

TEST_CASE("Tracing a page writes nothing and leaves it as it was") {
  CPageDocument page = PageOf("Free casino");
  // The title is set after the words were built, so "play" must not be among the tokens checked
  // below.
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
  // The match is exact: "euc_kr" is refused, yet "euc-kr" passes, and so does an empty character
  // set.
  for (const auto charset : {"", "euc-kr", "utf-8"}) {
    page.SetCharset(charset);
    CHECK(page.IsNonCjkCharset());
  }
}

TEST_CASE("A cached page is read and written byte for byte, under its address without marks") {
  const CTempFolder folder;
  // The file name is the address without ":", "/" and "?"; the "=" stays.
  folder.Write("httpabc=", kCachedPage);
  CPageDocument page("http://a/b?c=");
  REQUIRE(page.LoadFromFile(folder.Path()));
  CHECK(page.Charset() == "utf-8");
  CHECK(page.Tokens() == CStringList{"play", "one", "two", "three"});

  const CTempFolder other;
  // "three" was loaded as a unique text already, so adding it again must not change the bytes that
  // are saved.
  page.AddUniqueText("three");
  CHECK(page.SaveToFile(other.Path()));
  CHECK(other.Read("httpabc=") == kCachedPage);
}

TEST_CASE("A cached page that is cut anywhere throws and leaves the page empty") {
  const CTempFolder folder;
  for (size_t length = 0; length < kCachedPage.size(); ++length) {
    folder.Write("page", kCachedPage.substr(0, length));
    // The page starts with a text and a token, to show that a failed load clears the old contents
    // too.
    CPageDocument page = PageOf("stale", "page");
    CHECK_THROWS_AS(page.LoadFromFile(folder.Path()), CArchiveError);
    CHECK((page.Charset().empty() && page.Texts().empty() && page.Tokens().empty()));
  }
}

TEST_CASE("An address that names no ordinary file is not cached") {
  const CTempFolder folder;
  const std::string cache = folder.MakeFolder("HTML");
  // Without the slashes these become "..", the Windows device name "nul", an empty name, and a
  // name longer than the usual limit of 255 characters.
  for (const std::string& url : {"/../"s, "n/u/l"s, ""s, std::string(300, 'x')}) {
    CHECK_FALSE(PageOf("text", url).SaveToFile(cache));
    CHECK_FALSE(CPageDocument(url).LoadFromFile(cache));
  }
  CHECK(ListFiles(cache).empty());
}
