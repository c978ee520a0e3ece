#include "util/win32/child_windows.h"

namespace {

void AppendDescendants(HWND window, std::vector<HWND>& descendants) {
  for (const HWND child : CollectChildWindows(window)) {
    descendants.push_back(child);
    AppendDescendants(child, descendants);
  }
}

}  // namespace

std::vector<HWND> CollectChildWindows(HWND window) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

std::vector<HWND> CollectDescendantWindows(HWND window) {
  std::vector<HWND> descendants;
  AppendDescendants(window, descendants);
  return descendants;
}

void EnableChildren(HWND window, bool enable, const std::vector<HWND>& exceptions) {
  for (const HWND child : CollectChildWindows(window)) EnableWindow(child, enable);
  for (const HWND exception : exceptions) EnableWindow(exception, !enable);
}
