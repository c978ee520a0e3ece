// Tessivar: the trainer's tools for single pages, and the page cache.

#include <stdexcept>

#include "addin/tessivar.h"
#include "addin/trainer/pick_category_dialog.h"
#include "classifier/content_classifier.h"
#include "platform/file.h"
#include "util/logger.h"

namespace {

// A damaged file counts as none.
bool LoadFromCache(CPageDocument& page, const std::string& data_folder) try {
  return page.LoadFromFile(PageCacheFolder(data_folder));
} catch (const CFileError&) {
  return false;
}

// A page that could not be saved is merely fetched again.
bool SaveToCache(const CPageDocument& page, const std::string& data_folder) try {
  const std::string cache_folder = PageCacheFolder(data_folder);
  CreateDirectoryA(cache_folder.c_str(), nullptr);
  return page.SaveToFile(cache_folder);
} catch (const CFileError&) {
  return false;
}

// False while the browser may still show the page before, or shows one of another load: it refused
// the address, or ran out of time before this page had loaded. A page that is merely incomplete is
// taken as it is.
bool Reach(const CBrowserPage& browser, const std::string& url,
           std::chrono::milliseconds time_limit) {
  const auto [result, timed_out, shows_own_page] = browser.NavigateAndWait(url, time_limit);
  if (result == E_ABORT) throw std::runtime_error("The browser window is closing.");
  if (!shows_own_page) return false;
  return timed_out ? browser.AllFramesLoaded(Frames::kTopOnly) : SUCCEEDED(result);
}

// What the window shows may be the helper object's block page, which must not be learned.
[[noreturn]] void EndForHiddenBand(const std::string& url) {
  {
    const CLogOutputOverride outputs(kLogToFileOnly);
    GetLogger().Printf(1,
                       "The trainer band was hidden while it fetched %s: the command ends, and "
                       "saves nothing.",
                       url.c_str());
  }
  throw std::runtime_error("The trainer band is hidden.");
}

}  // namespace

void Tessivar::LogCurrentPage() {
  const CLogOutputOverride outputs(kLogToFileOnly);
  CheckPage();
}

void Tessivar::SaveCurrentPage() const {
  const CPageDocument page = ReadCurrentPage().document;
  if (!page.Url().empty()) SaveToCache(page, training_files_.DataFolder());
}

void Tessivar::CategorizeCurrentPage() const {
  if (const auto url = BrowserPage().GetLocationURL()) ShowCategorizeDialog(*url);
}

Tessivar::CategorizeChoice Tessivar::ShowCategorizeDialog(const std::string& url) const {
  CPickCategoryDlg dialog(GetContentClassifier(), training_files_.DataFolder(), url);
  dialog.DoModal();
  if (dialog.WasExited()) return CategorizeChoice::kExit;
  return dialog.WasStopped() ? CategorizeChoice::kStop : CategorizeChoice::kGoOn;
}

void Tessivar::AddCurrentUrlToTrainingList(const std::string& category, PageClass side) const {
  if (const auto url = BrowserPage().GetLocationURL()) {
    training_files_.AppendTrainingUrl(category, *url, side);
  }
}

void Tessivar::AddCurrentUrlToTestList(const std::string& category, PageClass side) const {
  if (const auto url = BrowserPage().GetLocationURL()) {
    training_files_.AppendTestUrl(category, *url, side);
  }
}

std::optional<CVerdict> Tessivar::FetchPage(CPageDocument& page, Fetch fetch) {
  if (fetch == Fetch::kCachedIfPossible && LoadFromCache(page, training_files_.DataFolder())) {
    return DecidePage(page, PageSource::kCache);
  }
  return FetchThroughBrowser(page);
}

std::optional<CVerdict> Tessivar::FetchThroughBrowser(CPageDocument& page) {
  page.Reset();
  const int hidings = band_hidings_;
  if (!is_band_shown_) EndForHiddenBand(page.Url());
  const bool is_reached = Reach(BrowserPage(), page.Url(), fetch_time_limit_);
  if (band_hidings_ != hidings) EndForHiddenBand(page.Url());
  if (!is_reached) return std::nullopt;

  // A page that failed is cached empty, and so is not asked for again.
  const bool has_failed = HasNavigationError();
  if (!has_failed) BrowserPage().ExtractPageText(page);
  SaveToCache(page, training_files_.DataFolder());
  if (has_failed) return std::nullopt;

  // The lists judge the address at which the browser has ended up.
  return DecideShownPage(ReadCurrentPage());
}
