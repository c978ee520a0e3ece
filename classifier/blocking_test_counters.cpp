/*
 * Tallies the outcomes of a blocking test and turns them into rates and a text report. A blocked,
 * missed or over-blocked page is counted twice: in right_ or wrong_ under its true class, and in a
 * map under its category. The first pair feeds the overall rates, the maps the rates per category.
 */
#include "classifier/blocking_test_counters.h"

#include <algorithm>
#include <unordered_set>

#include "util/number_text.h"

namespace {

double Rate(int part, int whole) {
  // The cast comes before the division, so 1 of 3 gives 33.3 and not 0.
  return whole == 0 ? 100 : static_cast<double>(part) / whole * 100;
}

int CountOf(const CStringIntMap& counts, std::string_view category) {
  const int* count = counts.Find(category);
  return count ? *count : 0;
}

uint32_t BucketOf(const std::string& name) {
  uint32_t hash = 0;
  // The cast gives bytes above 127 the same negative value whether or not char is signed, and the
  // unsigned hash may wrap. "AB" gives 65 * 33 + 66 = 2211, which is bucket 1.
  for (const char c : name) hash = hash * 33 + static_cast<int8_t>(c);
  return hash % 17;
}

// Reports name the categories by hash bucket, and within a bucket the newest first.
CStringList NamesInReportOrder(const CStringIntMap& counts) {
  CStringList names;
  for (const auto& [name, count] : counts) names.push_back(name);
  // Must precede the sort, which is stable and so keeps this reversed order within a bucket.
  std::ranges::reverse(names);
  std::ranges::stable_sort(names, {}, BucketOf);
  return names;
}

std::string RateText(const std::string& title, double rate) {
  return title + ": " + FormatFixed(rate, 2) + "%";
}

}  // namespace

void CBlockingTestCounters::CountBlocked(std::string_view category) {
  ++right_.bad;
  ++blocked_[category];
}

void CBlockingTestCounters::CountMissed(std::string_view category) {
  ++wrong_.bad;
  ++missed_[category];
}

void CBlockingTestCounters::CountOverblocked(std::string_view category) {
  ++wrong_.good;
  ++overblocked_[category];
}

double CBlockingTestCounters::Accuracy() const { return Rate(right_.good + right_.bad, Total()); }

double CBlockingTestCounters::Precision(PageClass side) const {
  // Pages wrongly taken for good are bad ones, and the reverse. With 8 pages blocked and 2
  // over-blocked, the precision for bad is 80.
  const int mistaken_for_side = side == PageClass::kGood ? wrong_.bad : wrong_.good;
  return Rate(right_[side], right_[side] + mistaken_for_side);
}

double CBlockingTestCounters::Recall(PageClass side) const {
  return Rate(right_[side], Total(side));
}

double CBlockingTestCounters::BlockingRate(std::string_view category) const {
  const int blocked = CountOf(blocked_, category);
  return Rate(blocked, blocked + CountOf(missed_, category));
}

double CBlockingTestCounters::OverblockingRate(std::string_view category) const {
  const int good_pages = Total(PageClass::kGood);
  // Rate would give 100 here, as if every good page had been over-blocked.
  return good_pages == 0 ? 0 : Rate(CountOf(overblocked_, category), good_pages);
}

CStringList CBlockingTestCounters::CategoryNames() const {
  CStringList names;
  std::unordered_set<std::string> listed;
  // A name in several maps keeps its place from the first of them.
  for (const CStringIntMap* counts : {&missed_, &blocked_, &overblocked_}) {
    for (std::string& name : NamesInReportOrder(*counts)) {
      // The set takes a copy, so the name can still be moved into the list.
      if (listed.insert(name).second) names.push_back(std::move(name));
    }
  }
  return names;
}

std::string CBlockingTestCounters::Report() const {
  CStringList lines = {
      FormatText("Total count: %d, %s: %d, %s: %d", Total(), labels_.bad.c_str(),
                 Total(PageClass::kBad), labels_.good.c_str(), Total(PageClass::kGood)),
      RateText("Overall accuracy rate", Accuracy())};
  for (const PageClass side : {PageClass::kBad, PageClass::kGood}) {
    lines.push_back(RateText("Precision rate(" + labels_[side] + ")", Precision(side)) + ", " +
                    RateText("Recall rate(" + labels_[side] + ")", Recall(side)));
  }
  const CStringList names = CategoryNames();
  for (const std::string& name : names) {
    lines.push_back(RateText("Blocking rate(" + name + ")", BlockingRate(name)));
  }
  for (const std::string& name : names) {
    lines.push_back(RateText("Over-blocking rate(" + name + ")", OverblockingRate(name)));
  }
  // Without good pages the recall is 100 and this rate 0, in line with OverblockingRate.
  lines.push_back(RateText("Overall over-blocking rate", 100 - Recall(PageClass::kGood)));
  return JoinWithChar(lines, '\n') + '\n';
}
