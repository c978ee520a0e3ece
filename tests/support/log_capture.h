/*
 * Redirects the shared logger into a list for one scope and then restores its level.
 */
#pragma once

#include <algorithm>
#include <string_view>

#include "util/logger.h"

// Collects the process-wide logger's lines, up to a level, for the length of a scope.
class CLogCapture {
 public:
  explicit CLogCapture(int level = 2) {
    GetLogger().SetLevel(level);
    GetLogger().SetCallback([this](std::string_view line) { lines_.emplace_back(line); });
  }

  ~CLogCapture() {
    // The callback holds this object's address, so it is removed before the lines are destroyed.
    GetLogger().SetCallback(nullptr);
    GetLogger().SetLevel(saved_level_);
  }

  const CStringList& Lines() const { return lines_; }

  bool HasLineWith(std::string_view text) const {
    return std::ranges::any_of(
        lines_, [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

 private:
  // Initialised before the constructor's body runs, and so reads the level before it is changed.
  const int saved_level_ = GetLogger().Level();
  const CLogOutputOverride outputs_{{.callback = true, .file = false}};
  CStringList lines_;
};
