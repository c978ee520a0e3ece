#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/char_set.h"

// Walks its own copy of a text and hands out one token per call, up to the first end character.
class CTokenizer {
 public:
  virtual ~CTokenizer() = default;

  void SetText(std::string_view text);
  void Rewind() { cursor_ = 0; }
  bool HasMore() const { return cursor_ < text_.size(); }

  // The characters before the next `stop` or NUL. The cursor stays on that character.
  std::string ReadUntil(char stop);

  // Nothing at the end of the text. A token may be empty.
  virtual std::optional<std::string> NextToken() = 0;

 protected:
  explicit CTokenizer(char end) : end_(end) {}

  std::string_view Rest() const { return std::string_view(text_).substr(cursor_); }
  char Peek() const { return text_[cursor_]; }
  char Take() { return text_[cursor_++]; }

  // Moves past the marker when it comes next.
  bool Skip(std::string_view marker);
  bool Skip(char marker) { return Skip({&marker, 1}); }
  void SkipAll(const CCharSet& set);

 private:
  std::string text_;  // Cut before the end character.
  size_t cursor_ = 0;
  char end_;
};

// Fields between single separators. Empty fields count, and blanks around a field are dropped.
class CCharTokenizer : public CTokenizer {
 public:
  explicit CCharTokenizer(char separator, char end = '\0')
      : CTokenizer(end), separator_(separator) {}

  std::optional<std::string> NextToken() override;

 private:
  char separator_;
};

// Pieces between runs of separators. A leading run gives one empty token.
class CSeparatorTokenizer : public CTokenizer {
 public:
  explicit CSeparatorTokenizer(std::string_view separators)
      : CTokenizer('\0'), separators_(separators) {}

  std::optional<std::string> NextToken() override;

 private:
  CCharSet separators_;
};

// Words between white space, and each operator as a token of its own.
// Leading white space gives one empty token.
class CWordTokenizer : public CTokenizer {
 public:
  explicit CWordTokenizer(std::string_view operators) : CTokenizer('\0'), operators_(operators) {}

  std::optional<std::string> NextToken() override;

 private:
  CCharSet operators_;
};

inline constexpr std::string_view g_CommentStart = "/*";
inline constexpr std::string_view g_CommentEnd = "*/";

// Pieces between separators, which do not count inside "quoted text" and /* comments */.
class CCommentTokenizer : public CTokenizer {
 public:
  struct Token {
    std::string text;  // Without the quotes or comment markers; escapes stay.
    bool is_quoted = false;
    bool is_comment = false;
  };

  // With `line_quotes`, only a quote before a carriage return closes quoted text.
  explicit CCommentTokenizer(std::string_view separators, char end = '\0', bool line_quotes = false)
      : CTokenizer(end), separators_(separators), line_quotes_(line_quotes) {}

  std::optional<std::string> NextToken() override;
  std::optional<Token> NextMarkedToken();

 private:
  void ReadPlain(Token& token);
  void ReadQuoted(std::string& text);
  void ReadComment(std::string& text);

  CCharSet separators_;
  bool line_quotes_;
};

// Pieces between separators, and each bracketed group as one token.
class CBracketTokenizer : public CTokenizer {
 public:
  struct Token {
    std::string text;  // Without the outer brackets.
    bool is_bracketed = false;
  };

  CBracketTokenizer(std::string_view separators, char opening, char closing, char end = '\0')
      : CTokenizer(end), separators_(separators), opening_(opening), closing_(closing) {}

  std::optional<std::string> NextToken() override;
  std::optional<Token> NextMarkedToken();

 private:
  std::string ReadPlain();
  std::string ReadGroup();

  CCharSet separators_;
  char opening_;
  char closing_;
};

// Calls `visit` with a view of each non-empty piece between separators, over the whole text.
template <typename Visit>
void ForEachPiece(std::string_view text, const CCharSet& separators, Visit visit) {
  for (size_t end = 0; end < text.size(); ++end) {
    const size_t start = end;
    while (end < text.size() && !separators.Contains(text[end])) ++end;
    if (end > start) visit(text.substr(start, end - start));
  }
}

// Calls `visit` with a view of each non-empty token that a CSeparatorTokenizer would give, which
// ends the text at its first NUL.
template <typename Visit>
void ForEachToken(std::string_view text, const CCharSet& separators, Visit visit) {
  ForEachPiece(text.substr(0, text.find('\0')), separators, visit);
}
