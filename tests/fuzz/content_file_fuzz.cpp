// Whatever a content file holds, what loads from it can be used and written out again.

#include "classifier/content_classifier.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/temp_folder.h"
#include "util/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const CTempFolder folder;
  folder.Write("ContentFiltering.ed1", AsText({data, size}));
  CContentClassifier classifier;
  classifier.SetDataFolder(folder.Path());
  // The result goes unchecked because the bytes may be refused; the checks below must hold even
  // with no categories.
  classifier.LoadModels();

  CStringList known_words;
  CStringList ancestors;
  for (const auto& category : classifier.Categories()) {
    for (const CWordCounts& word : category->Words()) known_words.push_back(word.word);
    classifier.AddAncestorNames(category->Name(), ancestors);
  }
  CPageDocument page("http://page.example/");
  // The page holds every word the loaded categories list, so classifying and training work on
  // words the model knows.
  page.SetTokens(known_words);
  const CVerdict verdict = classifier.ClassifyPage(page);
  Require(verdict.percent >= 0 && verdict.percent <= 100);

  for (const auto& category : classifier.Categories())
    category->TrainDocument(page, PageClass::kBad);
  // Counted before the reload, which must replace the categories held, not add to them: three must
  // come back as three, not six.
  const size_t count = classifier.Categories().size();
  Require(classifier.SaveAllModels() && classifier.LoadModels());
  Require(classifier.Categories().size() == count);
  return 0;
}
