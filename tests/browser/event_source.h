#pragma once

#include <string>

#include "tests/browser/window_state.h"

// Sends an event of DWebBrowserEvents2 with its arguments to every sink of the window. The events
// that name a browser and an address get these; the browser may be null. NavigateError gives the
// HTTP status from 400 on, and otherwise that of a resource that was not found.
void FireBrowserEvent(const CWindowState& state, DISPID event, IDispatch* browser,
                      const std::string& url, int http_status = 0);
