#include "util/text.h"

#include "tests/support/test.h"

TEST_CASE("ReplaceAll goes from the left and never looks at a replacement") {
  CHECK(ReplaceAll("ab aab", "ab", "X") == "X aX");
  CHECK(ReplaceAll("aaab", "aab", "Y") == "aY");
  CHECK(ReplaceAll("aa", "a", "aa") == "aaaa");
  CHECK(ReplaceAll("aa", "", "X") == "aa");
}

TEST_CASE("Edits remove, pad, prefix and trim") {
  CHECK(RemoveChars("a/b:c", ":/") == "abc");
  CHECK(PadRight("ab", 4, '.') == "ab..");
  CHECK(PadRight("abc", 2, '.') == "abc");
  CHECK(PrefixLines("> ", "a\r\n\nb\n") == "> a\r\n\n> b\n");

  std::string text = "--a-b--";
  CHECK(TrimLeadingChar(text, '-'));
  CHECK(TrimTrailingChar(text, '-'));
  CHECK_FALSE(TrimTrailingChar(text, '-'));
  CHECK(text == "a-b");
}

TEST_CASE("FormatText has no length limit") {
  const std::string long_text(100'000, 'x');
  CHECK(FormatText("<%s>", long_text.c_str()) == "<" + long_text + ">");
}

TEST_CASE("The splitters differ in the empty pieces that they keep") {
  CHECK(SplitTokens(" ,a,, b,", ", ") == CStringList{"a", "b"});
  CHECK(SplitToList("a,,b,", ',') == CStringList{"a", "", "b", ""});
  CHECK(SplitToList("", ',') == CStringList{""});
  CHECK(SplitToListKeepSeparator("a,,b,", ',') == CStringList{"a,", ",", "b,"});
  CHECK(SplitToListAtString("a::::b::", "::") == CStringList{"a", "", "b"});
  CHECK(SplitToListAtString("ab", "") == CStringList{"ab"});
  CHECK(SplitChars("ab") == CStringList{"a", "b"});
  CHECK(JoinWithChar(CStringList{"", "a", ""}, ',') == ",a,");
}

TEST_CASE("A text is split in two at its first separator") {
  CHECK(SplitAtChar("a=b=c", '=').right == "b=c");
  CHECK_FALSE(SplitAtChar("abc", '=').found);

  std::string left;
  std::string text = "one two  three=>four";
  CHECK_FALSE(SplitAtSeparatorRun(" ", 3, text, &left));
  CHECK(SplitAtSeparatorRun(" ", 2, text, &left) == 9U);
  CHECK(left == "one two");
  CHECK(SplitAtSubstring("=>", text, &left) == 5U);
  CHECK(left == "three");
  CHECK(text == "four");
}
