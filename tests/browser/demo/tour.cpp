#include "tests/browser/demo/tour.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/win32/wide_text.h"
#include "tests/browser/browser_window.h"
#include "tests/browser/html/encoding.h"
#include "tests/browser/html/entities.h"
#include "tests/support/dialog_driver.h"

namespace {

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

// As "007-name.html", since a list may name one file twice, or two files alike.
void SavePage(const CFrame& page, const std::filesystem::path& listed_file, int number,
              const std::filesystem::path& folder) {
  std::filesystem::path file = folder / FormatText("%03d-", number);
  file += listed_file.filename().replace_extension(".html");
  std::ofstream stream(file, std::ios::binary);
  stream << (page.written_body ? "<meta charset='utf-8'>" + *page.written_body : page.source.html);
  if (!stream.flush()) throw std::runtime_error("cannot write " + file.filename().string());
}

void VisitEach(std::span<const CListedPage> pages, const std::filesystem::path& out_folder) {
  CWeb web;
  for (const auto& [url, file, status, progress, is_reloaded] : pages) {
    web.AddFile(url, file, status, progress);  // One may frame another.
  }
  CBrowserWindow window(web);
  if (window.LoadRegisteredHelpers() == 0) throw std::runtime_error("no add-in could be loaded");

  int number = 0;
  for (const auto& [url, file, status, progress, is_reloaded] : pages) {
    web.AddFile(url, file, status, progress);  // An address may come again with another file.
    window.Visit(url);
    if (is_reloaded) window.Refresh();
    if (!out_folder.empty()) SavePage(window.Top(), file, ++number, out_folder);
    std::puts(ResultLine(url, window.Top()).c_str());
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
