#include <windows.h>

#include "uninstall/uninstall_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) try {
  CUninstallApp application;
  application.InitInstance();
  return application.ExitInstance();
} catch (...) {
  return 1;
}
