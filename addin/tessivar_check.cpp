// Tessivar: the road from a loaded page to its verdict, the block page and the override.

#include <utility>

#include "addin/block_page.h"
#include "addin/dialogs/blocked_url_dialog.h"
#include "addin/filter_state.h"
#include "addin/page_verdict.h"
#include "addin/tessivar.h"

bool Tessivar::CheckPage() {
  if (!g_FilteringEnabled) return true;
  const std::optional<CVerdict> verdict = DecidePage(ReadCurrentPage(), PageSource::kBrowser);
  return !verdict || verdict->allowed;
}

CPageDocument Tessivar::ReadCurrentPage() const {
  CPageDocument page(BrowserPage().GetLocationURL().value_or(""));
  BrowserPage().ExtractPageText(page);
  return page;
}

std::optional<CVerdict> Tessivar::DecidePage(const CPageDocument& page, PageSource source) {
  const bool has_failed = source == PageSource::kBrowser && navigation_error_;
  const bool is_excused = std::exchange(unblock_once_, false) || has_failed;
  const std::optional<CVerdict> verdict = is_excused ? std::nullopt : JudgePage(page);
  CarryOut(verdict.value_or(CVerdict()), page.Url());
  return verdict;
}

void Tessivar::CarryOut(const CVerdict& verdict, const std::string& url) {
  Tessivar* const peer = FindPeer();
  if (verdict.category.empty()) {
    if (peer) peer->bar_.ClearResult();
  } else if (peer) {
    peer->bar_.ShowResult(verdict);
  } else if (!verdict.allowed && !block_page_written_) {
    Block(verdict, url);
  }
}

void Tessivar::Block(const CVerdict& verdict, const std::string& url) {
  BrowserPage().ReplaceBody(BuildBlockPage(url, verdict.category, verdict.percent));
  block_page_written_ = true;
  BrowserPage().FreezeScreen(Painting::kRestore);
  if (g_AllowOverride) OfferOverride(verdict, url);
}

void Tessivar::OfferOverride(const CVerdict& verdict, const std::string& url) {
  CBlockedUrlDlg dialog(verdict.category, verdict.percent, url);
  if (!dialog.DoModal()) return;
  if (dialog.WasUnblocked()) unblock_once_ = true;
  BrowserPage().Navigate(url);
}
