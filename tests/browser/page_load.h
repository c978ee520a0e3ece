#pragma once

#include <memory>
#include <string>

#include "tests/browser/frame.h"
#include "tests/browser/web.h"

// Fetches and parses a page with all its frames. The page is left in the state "loading", and its
// frames uninitialised; an embedded page is a frame's new document.
std::shared_ptr<CFrame> LoadPage(const CWeb& web, const std::string& url, bool is_embedded = false);
