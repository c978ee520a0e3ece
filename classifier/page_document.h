#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/keyed_table.h"
#include "util/string_map.h"
#include "util/text.h"

// The attributes whose values count as text, in the order in which they do.
inline constexpr std::string_view kTitleAttribute = "title";
inline constexpr std::string_view kKeywordsAttribute = "keywords";
inline constexpr std::string_view kDescriptionAttribute = "description";

// A web page as the classifier sees it. Fill it, then call BuildTokenList.
class CPageDocument {
 public:
  explicit CPageDocument(std::string url) : url_(std::move(url)) {}

  // Empties everything but the address.
  void Reset() { *this = CPageDocument(url_); }

  const std::string& Url() const { return url_; }
  const std::string& Charset() const { return charset_; }
  const CStringMap& Attributes() const { return attributes_; }
  const CStringList& Texts() const { return texts_; }
  const CStringList& UniqueTexts() const { return unique_texts_; }

  // Filling. Empty keys, values and texts are ignored.

  void SetCharset(std::string_view charset);  // Kept in lower case.
  void SetAttribute(std::string_view key, std::string_view value);
  void AddText(std::string text);
  void AddUniqueText(std::string text);

  // Words

  // Collects the distinct lower-case words of the attributes and texts, in first-seen order.
  void BuildTokenList();
  const CStringList& Tokens() const { return tokens_; }
  void SetTokens(CStringList tokens);

  // The KeyHash of each token, so that a page is looked up in many word tables at the cost of one.
  std::span<const uint32_t> TokenHashes() const { return token_hashes_; }

  // The add-in calls this with level 2 once it has read a page. Pages are not traced: it writes
  // nothing at any level.
  void Trace(int level) const;

  // False for the five East Asian character sets whose pages are not classified.
  bool IsNonCjkCharset() const;

  // The page cache. Both return false when the file cannot be opened or created, and throw
  // CFileError for a later error or a damaged file. Loading also gives false for a file that holds
  // the page of another address, one that differs only in case or in the characters that a file
  // name cannot hold.

  bool SaveToFile(std::string_view cache_folder) const;
  bool LoadFromFile(std::string_view cache_folder);  // A failure leaves the page empty.

 private:
  std::string url_;
  std::string charset_;
  CStringMap attributes_;
  CStringList texts_;
  CStringList unique_texts_;
  CStringList tokens_;
  std::vector<uint32_t> token_hashes_;
};

// Distinct words in first-seen order.
using CWordSet = CKeyedTable<std::string, std::identity{}>;

// Adds the words of a text, with their case as it is. A NUL separates words as a blank does.
void TokenizePageText(std::string_view text, CWordSet& words);
