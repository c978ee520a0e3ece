#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "addin/tessivar.h"
#include "tests/addin/installed_filter.h"
#include "tests/support/dialog_driver.h"

// A browser window with a helper object and the trainer band, both from the code linked in here.
struct CBandWindow : CFilterData {
  CBandWindow();

  // Replaces the content file, and the categories in use.
  void UseCategories(const std::vector<CSampleCategory>& categories) const;

  void WriteList(const std::string& name, const CStringList& urls) const;

  HWND Bar() const;
  void Command(int id) const { SendMessageA(Bar(), WM_COMMAND, id, 0); }

  // Runs a command that ends in one message box, and gives that box's text.
  std::string MessageAfter(int id) const;

  CBrowserWindow window{web};
  ComPtr<Tessivar> band;
};

// Gives the window a helper object from the code linked in here.
void AddLinkedHelper(CBrowserWindow& window);
