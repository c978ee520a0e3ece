// The entry points of Morlaven.dll.

#include "addin/com_server.h"
#include "platform/win32/com_guard.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) try {
  if (reason == DLL_PROCESS_ATTACH) return g_App.InitInstance();
  if (reason == DLL_PROCESS_DETACH) g_App.ExitInstance();
  return TRUE;
} catch (...) {
  return FALSE;
}

STDAPI DllCanUnloadNow() { return g_Module.IsLocked() ? S_FALSE : S_OK; }

STDAPI DllGetClassObject(REFCLSID class_id, REFIID iid, void** result) {
  return g_Module.GetClassObject(class_id, iid, result);
}

STDAPI DllRegisterServer() {
  return GuardComCall([] { return g_Module.RegisterServer(); });
}

STDAPI DllUnregisterServer() {
  return GuardComCall([] { return g_Module.UnregisterServer(); });
}
