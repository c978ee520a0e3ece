#pragma once

#include <optional>
#include <string_view>

#include "bayesnet/inference/learning/scores.h"

// Whether the parameters are also learned from incomplete records after each change of arcs.
enum class UseEM { kNo, kYes };

// Chooses the parents of a model's variables from its observations, within what its tiers allow.
// A search changes the model's arcs and parameters in place; after false, they are those of the
// moment at which it failed. While a variable is hard-observed, every search and the naive Bayes
// build refuse at once, changing nothing. The model must outlive the learner.
class CStructureLearner {
 public:
  using SearchFunction = bool (CStructureLearner::*)(ScoreType score, UseEM use_em);

  explicit CStructureLearner(CBayesNetModel& model) : model_(model) {}

  // Reads the table for the test-set score from the model's data folder. After false there is none.
  bool LoadTestData(std::string_view file_name);

  // Per record, as the engine's settings have it.
  std::optional<double> ScoreModel(ScoreType type) const;

  // Runs the search that the engine's settings name.
  bool Learn(ScoreType score, UseEM use_em);
  static SearchFunction GetSearchFunction(StructureSearch search);

  // Starts without arcs. Each variable takes its best candidate, however poor, and then further
  // ones while they raise its score. Fails when one beyond the first tier finds no parent.
  bool GreedyParentSearch(ScoreType score, UseEM use_em);

  // Starts from the present arcs. Each variable drops parents, and tries each candidate once, where
  // that raises its score.
  bool HillClimbing(ScoreType score, UseEM use_em);

  // Both need exactly one fixed variable, the target, and make it a parent of every other variable
  // of the tiers. The first also lets each of those take one of the others as a second parent.
  bool LearnWithTarget();
  bool BuildNaiveBayes();

 private:
  CScoringData Data() const { return {model_, test_table_ ? &*test_table_ : nullptr}; }

  CBayesNetModel& model_;
  std::optional<CObservationTable> test_table_;
};
