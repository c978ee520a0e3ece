#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "classifier/page_class.h"
#include "classifier/word_counts.h"

// A word of one page with its P(word | good) and P(word | bad). It borrows the model's record.
class CInterestingVariable {
 public:
  CInterestingVariable() = default;
  CInterestingVariable(CClassProbabilities probabilities, const CWordCounts& word)
      : probabilities_(probabilities), word_(&word) {
    ComputeInterest();
  }

  // How far the word leans to either side, from 0.5 for not at all to 1.
  double Interest() const { return interest_; }
  bool IsInteresting() const { return interest_ >= 0.55; }

  CClassProbabilities Probabilities() const { return probabilities_; }
  const CWordCounts* Word() const { return word_; }

 private:
  void ComputeInterest() {
    const CClassProbabilities shares = Normalized(probabilities_);
    interest_ = std::max(shares.good, shares.bad);
  }

  double interest_ = 0;
  CClassProbabilities probabilities_;
  const CWordCounts* word_ = nullptr;
};

// The most telling words of one page, most interesting first.
class CInterestingVariableList {
 public:
  // Whatever the capacity, the list takes one word.
  explicit CInterestingVariableList(int capacity) : capacity_(std::max(capacity, 1)) {}

  // Ties keep their arrival order. A word that is not interesting is ignored.
  void InsertSorted(const CInterestingVariable& word);

  std::span<const CInterestingVariable> Words() const { return words_; }

  // Lists the words by rising P(word | bad).
  void Log(int level, const std::string& category) const;

 private:
  size_t capacity_;
  std::vector<CInterestingVariable> words_;
};
