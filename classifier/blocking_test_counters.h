#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "classifier/page_class.h"
#include "util/string_map.h"
#include "util/text.h"

// The outcome of one blocking test. Rates are in percent, and 100 when there is nothing to rate.
class CBlockingTestCounters {
 public:
  void SetLabels(CPerClass<std::string> labels) { labels_ = std::move(labels); }

  // Bad pages
  void CountBlocked(std::string_view category);
  void CountMissed(std::string_view category);

  // Good pages
  void CountOverblocked(std::string_view category);
  void CountAllowed() { ++right_.good; }

  int Total() const { return Total(PageClass::kGood) + Total(PageClass::kBad); }
  int Total(PageClass side) const { return right_[side] + wrong_[side]; }
  double Accuracy() const;
  double Precision(PageClass side) const;
  double Recall(PageClass side) const;
  double BlockingRate(std::string_view category) const;
  double OverblockingRate(std::string_view category) const;  // But 0 without good pages.

  // Each category that missed, blocked or over-blocked a page, in the report's order.
  CStringList CategoryNames() const;
  std::string Report() const;

 private:
  CPerClass<std::string> labels_;
  CPerClass<int> right_;
  CPerClass<int> wrong_;
  CStringIntMap missed_;
  CStringIntMap blocked_;
  CStringIntMap overblocked_;
};
