#include "tests/uninstall/stalling_server.h"

#include "platform/win32/handle.h"

extern "C" HRESULT WINAPI DllUnregisterServer() {
  const CKernelHandle resume(OpenEventA(SYNCHRONIZE, FALSE, kResumeEvent));
  WaitForSingleObject(resume.get(), INFINITE);
  return S_OK;
}
