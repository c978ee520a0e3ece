/*
 * Keeps what a category learns and its place in the hierarchy. AddDocument counts a new address
 * first and then its words, since the number of documents caps each word's count. AddSubCategory
 * links parent and child both ways with borrowed pointers, and relies on IsWithin to keep the
 * chain of parents free of loops.
 */
#include "classifier/category_model.h"

#include <climits>

#include "classifier/category_order.h"
#include "util/logger.h"
#include "util/number_text.h"

namespace {

// Both Label functions show a value outside their enum, which a file may hold, under their last
// label.
const char* Label(TestingAlgorithm algorithm) {
  return algorithm == TestingAlgorithm::kNaiveBayes ? "NAIVE BAYES" : "CHI SQUARE";
}

const char* Label(TrainingAlgorithm algorithm) {
  if (algorithm == TrainingAlgorithm::kSimple) return "SIMPLE";
  return algorithm == TrainingAlgorithm::kOnErrors ? "TOE" : "VORN' TOE";
}

void CountUpTo(int& count, int limit) {
  if (count < limit) ++count;
}

}  // namespace

void CCategoryModel::LogParameters(int level) const {
  const auto text = [](double value) { return FormatDouble(value, TrailingZeros::kCut); };
  const CCategoryParameters& p = parameters_;
  GetLogger().Printf(level,
                     "Testing: %s, Training: %s, MaxVars: %d, MinVars: %d, BadThreshold: %s, "
                     "GoodThreshold: %s, DoubleCountRatio: %s",
                     Label(p.testing_algorithm), Label(p.training_algorithm), p.max_vars,
                     p.min_vars, text(p.bad_threshold).c_str(), text(p.good_threshold).c_str(),
                     text(p.double_count_ratio).c_str());
}

bool CCategoryModel::AddSubCategory(CCategoryModel& child) {
  // Must come before the link is set: a loop in the parent pointers could keep the walk in
  // IsWithin from ending.
  if (IsWithin(child)) return false;
  child.parent_ = this;
  InsertByCategoryOrder(sub_categories_, &child);
  return true;
}

bool CCategoryModel::IsWithin(const CCategoryModel& category) const {
  // Only itself lies within a category without sub-categories. So a file that lists each parent
  // before its children loads without walking up at all, and one that lists them the other way
  // round walks one step for each.
  if (category.sub_categories_.empty()) return this == &category;
  for (const CCategoryModel* ancestor = this; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == &category) return true;
  }
  return false;
}

void CCategoryModel::AddDocument(std::string_view url, std::span<const std::string> words,
                                 PageClass side) {
  if (CWordSet& urls = counts_.trained_urls[side]; !urls.Find(url)) {
    urls.FindOrAdd(url, url);
    CountUpTo(counts_.documents[side], INT_MAX);
  }
  // A page trained again can still raise a count: with 3 documents, a word at 1 goes to 2, and one
  // at 3 stays.
  for (const std::string& word : words) {
    CountUpTo(FindOrAddWord(word).pages[side], DocumentCount(side));
  }
}

// The copy stands outside the hierarchy: it gets the parent's name, but no links.
CCategoryModel CCategoryModel::UntrainedCopy() const {
  CCategoryModel copy(name_);
  copy.SetDataFolder(DataFolder());
  copy.SetParentName(parent_name_);
  copy.SetParameters(parameters_);
  return copy;
}
