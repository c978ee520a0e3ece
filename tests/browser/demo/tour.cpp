#include "tests/browser/demo/tour.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/win32/wide_text.h"
#include "tests/browser/browser_window.h"
#include "tests/browser/html/encoding.h"
#include "tests/browser/html/entities.h"
#include "tests/support/dialog_driver.h"

namespace {

constexpr int kLaterDownloads = 3;
constexpr std::chrono::milliseconds kLaterDownloadsApart{500};

// A block page highlights the address, the category and the likelihood.
CStringList HighlightedTexts(std::string html) {
  CStringList texts;
  while (SplitAtSubstring("<span class='hi'>", html)) {
    texts.push_back(ToUtf8(DecodeEntities(FromUtf8(SplitAtChar(html, '<').left))));
  }
  return texts;
}

// The block page may stand in an empty page that took the visited one's place. A page whose top
// could never be read was never checked.
std::string ResultLine(const std::string& url, const CFrame& page) {
  if (!page.written_body && page.ready_state == READYSTATE_LOADING) return "unloaded\t" + url;
  if (!page.written_body) return "allowed\t" + url;
  CStringList texts = HighlightedTexts(*page.written_body);
  if (texts.size() != 3 || !TrimTrailingChar(texts[2], '%')) {
    throw std::runtime_error("what replaced " + url + " is no block page");
  }
  return JoinWithChar(CStringList{"blocked", url, texts[1], texts[2]}, '\t');
}

// As "007-name.html", since a list may name one file twice, or two files alike. A document that
// is not HTML keeps its own extension while it stays.
void SavePage(const CFrame& page, const std::filesystem::path& listed_file, int number,
              const std::filesystem::path& folder) {
  std::filesystem::path file = folder / FormatText("%03d-", number);
  file += listed_file.filename();
  if (page.written_body || page.source.is_html) file.replace_extension(".html");
  std::ofstream stream(file, std::ios::binary);
  stream << (page.written_body ? "<meta charset='utf-8'>" + *page.written_body : page.source.html);
  if (!stream.flush()) throw std::runtime_error("cannot write " + file.filename().string());
}

// What follows a visit takes as long as a visit of a page that stalls, so that the filter's waits
// pass meanwhile.
void Visit(CBrowserWindow& window, const CListedPage& page) {
  const auto pass = [&window] {
    window.DispatchUntil([] { return false; }, CBrowserWindow::kStalledVisitTime);
  };
  if (page.is_stopped) {
    window.Navigate(page.url);
    window.DispatchUntilIdle();
    window.PressStop();
    pass();
  } else {
    window.Visit(page.url);
  }
  if (page.is_reloaded) window.Refresh();
  if (page.fetches_later) {
    window.DownloadLater(kLaterDownloads, kLaterDownloadsApart);
    pass();
  }
}

void VisitEach(std::span<const CListedPage> pages, const std::filesystem::path& out_folder) {
  CWeb web;
  for (const CListedPage& page : pages) {
    web.AddFile(page.url, page.file, page.status, page.progress);  // One may frame another.
  }
  CBrowserWindow window(web);
  if (window.LoadRegisteredHelpers() == 0) throw std::runtime_error("no add-in could be loaded");

  int number = 0;
  for (const CListedPage& page : pages) {
    // An address may come again with another file.
    web.AddFile(page.url, page.file, page.status, page.progress);
    Visit(window, page);
    if (!out_folder.empty()) SavePage(window.Top(), page.file, ++number, out_folder);
    std::puts(ResultLine(page.url, window.Top()).c_str());
    std::fflush(stdout);
  }
}

void ReportMessage(const CShownMessage& message) {
  std::fprintf(stderr, "%s\n", ToUtf8(ToWide(message.caption + ": " + message.text)).c_str());
}

}  // namespace

void TourPages(std::span<const CListedPage> pages, const std::filesystem::path& out_folder) {
  DriveDialogs([&] { VisitEach(pages, out_folder); },
               [](CUser& user) { user.DismissAll(ReportMessage); });
}
