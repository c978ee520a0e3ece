#pragma once

#include <memory>

#include "tests/browser/window_state.h"

// What a tool band is given: the window to live in, and the browser's services.
ComPtr<IOleWindow> MakeBandSite(std::shared_ptr<CWindowState> state, HWND window);
