#pragma once

#include <memory>

#include "tests/browser/window_state.h"

// The browser of a whole window, whichever page it shows. It is the site of the helper objects:
// it has the window's connection point and is a service provider.
ComPtr<IWebBrowser2> MakeTopBrowser(std::shared_ptr<CWindowState> state);

ComPtr<IWebBrowser2> MakeFrameBrowser(std::shared_ptr<CWindowState> state,
                                      std::shared_ptr<CFrame> frame);
