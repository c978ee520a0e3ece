#include "addin/page_verdict.h"

#include <algorithm>

#include "addin/filter_state.h"
#include "classifier/content_classifier.h"

std::optional<CVerdict> JudgePage(const CPageDocument& page,
                                  std::span<const std::string> frame_urls) {
  const std::lock_guard lock(g_FilterLock);
  if (!page.IsNonCjkCharset() || IsWhitelisted(page.Url())) return std::nullopt;
  if (IsBlacklisted(page.Url()) || std::ranges::any_of(frame_urls, IsBlacklisted)) {
    return CVerdict{.allowed = false, .category = std::string(kBlacklistCategory), .percent = 100};
  }
  return GetContentClassifier().ClassifyPage(page);
}
