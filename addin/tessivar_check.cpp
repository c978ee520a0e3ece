// Tessivar: the road from a loaded page to its verdict, the block page and the override.

#include <utility>

#include "addin/block_page.h"
#include "addin/dialogs/blocked_url_dialog.h"
#include "addin/filter_state.h"
#include "addin/page_verdict.h"
#include "addin/tessivar.h"
#include "platform/win32/wide_text.h"
#include "util/logger.h"

namespace {

void ReportUnwritten(const CShownPage& shown) {
  GetLogger().Printf(0, "Block page: cannot write it over %s", shown.document.Url().c_str());
}

}  // namespace

bool Tessivar::CheckPage() {
  if (!g_FilteringEnabled) return true;
  const std::optional<CVerdict> verdict = DecideShownPage(ReadCurrentPage());
  return !verdict || verdict->allowed;
}

CShownPage Tessivar::ReadCurrentPage() const {
  CShownPage shown = BrowserPage().ReadShownPage();
  shown.document.Trace(2);
  return shown;
}

// A page from the browser is excused by a failed load only while the browser shows its own page.
std::optional<CVerdict> Tessivar::DecidePage(const CPageDocument& page, PageSource source) {
  CShownPage shown;
  shown.document = page;
  if (source == PageSource::kCache) return Decide(shown, false);
  shown.is_error_page = BrowserPage().ShowsErrorPage();
  return DecideShownPage(shown);
}

// A server may send a whole page with its error status, and the browser then shows that page.
std::optional<CVerdict> Tessivar::DecideShownPage(const CShownPage& shown) {
  return Decide(shown, is_excused_ || (navigation_error_ && shown.is_error_page));
}

std::optional<CVerdict> Tessivar::Decide(const CShownPage& shown, bool is_excused) {
  is_excused = std::exchange(unblock_once_, false) || is_excused;
  const std::optional<CVerdict> verdict =
      is_excused ? std::nullopt : JudgePage(shown.document, shown.frame_urls);
  CarryOut(verdict.value_or(CVerdict()), shown);
  return verdict;
}

void Tessivar::CarryOut(const CVerdict& verdict, const CShownPage& shown) {
  Tessivar* const peer = FindPeer();
  if (verdict.category.empty()) {
    if (peer) peer->bar_.ClearResult();
  } else if (peer) {
    peer->bar_.ShowResult(verdict);
  } else if (!verdict.allowed && !block_page_written_) {
    Block(verdict, shown);
  }
}

// Marked first, so that no later check of this page blocks it again. A document that is not HTML
// cannot be written into: the browser leaves it for an empty page, which takes the block page once
// it has loaded. The browser may report that load before it returns, so it is expected before.
void Tessivar::Block(const CVerdict& verdict, const CShownPage& shown) {
  block_page_written_ = true;
  if (!WriteBlockPage(verdict, shown)) {
    pending_block_ = CPendingBlock{verdict, shown};
    if (SUCCEEDED(BrowserPage().ShowBlankPage())) return;
    pending_block_.reset();
    ReportUnwritten(shown);
  }
  ShowBlock(verdict, shown);
}

// The body of a frameset cannot be replaced, so such a page is written anew, frames and all.
bool Tessivar::WriteBlockPage(const CVerdict& verdict, const CShownPage& shown) const {
  const std::string html = BuildBlockPage(shown.document.Url(), verdict.category, verdict.percent);
  return SUCCEEDED(BrowserPage().ReplaceBody(html)) ||
         SUCCEEDED(BrowserPage().ReplaceDocument(html));
}

void Tessivar::WritePendingBlock() {
  const CPendingBlock block = *std::exchange(pending_block_, std::nullopt);
  if (!WriteBlockPage(block.verdict, block.shown)) ReportUnwritten(block.shown);
  ShowBlock(block.verdict, block.shown);
}

void Tessivar::ShowBlock(const CVerdict& verdict, const CShownPage& shown) {
  BrowserPage().FreezeScreen(Painting::kRestore);
  if (g_AllowOverride) OfferOverride(verdict, shown);
}

// The browser goes back to the address as it gave it, which the converted one need not lead to.
void Tessivar::OfferOverride(const CVerdict& verdict, const CShownPage& shown) {
  const std::string& url = shown.document.Url();
  CBlockedUrlDlg dialog(verdict.category, verdict.percent, url);
  if (!dialog.DoModal()) return;
  if (dialog.WasUnblocked()) unblock_once_ = true;
  if (shown.reported_url.empty()) {
    BrowserPage().Navigate(url);
  } else {
    BrowserPage().Navigate(std::wstring_view(shown.reported_url));
  }
}
