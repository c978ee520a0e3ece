#include "classifier/page_document.h"

#include "platform/code_page.h"
#include "util/lists.h"
#include "util/tokenizer.h"

namespace {

// '!', '$' and '`' belong to words. The NUL that ends the literal separates words too: a page's
// script can put one before the page's text, which must not hide what follows.
constexpr char kSeparatorBytes[] = " \n\r\t0123456789@#%^&*()-_+={}[]|\\:;\"'<>,.?/~";
constexpr CCharSet kWordSeparators({kSeparatorBytes, sizeof kSeparatorBytes});

// "euc_kr" is spelled with an underscore.
constexpr std::string_view kCjkCharsets[] = {"big5", "gb18030", "gb2312", "euc_kr", "shift_jis"};

// Room for the distinct words of an ordinary page.
constexpr size_t kUsualWordCount = 512;

}  // namespace

void CPageDocument::SetCharset(std::string_view charset) { charset_ = ToLower(charset); }

void CPageDocument::SetAttribute(std::string_view key, std::string_view value) {
  if (!key.empty() && !value.empty()) attributes_[key] = value;
}

void CPageDocument::AddText(std::string text) {
  if (!text.empty()) texts_.push_back(std::move(text));
}

void CPageDocument::AddUniqueText(std::string text) {
  if (!text.empty() && !Contains(unique_texts_, text)) unique_texts_.push_back(std::move(text));
}

void CPageDocument::BuildTokenList() {
  CWordSet words;
  words.Reserve(kUsualWordCount);
  for (const std::string_view key : {kTitleAttribute, kKeywordsAttribute, kDescriptionAttribute}) {
    if (const std::string* value = attributes_.Find(key)) TokenizePageText(ToLower(*value), words);
  }
  for (const std::string& text : texts_) TokenizePageText(ToLower(text), words);
  for (const std::string& text : unique_texts_) TokenizePageText(ToLower(text), words);
  token_hashes_ = words.Hashes();
  tokens_ = std::move(words).TakeEntries();
}

void CPageDocument::SetTokens(CStringList tokens) {
  tokens_ = std::move(tokens);
  token_hashes_.clear();
  token_hashes_.reserve(tokens_.size());
  for (const std::string& token : tokens_) token_hashes_.push_back(KeyHash(token));
}

void CPageDocument::Trace(int /*level*/) const {}

bool CPageDocument::IsNonCjkCharset() const { return !Contains(kCjkCharsets, charset_); }

void TokenizePageText(std::string_view text, CWordSet& words) {
  ForEachPiece(text, kWordSeparators, [&](std::string_view word) { words.FindOrAdd(word, word); });
}
