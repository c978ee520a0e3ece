// Tessivar: the road from a loaded page to its verdict, the block page and the override.

#include <utility>

#include "addin/block_page.h"
#include "addin/dialogs/blocked_url_dialog.h"
#include "addin/filter_state.h"
#include "addin/page_verdict.h"
#include "addin/tessivar.h"
#include "platform/win32/wide_text.h"
#include "util/logger.h"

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

std::optional<CVerdict> Tessivar::DecidePage(const CPageDocument& page, PageSource source) {
  CShownPage shown;
  shown.document = page;
  return Decide(shown, source == PageSource::kBrowser && navigation_error_);
}

// A server may send a whole page with its error status, and the browser then shows that page.
std::optional<CVerdict> Tessivar::DecideShownPage(const CShownPage& shown) {
  return Decide(shown, navigation_error_ && shown.is_error_page);
}

std::optional<CVerdict> Tessivar::Decide(const CShownPage& shown, bool has_failed) {
  const bool is_excused = std::exchange(unblock_once_, false) || has_failed;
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

// The body of a frameset cannot be replaced, so such a page is written anew, frames and all.
void Tessivar::Block(const CVerdict& verdict, const CShownPage& shown) {
  const std::string& url = shown.document.Url();
  const std::string html = BuildBlockPage(url, verdict.category, verdict.percent);
  block_page_written_ =
      SUCCEEDED(BrowserPage().ReplaceBody(html)) || SUCCEEDED(BrowserPage().ReplaceDocument(html));
  if (!block_page_written_) {
    GetLogger().Printf(0, "Block page: cannot write it over %s", url.c_str());
  }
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
