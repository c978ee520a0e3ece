#include "util/win32/window_placement.h"

#include "platform/win32/application.h"
#include "util/number_text.h"
#include "util/text.h"

bool SaveWindowPlacement(HWND window, const std::string& section, const std::string& key) {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (!IsWindow(window) || !GetWindowPlacement(window, &placement)) return false;

  const auto [left, top, right, bottom] = placement.rcNormalPosition;
  return WriteApplicationProfile(section, key,
                                 FormatText("%ld,%ld,%ld,%ld", left, top, right, bottom));
}

std::optional<RECT> ReadWindowPlacement(const std::string& section, const std::string& key) {
  const std::string stored = ReadApplicationProfile(section, key);
  if (stored.empty()) return std::nullopt;

  int left = 0, top = 0, right = 0, bottom = 0;
  std::string_view text = stored;
  TakeInts(text, ',', {&left, &top, &right, &bottom});
  return RECT{left, top, right, bottom};
}

bool RestoreWindowPlacement(HWND window, const std::string& section, const std::string& key) {
  const std::optional<RECT> bounds = ReadWindowPlacement(section, key);
  if (!IsWindow(window) || !bounds) return false;

  const auto [left, top, right, bottom] = *bounds;
  return MoveWindow(window, left, top, right - left, bottom - top, TRUE);
}
