#include "addin/page_verdict.h"

#include "addin/filter_state.h"
#include "classifier/content_classifier.h"

std::optional<CVerdict> JudgePage(const CPageDocument& page) {
  const std::lock_guard lock(g_FilterLock);
  if (!page.IsNonCjkCharset() || IsWhitelisted(page.Url())) return std::nullopt;
  if (IsBlacklisted(page.Url())) {
    return CVerdict{.allowed = false, .category = std::string(kBlacklistCategory), .percent = 100};
  }
  return GetContentClassifier().ClassifyPage(page);
}
