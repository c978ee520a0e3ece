#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/browser/html/page.h"
#include "tests/browser/interfaces.h"
#include "tests/browser/web.h"

// One loaded document: a window's whole page, or a frame in it.
struct CFrame {
  std::string url;
  READYSTATE ready_state = READYSTATE_LOADING;
  bool is_embedded = false;
  bool has_failed = false;  // Then it shows the browser's error page.
  CWebPage source;
  CHtmlPage page;
  std::vector<std::shared_ptr<CFrame>> frames;
  std::optional<std::string> written_body;  // The HTML that last replaced the body, as UTF-8.
};
