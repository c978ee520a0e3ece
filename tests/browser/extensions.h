#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What the registry tells a browser about its add-ins.

struct CToolsCommand {
  std::string menu_text;
  CLSID handler;
};

std::vector<CLSID> RegisteredHelperObjects();
std::vector<CToolsCommand> RegisteredToolsCommands();
