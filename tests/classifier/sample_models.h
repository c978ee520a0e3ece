/*
 * Builds the pages, categories and content files that the classifier tests share. A test describes
 * a category as plain data, then turns it into a model or writes it with others to the file that a
 * classifier loads.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classifier/archive.h"
#include "classifier/content_classifier.h"

inline CPageDocument PageOf(std::string text, std::string url = "http://page.example/") {
  CPageDocument page(std::move(url));
  page.AddText(std::move(text));
  page.BuildTokenList();
  return page;
}

// A category as a content file can hold it.
struct CSampleCategory {
  std::string name;
  CPerClass<int> documents{};
  std::vector<CWordCounts> words{};
  CCategoryParameters parameters{};
  std::string parent_name{};

  CCategoryModel ToModel() const {
    CCategoryModel model(name);
    model.SetParameters(parameters);
    model.SetParentName(parent_name);
    for (const PageClass side : {PageClass::kGood, PageClass::kBad}) {
      // The documents have no words and serve only to raise the count. Each needs its own name,
      // since an address counts once per side.
      for (int i = 0; i < documents[side]; ++i) model.AddDocument(std::to_string(i), {}, side);
    }
    // The counts are assigned, not added, so a word listed twice keeps the last ones.
    for (const CWordCounts& word : words) model.FindOrAddWord(word.word).pages = word.pages;
    return model;
  }
};

inline void WriteContentFile(std::string_view folder, const std::vector<CSampleCategory>& samples) {
  CArchiveWriter archive;
  archive.WriteCount(samples.size());
  for (const CSampleCategory& sample : samples) {
    archive.WriteString(sample.name);
    sample.ToModel().StoreModelRecord(archive);
  }
  archive.Save(ContentFilePath(folder));
}

// The n-th of endlessly many distinct words.
inline std::string NthWord(size_t n) {
  // Writes n in base 26, lowest digit first: 0 gives "a", 25 "z" and 26 "ab". The loop runs at
  // least once, so 0 gets a letter too.
  std::string word;
  do {
    word += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n > 0);
  return word;
}
