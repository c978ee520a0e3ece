#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/browser/html/page.h"
#include "tests/browser/interfaces.h"
#include "tests/browser/web.h"

// One loaded document: a window's whole page, or a frame in it. A frame is made, and takes part
// in its parent's document, when its load begins; until then it is uninitialised.
struct CFrame {
  std::string url;
  std::string document_url;  // The document's own: the browser's error page has one of its own.
  READYSTATE ready_state = READYSTATE_LOADING;
  bool is_embedded = false;
  bool has_failed = false;  // Then it shows the server's page for its status, or the browser's.
  CWebPage source;
  CHtmlPage page;
  std::optional<CHtmlPage> late_page;  // The whole page, for one whose text arrives late.
  std::string late_html;               // What arrives late, from the line that marks it.
  std::vector<std::shared_ptr<CFrame>> frames;

  // The HTML that last replaced the body, or was written into the document anew, as UTF-8, with
  // what arrived after it.
  std::optional<std::string> written_body;
  bool is_written_anew = false;             // Through document.open or write, not the body.
  std::optional<std::wstring> open_stream;  // What has been written since the document was opened.
  bool has_own_history_entry = false;       // Opened without "replace", it follows the page's.

  // The document object while someone holds it, so that it keeps one identity for as long as it
  // lives, as a browser's does. It owns nothing, and clears itself when it goes.
  IDispatch* document_object = nullptr;
};
