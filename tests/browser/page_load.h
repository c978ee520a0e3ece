#pragma once

#include <memory>
#include <string>

#include "tests/browser/frame.h"
#include "tests/browser/web.h"

// Fetches and parses a page with all its frames. Each is left in the state "loading".
std::shared_ptr<CFrame> LoadPage(const CWeb& web, const std::string& url);
