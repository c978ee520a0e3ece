#pragma once

#include <windows.h>

#include <vector>

// The direct children, in the system's order.
std::vector<HWND> CollectChildWindows(HWND window);

// Each child, followed by its own descendants.
std::vector<HWND> CollectDescendantWindows(HWND window);

// Sets the state of every direct child, then gives the exceptions the opposite one.
void EnableChildren(HWND window, bool enable, const std::vector<HWND>& exceptions = {});
