#pragma once

#include "platform/win32/application.h"
#include "platform/win32/com_module.h"

// The library as a COM server with two classes, Tessivar and ToolMenu.

class CFilterModuleApp final : public CApplication {
 public:
  bool InitInstance() override;
  int ExitInstance() override;
};

extern CComModule g_Module;
extern CFilterModuleApp g_App;
