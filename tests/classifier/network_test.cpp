/*
 * Checks that a page scored through a Bayesian network gets the score the model computes directly.
 * A network is named, built and then kept from page to page, holding word probabilities taken from
 * the model's counts. Those kept values go stale when the counts change, so the last test follows
 * when they are read anew.
 */
#include "bayesnet/model/model.h"
#include "tests/classifier/sample_models.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/mersenne_twister.h"

namespace {

struct CGamblingNetwork : CBayesNetModel {
  CGamblingNetwork() {
    SetInfo({.name = "Gambling"});
    CCategoryModel::BuildNetwork(*this);
  }
};

}  // namespace

TEST_CASE("A loaded category has a network with an even prior") {
  const CTempFolder folder;
  WriteContentFile(folder.Path(), {{"Gambling"}});
  CContentClassifier classifier;
  classifier.SetDataFolder(folder.Path());
  REQUIRE(classifier.LoadModels());

  const CBayesNetModel* network = classifier.FindNetwork("Gambling");
  REQUIRE(network);
  CHECK(network->GetProbability(network->KeyFromText("p(<Gambling>=b)")) == 0.5);
  classifier.Clear();
  CHECK_FALSE(classifier.FindNetwork("Gambling"));
}

TEST_CASE("Scoring through the network agrees with direct scoring") {
  CMersenneTwister random(1);
  for (const auto algorithm : {TestingAlgorithm::kNaiveBayes, TestingAlgorithm::kChiSquare}) {
    CSampleCategory category{
        "Gambling", {30, 20}, {}, {.max_vars = 9, .testing_algorithm = algorithm}};
    for (int i = 0; i < 100; ++i) {
      // Word counts stay within the 30 good and 20 bad documents, because a word can't be on more
      // pages than there are.
      category.words.emplace_back(NthWord(i),
                                  CPerClass<int>{random.RandomInt(0, 30), random.RandomInt(0, 10)});
    }
    const CCategoryModel model = category.ToModel();
    CGamblingNetwork network;
    for (int length = 0; length < 40; ++length) {
      std::string text;
      // The model knows words 0 to 99, so numbers 100 to 120 bring in unknown ones. Length 0 gives
      // an empty page, where both sides of the check must lack a score.
      for (int i = 0; i < length; ++i) text += NthWord(random.RandomInt(0, 120)) + ' ';
      CHECK(model.ClassifyWithNetwork(PageOf(text), network, Refresh::kNo, Verbose::kNo) ==
            model.ScoreDocument(PageOf(text), Verbose::kNo));
    }
  }
}

TEST_CASE("The network keeps a word's probabilities until they are refreshed") {
  CCategoryModel model =
      CSampleCategory{"Gambling", {3, 3}, {CWordCounts("word", {0, 3})}, {.min_vars = 1}}.ToModel();
  CWordCounts& word = model.FindOrAddWord("word");
  CGamblingNetwork network;
  const auto score = [&](Refresh refresh) {
    return model.ClassifyWithNetwork(PageOf("word"), network, refresh, Verbose::kNo);
  };
  // The result is false for a word new to the network and true, as below, for one it already
  // holds.
  CHECK_FALSE(model.TrainNetworkWord(network, word));
  CHECK(score(Refresh::kNo) == 0.875);

  word.pages = {3, 0};
  // The counts have been swapped, but without a refresh the network still answers from 3.5 / 4 =
  // 0.875.
  CHECK(score(Refresh::kNo) == 0.875);
  CHECK(score(Refresh::kYes) == 0.125);

  word.pages = {0, 3};
  CHECK(model.TrainNetworkWord(network, word));
  CHECK(score(Refresh::kNo) == 0.875);

  network.Reset();
  CHECK_FALSE(score(Refresh::kNo));
}
