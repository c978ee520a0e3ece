#pragma once

#include <windows.h>

#include <string>

#include "tests/addin/filter_data.h"
#include "tests/browser/browser_window.h"

// Morlaven.dll from beside the test program, loaded afresh and registered for the length of a test.
// It reads the settings when a window opens, so change them before that.
class CInstalledFilter : public CFilterData {
 public:
  CInstalledFilter();
  ~CInstalledFilter();

  HMODULE Library() const { return library_; }

  // Calls an export that has no arguments.
  HRESULT Call(const char* name) const;

 private:
  HMODULE library_;
};

// A browser window with the registered helper objects loaded.
class CFilteredWindow : public CBrowserWindow {
 public:
  explicit CFilteredWindow(const CWeb& web) : CBrowserWindow(web) { LoadRegisteredHelpers(); }

  // Visits the page and gives its Outcome.
  std::string See(const std::string& url);
};

// "allowed", or what the block page in the window says, as in "Gambling 93%".
std::string Outcome(const CBrowserWindow& window);
