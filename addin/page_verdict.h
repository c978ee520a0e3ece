#pragma once

#include <optional>
#include <span>
#include <string>

#include "classifier/page_document.h"
#include "classifier/verdict.h"

// What the address lists, and after them the classifier, say of a page. Nothing for one that passes
// unchecked: it has an East Asian character set, or a whitelisted address. The blacklist sees the
// addresses of its frames as well; the whitelist, the page's own alone.
std::optional<CVerdict> JudgePage(const CPageDocument& page,
                                  std::span<const std::string> frame_urls = {});

// What the blacklist says of a page that was unblocked: only a frame whose address the page did not
// have when it was unblocked can block it.
std::optional<CVerdict> JudgeGainedFrames(std::span<const std::string> frame_urls,
                                          std::span<const std::string> unblocked_urls);
