/*
 * Keeps a map of pages by address that is filled from strings or from files on disk. Every way of
 * adding ends in Store, which takes the same lock as Fetch, so for a thread that asks, a page is
 * either wholly there or not there yet.
 */
#include "tests/browser/web.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "tests/browser/html/encoding.h"

std::optional<std::string> ReadAnyFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::optional<CWebPage> ReadWebPage(const std::filesystem::path& file) {
  std::optional<std::string> html = ReadAnyFile(file);
  if (!html) return std::nullopt;
  // Lower case is taken first, so a file named A.PDF counts as a document as well.
  const bool is_pdf = ToLowerAscii(file.extension().wstring()) == L".pdf";
  return CWebPage{.html = std::move(*html), .file = file, .is_html = !is_pdf};
}

void CWeb::Add(const std::string& url, std::string html, Progress progress, int status) {
  Store(url, {.html = std::move(html), .progress = progress, .status = status});
}

void CWeb::AddDocument(const std::string& url, Progress progress) {
  Store(url, {.html = "%PDF-1.4", .progress = progress, .is_html = false});
}

void CWeb::AddFile(const std::string& url, const std::filesystem::path& file, int status,
                   Progress progress) {
  std::optional<CWebPage> page = ReadWebPage(file);
  if (!page) throw std::runtime_error("cannot read " + file.string());
  page->status = status;
  page->progress = progress;
  Store(url, std::move(*page));
}

std::optional<CWebPage> CWeb::Fetch(const std::string& url) const {
  const std::lock_guard guard(lock_);
  const auto found = pages_.find(url);
  // The page is copied while the guard still holds the lock, so a later Store cannot change what
  // the caller got.
  return found == pages_.end() ? std::nullopt : std::optional(found->second);
}

void CWeb::Store(const std::string& url, CWebPage page) {
  const std::lock_guard guard(lock_);
  pages_[url] = std::move(page);
}
