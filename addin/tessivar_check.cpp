// Tessivar: the road from a loaded page to its verdict, the block page and the override.

#include <utility>

#include "addin/block_page.h"
#include "addin/dialogs/blocked_url_dialog.h"
#include "addin/filter_state.h"
#include "addin/page_verdict.h"
#include "addin/tessivar.h"
#include "platform/ignore_exceptions.h"
#include "platform/win32/wide_text.h"
#include "util/lists.h"
#include "util/logger.h"

namespace {

void ReportUnwritten(const CShownPage& shown) {
  GetLogger().Printf(0, "Block page: cannot write it over %s", shown.document.Url().c_str());
}

// Raises a flag for as long as it lives.
class CFlagRaised {
 public:
  explicit CFlagRaised(bool& flag) : flag_(flag) { flag_ = true; }
  ~CFlagRaised() { flag_ = false; }
  CFlagRaised(const CFlagRaised&) = delete;
  CFlagRaised& operator=(const CFlagRaised&) = delete;

 private:
  bool& flag_;
};

}  // namespace

Tessivar::PageCheck Tessivar::CheckPage() {
  if (!g_FilteringEnabled) return PageCheck::kPassed;
  const CShownPage shown = ReadCurrentPage();
  return CarryOut(Judge(shown), shown);
}

CShownPage Tessivar::ReadCurrentPage() const {
  CShownPage shown = BrowserPage().ReadShownPage();
  shown.document.Trace(2);
  return shown;
}

// A page from the cache is none of the window's, so nothing that the window has heard excuses it.
std::optional<CVerdict> Tessivar::DecidePage(const CPageDocument& page, PageSource source) {
  CShownPage shown;
  shown.document = page;
  if (source == PageSource::kCache) {
    std::optional<CVerdict> verdict = JudgePage(page);
    CarryOut(verdict, shown);
    return verdict;
  }
  shown.is_error_page = BrowserPage().ShowsErrorPage();
  return DecideShownPage(shown);
}

std::optional<CVerdict> Tessivar::DecideShownPage(const CShownPage& shown) {
  std::optional<CVerdict> verdict = Judge(shown);
  CarryOut(verdict, shown);
  return verdict;
}

// A server may send a whole page with its error status, and the browser then shows that page. The
// frames that an unblocked page shows before any of them has followed a link are its own.
std::optional<CVerdict> Tessivar::Judge(const CShownPage& shown) {
  if (navigation_error_ && shown.is_error_page) return std::nullopt;
  if (!unblocked_page_) return JudgePage(shown.document, shown.frame_urls);
  CStringList& own_frames = unblocked_page_->frame_urls;
  if (unblocked_page_->has_frame_moved) return JudgeGainedFrames(shown.frame_urls, own_frames);
  for (const std::string& url : shown.frame_urls) {
    if (!Contains(own_frames, url)) own_frames.push_back(url);
  }
  return std::nullopt;
}

// A page that the window shows blocked already is not blocked again. Whatever goes wrong in the
// block, the page has been blocked: it is checked no more.
Tessivar::PageCheck Tessivar::CarryOut(const std::optional<CVerdict>& verdict,
                                       const CShownPage& shown) {
  Tessivar* const peer = FindPeer();
  const CVerdict& carried = verdict ? *verdict : CVerdict();
  if (carried.category.empty()) {
    if (peer) peer->bar_.ClearResult();
  } else if (peer) {
    peer->bar_.ShowResult(carried);
  } else if (!carried.allowed) {
    const bool shows_block = phase_ == PagePhase::kBlocked || phase_ == PagePhase::kAwaitingBlank;
    if (!shows_block) IgnoreExceptions([&] { Block(carried, shown); });
    return PageCheck::kBlocked;
  }
  return PageCheck::kPassed;
}

// What is still on its way would load under the block page, or be appended to it, so it is
// stopped first. A document that is not HTML cannot be written into: the browser leaves it for an
// empty page, which takes the block page once it has loaded. The browser may report that load
// before it returns, so the phase expects it before.
void Tessivar::Block(const CVerdict& verdict, const CShownPage& shown) {
  bool is_written = false;
  IgnoreExceptions([&] { is_written = StopAndWrite(verdict, shown); });
  blocked_url_ = shown.reported_url;
  if (is_written) {
    // Should writing anew have made another document, it is no reload.
    EndPage(PagePhase::kBlocked);
    return ShowBlock(verdict, shown);
  }
  AwaitBlank(CPendingBlock{verdict, shown});
  AskForBlank();
}

bool Tessivar::StopAndWrite(const CVerdict& verdict, const CShownPage& shown) {
  if (!IsComplete()) StopQuietly();
  return WriteBlockPage(verdict, shown);
}

// The browser's Stop ends each download that it halts with its DownloadComplete, which is no
// progress of the page, nor the loss of an empty page.
void Tessivar::StopQuietly() {
  const CFlagRaised stopping(is_blocking_);
  BrowserPage().Stop();
  open_downloads_ = 0;
}

// The body of a frameset cannot be replaced, so such a page is written anew, frames and all.
bool Tessivar::WriteBlockPage(const CVerdict& verdict, const CShownPage& shown) {
  const std::string html = BuildBlockPage(shown.document.Url(), verdict.category, verdict.percent);
  const CFlagRaised writing(is_blocking_);
  return SUCCEEDED(BrowserPage().ReplaceBody(html)) ||
         SUCCEEDED(BrowserPage().ReplaceDocument(html));
}

// False while the empty page may still come. Once the block is given up, the document stays as it
// is, and a reload of it is judged.
bool Tessivar::WritePendingBlock(BlankPage blank) {
  const bool is_written = WriteBlockPage(pending_block_->verdict, pending_block_->shown);
  if (!is_written && blank == BlankPage::kMayHaveCome) return false;
  const CPendingBlock block = *std::exchange(pending_block_, std::nullopt);
  EndPage(PagePhase::kBlocked);
  if (!is_written) ReportUnwritten(block.shown);
  ShowBlock(block.verdict, block.shown);
  return true;
}

// One dialog at a time: a page that is blocked while it is open stays blocked without one.
void Tessivar::ShowBlock(const CVerdict& verdict, const CShownPage& shown) {
  RestorePainting();
  if (g_AllowOverride && !is_offering_override_) OfferOverride(verdict, shown);
}

// The browser goes back to the address as it gave it, which the converted one need not lead to,
// in the blocked entry's place in the history. The answer counts only while the window still
// shows that page blocked: it may have quit, or gone elsewhere, meanwhile.
void Tessivar::OfferOverride(const CVerdict& verdict, const CShownPage& shown) {
  const std::string& url = shown.document.Url();
  CBlockedUrlDlg dialog(verdict.category, verdict.percent, url);
  {
    const CFlagRaised open(is_offering_override_);
    if (!dialog.DoModal()) return;
  }
  const bool shows_block = phase_ == PagePhase::kBlocked || phase_ == PagePhase::kAwaitingBlank;
  if (!IsConnected() || !shows_block || blocked_url_ != shown.reported_url) return;
  const std::wstring reported_url = shown.reported_url.empty() ? ToWide(url) : shown.reported_url;
  if (dialog.WasUnblocked()) unblocked_page_ = CUnblockedPage{reported_url, shown.frame_urls};
  BrowserPage().NavigateInPlace(reported_url);
}
