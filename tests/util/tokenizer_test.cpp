#include "util/tokenizer.h"

#include "tests/support/test.h"
#include "util/text.h"

namespace {

CStringList Tokens(CTokenizer&& tokenizer, std::string_view text) {
  tokenizer.SetText(text);
  CStringList tokens;
  while (const auto token = tokenizer.NextToken()) tokens.push_back(*token);
  return tokens;
}

// Quoted tokens are marked with a leading Q and comments with a leading C.
CStringList MarkedTokens(CCommentTokenizer tokenizer, std::string_view text) {
  tokenizer.SetText(text);
  CStringList tokens;
  while (const auto token = tokenizer.NextMarkedToken()) {
    tokens.push_back((token->is_quoted ? "Q" : token->is_comment ? "C" : "") + token->text);
  }
  return tokens;
}

}  // namespace

TEST_CASE("A character tokenizer keeps empty fields, trims blanks and stops at the end character") {
  CHECK(Tokens(CCharTokenizer(','), "a, b,,\tc") == CStringList{"a", "b", "", "\tc"});
  CHECK(Tokens(CCharTokenizer(','), "  x  ,,") == CStringList{"x", ""});
  CHECK(Tokens(CCharTokenizer(',', ';'), "a;b") == CStringList{"a"});
  CHECK(Tokens(CCharTokenizer(',', ';'), "").empty());
}

TEST_CASE("A separator tokenizer collapses runs, and gives an empty token for a leading one") {
  CHECK(Tokens(CSeparatorTokenizer(", "), ", a,,b, ") == CStringList{"", "a", "b"});
}

TEST_CASE("A word tokenizer makes each operator a token") {
  CHECK(Tokens(CWordTokenizer("()*"), "exp(x *2)") == CStringList{"exp", "(", "x", "*", "2", ")"});
  CHECK(Tokens(CWordTokenizer("+-"), "  a+-b") == CStringList{"", "a", "+", "-", "b"});
}

TEST_CASE("A comment tokenizer ignores separators in quotes and comments") {
  const struct {
    std::string_view text;
    CStringList tokens;
  } kCases[] = {
      {" x /* c */ y", {"x", "C c ", "y"}},
      {R"(ab"c d"e)", {"Qabc d", "e"}},
      {R"("a\"b" \"c)", {R"(Qa\"b)", R"(\"c)"}},
      {"a /* open", {"a", "C open"}},
  };
  for (const auto& [text, tokens] : kCases) {
    CHECK(MarkedTokens(CCommentTokenizer(" "), text) == tokens);
  }
  CHECK(MarkedTokens(CCommentTokenizer(" \r", '\0', true), "\"a\" b\"\rc") ==
        CStringList{"Qa\" b", "c"});
}

TEST_CASE("A bracket tokenizer gives a nested group as one token") {
  CHECK(Tokens(CBracketTokenizer(" ", '(', ')'), "ab(c (d)) e) (f") ==
        CStringList{"ab", "c (d)", "e)", "f"});

  CBracketTokenizer tokenizer("", '(', ')');
  tokenizer.SetText("p(x)");
  CHECK_FALSE(tokenizer.NextMarkedToken()->is_bracketed);
  CHECK(tokenizer.NextMarkedToken()->is_bracketed);
}

TEST_CASE("ReadUntil leaves the cursor on the stop character, and Rewind starts again") {
  CCharTokenizer tokenizer(',');
  CHECK_FALSE(tokenizer.NextToken());
  tokenizer.SetText("key=1,2");
  CHECK(tokenizer.ReadUntil('=') == "key");
  CHECK(tokenizer.NextToken() == "=1");
  tokenizer.Rewind();
  CHECK(tokenizer.NextToken() == "key=1");
}
