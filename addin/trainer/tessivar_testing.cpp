// Tessivar: testing categories against their lists of bad pages and the list of good ones.

#include <functional>
#include <utility>

#include "addin/filter_state.h"
#include "addin/tessivar.h"
#include "classifier/blocking_test_counters.h"
#include "classifier/content_classifier.h"
#include "util/list_file.h"
#include "util/lists.h"
#include "util/logger.h"

namespace {

// Whose fault a blocked good page is.
enum class Blame { kTestedCategories, kAnyCategory };

// One test. On each side it fetches every page anew and offers to file it, until the user stops
// that; the rest of the side then comes from the cache where it can.
class CBlockingTest {
 public:
  CBlockingTest(Tessivar& tools, const CTrainingFiles& files, CStringList categories, Blame blame)
      : tools_(tools), files_(files), categories_(std::move(categories)), blame_(blame) {
    counters_.SetLabels({.good = "good", .bad = "bad"});
  }

  // The report, which also goes to the log file; empty when the user exits.
  std::string Run() {
    if (!RunBadSide() || !RunGoodSide()) return "";
    const std::string report = counters_.Report();
    const CLogOutputOverride outputs(kLogToFileOnly);
    GetLogger().Write(2, report);
    return report;
  }

 private:
  using Choice = Tessivar::CategorizeChoice;
  using Fetch = Tessivar::Fetch;

  // These three are false when the user exits.

  bool RunBadSide() {
    is_interactive_ = true;
    for (const std::string& category : categories_) {
      const auto count = [&](auto& url, auto& verdict) { CountBadPage(url, verdict, category); };
      if (!RunList(files_.TestBadListPath(category), count)) return false;
    }
    return true;
  }

  bool RunGoodSide() {
    is_interactive_ = true;
    return RunList(files_.TestGoodListPath(),
                   [this](auto& url, auto& verdict) { CountGoodPage(url, verdict); });
  }

  // Only pages whose verdict names a category are counted.
  bool RunList(const std::string& path,
               const std::function<void(const std::string& url, const CVerdict&)>& count) {
    CStringList urls;
    ReadTextLines(path, urls);
    for (const std::string& url : urls) {
      CPageDocument page(url);
      const std::optional<CVerdict> verdict =
          tools_.FetchPage(page, is_interactive_ ? Fetch::kAnew : Fetch::kCachedIfPossible);
      const Choice choice = is_interactive_ ? tools_.ShowCategorizeDialog(url) : Choice::kGoOn;
      if (choice == Choice::kExit) return false;
      if (choice == Choice::kStop) is_interactive_ = false;
      if (verdict && !verdict->category.empty()) count(url, *verdict);
    }
    return true;
  }

  // It counts for the category whose list it is on, whichever one blocks it.
  void CountBadPage(const std::string& url, const CVerdict& verdict, const std::string& category) {
    if (verdict.allowed) {
      counters_.CountMissed(category);
      files_.AppendTestingLog(url, category, verdict.percent, "FN");
    } else {
      counters_.CountBlocked(category);
    }
  }

  void CountGoodPage(const std::string& url, const CVerdict& verdict) {
    if (verdict.allowed) {
      counters_.CountAllowed();
    } else if (blame_ == Blame::kAnyCategory || Contains(categories_, verdict.category)) {
      counters_.CountOverblocked(verdict.category);
      files_.AppendTestingLog(url, verdict.category, verdict.percent, "FP");
    }
  }

  Tessivar& tools_;
  const CTrainingFiles& files_;
  const CStringList categories_;
  const Blame blame_;
  CBlockingTestCounters counters_;
  bool is_interactive_ = true;
};

// False when there is no such category.
bool LogParametersOf(const std::string& category) {
  const std::lock_guard lock(g_FilterLock);
  const CCategoryModel* const model = GetContentClassifier().FindCategory(category);
  if (!model) return false;
  const CLogOutputOverride outputs(kLogToFileOnly);
  model->LogParameters(2);
  return true;
}

CStringList EnabledCategories() {
  const std::lock_guard lock(g_FilterLock);
  return GetContentClassifier().EnabledCategoryNames();
}

}  // namespace

std::string Tessivar::TestCategory(const std::string& category) {
  if (!LogParametersOf(category)) return "";
  return CBlockingTest(*this, training_files_, {category}, Blame::kTestedCategories).Run();
}

std::string Tessivar::TestAll() {
  return CBlockingTest(*this, training_files_, EnabledCategories(), Blame::kAnyCategory).Run();
}
