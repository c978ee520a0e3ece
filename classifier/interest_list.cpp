/*
 * Keeps a page's most interesting words in a bounded list, sorted by falling interest, and writes
 * them to the log in an order of their own.
 */
#include "classifier/interest_list.h"

#include <functional>

#include "util/logger.h"
#include "util/number_text.h"

void CInterestingVariableList::InsertSorted(const CInterestingVariable& word) {
  if (!word.IsInteresting()) return;
  if (words_.size() == capacity_) {
    // The last word is the weakest. A newcomer that only equals it is turned away, so earlier
    // arrivals win ties. The capacity is at least 1, so a full list has a last word.
    if (word.Interest() <= words_.back().Interest()) return;
    words_.pop_back();
  }
  // Finds the first word of lower interest: with 0.9, 0.8, 0.6 in the list, another 0.8 goes in
  // just before 0.6.
  const auto place = std::ranges::upper_bound(words_, word.Interest(), std::greater(),
                                              &CInterestingVariable::Interest);
  words_.insert(place, word);
}

void CInterestingVariableList::Log(int level, const std::string& category) const {
  if (!GetLogger().Wants(level)) return;
  std::string text = FormatText("%d most intesting variables for '%s' are: \n",
                                static_cast<int>(words_.size()), category.c_str());

  // Of two words with the same probability, the later in the list is named first.
  std::vector<CInterestingVariable> listed(words_.rbegin(), words_.rend());
  std::ranges::stable_sort(listed, {}, [](const auto& word) { return word.Probabilities().bad; });
  for (const CInterestingVariable& word : listed) {
    const auto [good, bad] = word.Probabilities();
    text += FormatText("Good=%s, Bad=%s: %s\n", FormatDouble(good, TrailingZeros::kKeep).c_str(),
                       FormatDouble(bad, TrailingZeros::kKeep).c_str(), word.Word()->word.c_str());
  }
  GetLogger().Write(level, text);
}
