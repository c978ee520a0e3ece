#include "addin/com_server.h"

#include "addin/resources/server_ids.h"
#include "addin/tessivar.h"
#include "addin/tool_menu.h"

CComModule g_Module;
CFilterModuleApp g_App;

namespace {

constexpr CObjectMapEntry kObjectMap[] = {
    {CLSID_Tessivar, MakeInnerComObject<Tessivar>, IDR_TESSIVAR},
    {CLSID_ToolMenu, MakeInnerComObject<ToolMenu>, IDR_TOOL_MENU},
};

}  // namespace

bool CFilterModuleApp::InitInstance() {
  g_Module.Init(kObjectMap, ModuleInstance(), LIBID_MORLAVENLib);
  return CApplication::InitInstance();
}

int CFilterModuleApp::ExitInstance() {
  g_Module.Term();
  return CApplication::ExitInstance();
}
