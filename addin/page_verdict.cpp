#include "addin/page_verdict.h"

#include <algorithm>

#include "addin/filter_state.h"
#include "classifier/content_classifier.h"

namespace {

CVerdict BlacklistVerdict() {
  return CVerdict{.allowed = false, .category = std::string(kBlacklistCategory), .percent = 100};
}

}  // namespace

std::optional<CVerdict> JudgePage(const CPageDocument& page,
                                  std::span<const std::string> frame_urls) {
  const std::lock_guard lock(g_FilterLock);
  if (!page.IsNonCjkCharset() || IsWhitelisted(page.Url())) return std::nullopt;
  if (IsBlacklisted(page.Url()) || std::ranges::any_of(frame_urls, IsBlacklisted)) {
    return BlacklistVerdict();
  }
  return GetContentClassifier().ClassifyPage(page);
}

std::optional<CVerdict> JudgeGainedFrames(std::span<const std::string> frame_urls,
                                          std::span<const std::string> unblocked_urls) {
  const std::lock_guard lock(g_FilterLock);
  const bool is_banned = std::ranges::any_of(frame_urls, [&](const std::string& url) {
    return IsBlacklisted(url) && std::ranges::find(unblocked_urls, url) == unblocked_urls.end();
  });
  return is_banned ? std::optional(BlacklistVerdict()) : std::nullopt;
}
