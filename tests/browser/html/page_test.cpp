#include "tests/browser/html/page.h"

#include "tests/browser/html/encoding.h"
#include "tests/support/test.h"
#include "util/text.h"

namespace {

struct CCase {
  std::string html;
  std::string expected;
};

std::string Joined(const std::vector<std::wstring>& texts) {
  return JoinAsText(texts, "|", ToUtf8);
}

}  // namespace

TEST_CASE("the body text is what a reader sees") {
  const CCase cases[] = {
      {"  one \n\t two  ", "one two"},
      {"<B>jack</b><font color=red>pot</FONT>s", "jackpots"},
      {"<p>one<P>two<br/>three<td>four</td> <td>five", "one|two|three|four|five"},
      {"<!DOCTYPE html><?xml a?>a<!-- <p>no</p> -->b<!-->c<!-- open", "abc"},
      {"<script>if (a<b) x = '</p></scripts>'</SCRIPT >a<style>p{}</style>b", "ab"},
      {"<script src='x.js'/>shown", "shown"},
      {"<title>a <b></title><noframes>no</noframes><iframe>no</iframe>yes", "yes"},
      {"<textarea><b>&lt;</textarea>", "<b><"},
      {"<a title='1 > 0' href=\"x>y\" id=z>link</a>", "link"},
      {"1 < 2 <3 a<", "1 < 2 <3 a<"},
      {"cut <a href='off", "cut"},
      {"caf&eacute; &#233;&#xE9; &#146; &#x1F3B2; &yuml;&euro;", "café éé ’ 🎲 ÿ€"},
      {"a&nbsp;b &amp c &amp;lt; R&D &none; &#; ?a&copy=1 &",
       "a b & c &lt; R&D &none; &#; ?a&copy=1 &"},
      {"rou&shy;lette &#0; &#99999999999;", "roulette � �"},
  };
  for (const auto& [html, expected] : cases) {
    CHECK(ReplaceAll(ToUtf8(ReadHtml(html).body.text), "\r\n", "|") == expected);
  }
}

TEST_CASE("a page is decoded by the character set that it declares") {
  const CCase cases[] = {
      {"\xE9\x80", "windows-1252 é€"},
      {"<meta charset=UTF-8>é", "UTF-8 é"},
      {"<META CONTENT='text/html; Charset = utf-8' HTTP-EQUIV=content-type>é", "utf-8 é"},
      {"<meta name=description content='charset=big5'>\xE9", "windows-1252 é"},
      {"<meta charset=' shift_jis '><meta charset=utf-8>\x82\xA0", "shift_jis あ"},
      {"<meta charset=unheard-of>\xE9", "unheard-of é"},
      {"\xEF\xBB\xBF<meta charset=big5>é", "utf-8 é"},
      {std::string("\xFF\xFE\xE9\0", 4), "unicode é"},
  };
  for (const auto& [html, expected] : cases) {
    const CHtmlPage page = ReadHtml(html);
    CHECK(ToUtf8(page.charset + L" " + page.body.text) == expected);
  }
}

TEST_CASE("the title, META elements, images and frames are read in their order") {
  const CHtmlPage page = ReadHtml(
      "<TITLE> Tea\n&amp; cake </TITLE><meta NAME = Keywords content=\"a, 'b'\" content=second>"
      "<img alt='A &quot;pot&quot;'><img src=x.gif><svg><title>icon</title></svg><IMG ALT=cup>"
      "<frame src=' left.html '><iframe src=/right.html?a&amp;b></iframe>");
  CHECK(ToUtf8(page.title) == "Tea & cake");
  REQUIRE(page.meta_elements.size() == 1);
  CHECK(Joined({page.meta_elements[0].name, page.meta_elements[0].content}) == "Keywords|a, 'b'");
  CHECK(Joined(page.body.image_texts) == "A \"pot\"||cup");
  CHECK(Joined(page.body.frame_addresses) == "left.html|/right.html?a&b");
}
