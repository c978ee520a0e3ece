#pragma once

#include <memory>

#include "tests/browser/window_state.h"

// A frame's IHTMLDocument2 and IOleContainer, and through them its elements, screen and frames.
ComPtr<IHTMLDocument2> MakeDocument(std::shared_ptr<CWindowState> state,
                                    std::shared_ptr<CFrame> frame);
