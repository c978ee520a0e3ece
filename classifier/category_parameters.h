#pragma once

#include <cstdint>

// A file may hold other values of these two. They make scoring fail and training do nothing.

enum class TestingAlgorithm : int32_t { kNaiveBayes = 0, kChiSquare = 1 };

enum class TrainingAlgorithm : int32_t {
  kSimple = 0,          // Every page once.
  kOnErrors = 1,        // In passes: every page in the first, then those that score wrongly.
  kPrimedOnErrors = 2,  // Every page once, then in passes those that score wrongly.
};

// How a category scores and learns, with the defaults.
struct CCategoryParameters {
  static constexpr int kEnabledFlag = 1;

  int max_vars = 50;                 // The most words that count for one page.
  int min_vars = 5;                  // The fewest with which a page can be scored.
  double superbad_threshold = 0.95;  // Above it, the category blocks at once.
  double bad_threshold = 0.75;       // Above it, the category is a candidate for blocking.
  double good_threshold = 0.25;      // Up to it, training takes a good page as recognised.
  double double_count_ratio = 2.0;   // See CCategoryModel::AdjustBadCount.
  TestingAlgorithm testing_algorithm = TestingAlgorithm::kNaiveBayes;
  TrainingAlgorithm training_algorithm = TrainingAlgorithm::kOnErrors;
  int flags = kEnabledFlag;
  int reserved = 10;  // Only saved and read back.

  bool operator==(const CCategoryParameters&) const = default;
};
