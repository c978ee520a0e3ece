// Any bytes split into tokens by each tokenizer without a character lost or made up, and into the
// words of a page, which are those that a separator tokenizer finds, each once, a NUL counting as a
// blank.

#include <algorithm>

#include "classifier/page_document.h"
#include "platform/code_page.h"
#include "tests/fuzz/fuzz_target.h"
#include "util/bytes.h"
#include "util/lists.h"
#include "util/tokenizer.h"

namespace {

// Blank, line breaks, tab, digits and 29 marks; '!', '$', '`' and the bytes above 127 are none.
constexpr std::string_view kWordSeparators = " \n\r\t0123456789@#%^&*()-_+={}[]|\\:;\"'<>,.?/~";

constexpr std::string_view kWhiteSpace = "\t\n\r ";

CStringList Tokens(CTokenizer& tokenizer, std::string_view text) {
  tokenizer.SetText(text);
  CStringList tokens;
  while (auto token = tokenizer.NextToken()) {
    Require(tokens.size() <= text.size());
    tokens.push_back(std::move(*token));
  }
  return tokens;
}

bool HasNone(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) == std::string_view::npos;
}

void CheckSeparators(std::string_view text) {
  CSeparatorTokenizer tokenizer(", ;");
  CStringList pieces = Tokens(tokenizer, text);
  std::erase(pieces, "");
  CStringList expected;
  ForEachToken(text, CCharSet(", ;"),
               [&](std::string_view piece) { expected.emplace_back(piece); });
  Require(pieces == expected);
}

void CheckFields(std::string_view text) {
  CCharTokenizer tokenizer(',');
  const CStringList fields = Tokens(tokenizer, text);
  const size_t separators = std::ranges::count(text, ',');
  Require(fields.size() == separators + (!text.empty() && text.back() != ',' ? 1 : 0));
  for (const std::string& field : fields) {
    Require(HasNone(field, ",") && !field.starts_with(' ') && !field.ends_with(' '));
  }
}

void CheckWords(std::string_view text) {
  constexpr std::string_view kOperators = "()*+-";
  CWordTokenizer tokenizer(kOperators);
  const CStringList words = Tokens(tokenizer, text);
  std::string kept(text);
  std::erase_if(kept, [&](char c) { return kWhiteSpace.find(c) != std::string_view::npos; });
  Require(JoinStrings(words) == kept);
  for (size_t i = 0; i < words.size(); ++i) {
    const bool is_operator = words[i].size() == 1 && !HasNone(words[i], kOperators);
    Require(is_operator || ((i == 0 || !words[i].empty()) && HasNone(words[i], kOperators)));
  }
}

std::string Without(std::string text, std::string_view characters) {
  std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
  return text;
}

// Each marked token, with "Q" in front of quoted text, "C" of a comment and "B" of a group.
CStringList MarkedTokens(CCommentTokenizer& tokenizer, std::string_view text) {
  tokenizer.SetText(text);
  CStringList tokens;
  while (auto token = tokenizer.NextMarkedToken()) {
    Require(tokens.size() <= text.size());
    tokens.push_back((token->is_quoted ? "Q" : token->is_comment ? "C" : "") + token->text);
  }
  return tokens;
}

CStringList MarkedTokens(CBracketTokenizer& tokenizer, std::string_view text) {
  tokenizer.SetText(text);
  CStringList tokens;
  while (auto token = tokenizer.NextMarkedToken()) {
    Require(tokens.size() <= text.size());
    tokens.push_back((token->is_bracketed ? "B" : "") + token->text);
  }
  return tokens;
}

// Pieces written as plain words, quoted text and comments, by turns and a blank apart, come back
// as those tokens.
void CheckCommentMarks(const CStringList& pieces) {
  CStringList written;
  CStringList expected;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i % 3 == 0) {
      std::string word = Without(pieces[i], " ,\"/");
      if (word.empty()) continue;
      written.push_back(word);
      expected.push_back(std::move(word));
    } else if (i % 3 == 1) {
      const std::string quoted = Without(pieces[i], "\"\\");
      written.push_back('"' + quoted + '"');
      expected.push_back("Q" + quoted);
    } else {
      const std::string comment = Without(pieces[i], "*");
      written.push_back(std::string(g_CommentStart) + comment + std::string(g_CommentEnd));
      expected.push_back("C" + comment);
    }
  }
  CCommentTokenizer tokenizer(" ,");
  Require(MarkedTokens(tokenizer, JoinWithChar(written, ' ')) == expected);
}

// Pieces written as plain words, groups and groups within groups, by turns and a blank apart, come
// back as those tokens.
void CheckBracketMarks(const CStringList& pieces) {
  CStringList written;
  CStringList expected;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i % 3 == 0) {
      std::string word = Without(pieces[i], " ,(");
      if (word.empty()) continue;
      written.push_back(word);
      expected.push_back(std::move(word));
    } else {
      std::string group = Without(pieces[i], "()");
      if (i % 3 == 2) group = "(" + group + ")";
      written.push_back("(" + group + ")");
      expected.push_back("B" + group);
    }
  }
  CBracketTokenizer tokenizer(" ,", '(', ')');
  Require(MarkedTokens(tokenizer, JoinWithChar(written, ' ')) == expected);
}

void CheckMarked(std::string_view text) {
  CCommentTokenizer comments(" ,");
  CBracketTokenizer groups(" ,", '(', ')');
  Require(JoinStrings(Tokens(comments, text)).size() <= text.size());
  Require(JoinStrings(Tokens(groups, text)).size() <= text.size());

  // A NUL would end the written text.
  CStringList pieces = SplitToList(text, '\n');
  for (std::string& piece : pieces) piece = Without(piece, std::string_view("\0", 1));
  CheckCommentMarks(pieces);
  CheckBracketMarks(pieces);
}

// The page's texts are the pieces of the bytes between NULs: its title, keywords and description,
// then texts of both kinds by turns. Its words come from its attributes, then from the texts of
// the first kind, then from those of the second.
CPageDocument PageOf(const CStringList& pieces, CStringList& texts_in_order) {
  CPageDocument page("http://page.example/");
  const std::string_view attributes[] = {kTitleAttribute, kKeywordsAttribute,
                                         kDescriptionAttribute};
  CStringList second_kind;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i < std::size(attributes)) {
      page.SetAttribute(attributes[i], pieces[i]);
      texts_in_order.push_back(pieces[i]);
    } else if (i % 2 == 1) {
      page.AddText(pieces[i]);
      texts_in_order.push_back(pieces[i]);
    } else {
      page.AddUniqueText(pieces[i]);
      second_kind.push_back(pieces[i]);
    }
  }
  texts_in_order.insert(texts_in_order.end(), second_kind.begin(), second_kind.end());
  return page;
}

CPageDocument PageOf(std::string text) {
  CPageDocument page("http://page.example/");
  page.AddText(std::move(text));
  page.BuildTokenList();
  return page;
}

void CheckPageWords(std::string_view bytes) {
  CStringList texts;
  CPageDocument page = PageOf(SplitToList(bytes, '\0'), texts);
  page.BuildTokenList();

  CStringList expected;
  CSeparatorTokenizer tokenizer(kWordSeparators);
  for (const std::string& text : texts) {
    for (std::string& word : Tokens(tokenizer, ToLower(text))) {
      if (!word.empty() && !Contains(expected, word)) expected.push_back(std::move(word));
    }
  }
  Require(page.Tokens() == expected && page.TokenHashes().size() == expected.size());
  for (const std::string& word : page.Tokens()) Require(ToLower(word) == word);

  // Within one text, a NUL separates words as a blank does.
  std::string blanked(bytes);
  std::ranges::replace(blanked, '\0', ' ');
  Require(PageOf(std::string(bytes)).Tokens() == PageOf(blanked).Tokens());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText({data, size});
  // A NUL ends the text of every tokenizer.
  const std::string_view before_nul = text.substr(0, text.find('\0'));
  CheckSeparators(text);
  CheckFields(before_nul);
  CheckWords(before_nul);
  CheckMarked(text);
  CheckPageWords(text);
  return 0;
}
