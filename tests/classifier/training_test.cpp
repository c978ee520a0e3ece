/*
 * Tests how a model learns from good and bad pages, either from each page once or in repeated
 * passes that train on mistakes. Single pages are trained by address, and both training runs start
 * the counts afresh. The number of passes and their results can be seen only in the log, so a
 * helper runs the training and reads the lines back from a file.
 */
#include "classifier/training.h"

#include "tests/classifier/sample_models.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/logger.h"

namespace {

std::vector<CPageDocument> Pages(const CStringList& texts) {
  std::vector<CPageDocument> pages;
  // The address is the page's index, so pages are distinct within one call. The good and the bad
  // pages share addresses, which does no harm because each side counts its own.
  for (const std::string& text : texts) pages.push_back(PageOf(text, std::to_string(pages.size())));
  return pages;
}

CCategoryModel Model(TrainingAlgorithm algorithm) {
  CCategoryModel model("Gambling");
  // With MinVars at 1, the single word of these pages is enough for a score.
  model.SetParameters({.min_vars = 1, .training_algorithm = algorithm});
  return model;
}

// Returns the log line of each pass, from its step number on.
CStringList Passes(CCategoryModel& model, const CTrainingPages& pages) {
  const CTempFolder folder;
  // Both outputs are switched off here, yet the tests expect the pass lines in the file named
  // next.
  const CLogOutputOverride logging_off({.callback = false, .file = false});
  GetLogger().SetFileName(folder.PathOf("log"));
  CHECK(TrainInPasses(model, pages));
  // The logger must let go of the file before it is read and before the folder goes away with this
  // function.
  GetLogger().SetFileName("");

  CStringList lines = SplitTokens(folder.Read("log"), "\r\n");
  // Cuts the line in place and leaves what follows the marker, such as "1 - good count: 0/3, bad
  // count: 1/3".
  for (std::string& line : lines) SplitAtSubstring("New training for Gambling at step ", line);
  return lines;
}

const CTrainingPages kSeparable{.good = Pages({"garden", "garden", "garden"}),
                                .bad = Pages({"casino", "casino", "casino"})};

}  // namespace

TEST_CASE("An address counts once, and no word counts more than the documents") {
  CCategoryModel model("Gambling");
  model.TrainDocument(PageOf("casino poker", "first"), PageClass::kBad);
  model.TrainDocument(PageOf("casino poker", "first"), PageClass::kBad);
  model.TrainDocument(PageOf("casino", "second"), PageClass::kBad);
  model.TrainDocument(PageOf("casino", "first"), PageClass::kGood);
  CHECK(model.DocumentCount(PageClass::kBad) == 2);
  // The repeated bad page adds nothing, so "casino" has two bad pages, "first" and "second". The
  // same address still counts once more on the good side.
  CHECK(model.FindWord("casino")->pages == CPerClass<int>{1, 2});
  CHECK(model.FindWord("poker")->pages == CPerClass<int>{0, 1});
}

TEST_CASE("Training replaces the counts, unless there is nothing to train on") {
  CCategoryModel model = Model(TrainingAlgorithm::kSimple);
  model.TrainDocument(PageOf("old"), PageClass::kBad);
  CHECK_FALSE(TrainOnEveryPage(model, {}));
  // Pages of one side alone do not suffice, and a refused training must leave the old counts as
  // they were.
  CHECK_FALSE(TrainInPasses(model, {.bad = kSeparable.bad}));
  CHECK(model.FindWord("old"));

  CHECK(TrainOnEveryPage(model, kSeparable));
  CHECK_FALSE(model.FindWord("old"));
  CHECK(model.FindWord("casino")->pages == CPerClass<int>{0, 3});
}

TEST_CASE("The first pass trains every page, unless the model was primed with them") {
  // The bad word is significant from its second page on. The third bad page is recognised only
  // because a good page was trained after each of the first two.
  CCategoryModel model = Model(TrainingAlgorithm::kOnErrors);
  CHECK(Passes(model, kSeparable) ==
        CStringList{"1 - good count: 0/3, bad count: 1/3", "2 - good count: 3/3, bad count: 3/3"});
  // More passes over the same three addresses cannot raise the count above 3.
  CHECK(model.DocumentCount(PageClass::kBad) == 3);

  model = Model(TrainingAlgorithm::kPrimedOnErrors);
  // All pages were counted before the first pass, so it already finds each one right and no second
  // is needed.
  CHECK(Passes(model, kSeparable) == CStringList{"1 - good count: 3/3, bad count: 3/3"});
}

TEST_CASE("The passes end when most pages are right and nothing changes, or after thirty") {
  CCategoryModel model = Model(TrainingAlgorithm::kPrimedOnErrors);
  CTrainingPages pages = kSeparable;
  // A page without words gets no score, so no amount of training makes it right.
  pages.bad.push_back(PageOf("", "never scored"));
  // 6 of 7 pages are right, which is enough to stop once a pass changes nothing.
  CHECK(Passes(model, pages).size() == 2);

  pages.bad.insert(pages.bad.end(), 2, pages.bad.back());
  // Now only 6 of 9 are right, too few to stop early, so the passes run to their limit.
  CHECK(Passes(model, pages).back() == "30 - good count: 3/3, bad count: 3/6");
}
