#include "util/tokenizer.h"

#include <utility>

namespace {

constexpr char kQuote = '"';

std::string TrimBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

bool EndsInEscape(std::string_view text) { return text.ends_with('\\'); }

template <typename Token>
std::optional<std::string> TextOf(std::optional<Token> token) {
  if (!token) return std::nullopt;
  return std::move(token->text);
}

}  // namespace

void CTokenizer::SetText(std::string_view text) {
  text_ = text.substr(0, text.find(end_));
  cursor_ = 0;
}

std::string CTokenizer::ReadUntil(char stop) {
  std::string text;
  while (HasMore() && Peek() != stop && Peek() != '\0') text += Take();
  return text;
}

bool CTokenizer::Skip(std::string_view marker) {
  if (!Rest().starts_with(marker)) return false;
  cursor_ += marker.size();
  return true;
}

void CTokenizer::SkipAll(const CCharSet& set) {
  while (HasMore() && set.Contains(Peek())) ++cursor_;
}

std::optional<std::string> CCharTokenizer::NextToken() {
  if (!HasMore()) return std::nullopt;
  std::string token;
  while (HasMore() && !Skip(separator_)) token += Take();
  return TrimBlanks(std::move(token));
}

std::optional<std::string> CSeparatorTokenizer::NextToken() {
  if (!HasMore()) return std::nullopt;
  std::string token;
  while (HasMore() && !separators_.Contains(Peek())) token += Take();
  SkipAll(separators_);
  return token;
}

std::optional<std::string> CWordTokenizer::NextToken() {
  if (!HasMore()) return std::nullopt;
  const auto at_text = [this] { return HasMore() && !g_WhiteSpace.Contains(Peek()); };
  std::string token;
  while (at_text() && !operators_.Contains(Peek())) token += Take();
  if (token.empty() && at_text()) token += Take();
  SkipAll(g_WhiteSpace);
  return token;
}

std::optional<std::string> CCommentTokenizer::NextToken() { return TextOf(NextMarkedToken()); }

std::optional<CCommentTokenizer::Token> CCommentTokenizer::NextMarkedToken() {
  if (!HasMore()) return std::nullopt;
  Token token;
  ReadPlain(token);
  if (token.is_quoted) ReadQuoted(token.text);
  if (token.is_comment) ReadComment(token.text);
  SkipAll(separators_);
  return token;
}

// Reads up to a separator, or past what opens quoted text or a comment.
void CCommentTokenizer::ReadPlain(Token& token) {
  while (HasMore()) {
    token.is_quoted = !EndsInEscape(token.text) && Skip(kQuote);
    token.is_comment = !token.is_quoted && Skip(g_CommentStart);
    if (token.is_quoted || token.is_comment) return;
    const char c = Take();
    if (!separators_.Contains(c)) {
      token.text += c;
    } else if (!token.text.empty()) {
      return;
    }
  }
}

void CCommentTokenizer::ReadQuoted(std::string& text) {
  while (HasMore()) {
    const char c = Take();
    const bool may_close = !line_quotes_ || Rest().starts_with('\r');
    if (c == kQuote && !EndsInEscape(text) && may_close) return;
    text += c;
  }
}

void CCommentTokenizer::ReadComment(std::string& text) {
  while (HasMore() && !Skip(g_CommentEnd)) text += Take();
}

std::optional<std::string> CBracketTokenizer::NextToken() { return TextOf(NextMarkedToken()); }

std::optional<CBracketTokenizer::Token> CBracketTokenizer::NextMarkedToken() {
  if (!HasMore()) return std::nullopt;
  while (HasMore() && Peek() != opening_ && separators_.Contains(Peek())) Take();
  const bool is_bracketed = Skip(opening_);
  Token token{is_bracketed ? ReadGroup() : ReadPlain(), is_bracketed};
  SkipAll(separators_);
  return token;
}

std::string CBracketTokenizer::ReadPlain() {
  std::string text;
  while (HasMore() && Peek() != opening_ && !separators_.Contains(Peek())) text += Take();
  return text;
}

std::string CBracketTokenizer::ReadGroup() {
  std::string text;
  for (size_t depth = 1; HasMore();) {
    const char c = Take();
    if (c == closing_) {
      if (--depth == 0) break;
    } else if (c == opening_) {
      ++depth;
    }
    text += c;
  }
  return text;
}
