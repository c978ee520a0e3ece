#include "util/win32/process.h"

#include "platform/win32/application.h"
#include "platform/win32/handle.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

namespace {

DWORD WINAPI AskIsMainThread(void* answer) {
  *static_cast<bool*>(answer) = IsMainThread();
  return 0;
}

}  // namespace

TEST_CASE("RunProgram waits for the program, whose output goes to the file") {
  const CTempFolder folder;
  {
    const CFile output(folder.PathOf("output.txt"), CFile::Mode::kCreate);
    REQUIRE(RunProgram("cmd /c echo hello", &output));
  }
  CHECK(folder.Read("output.txt") == "hello\r\n");
  CHECK_FALSE(RunProgram("no-such-program"));
}

TEST_CASE("The main thread is the one that built the application object") {
  CHECK_FALSE(IsMainThread());
  const CApplication application;
  CHECK(IsMainThread());

  bool on_worker = true;
  const CKernelHandle worker(CreateThread(nullptr, 0, AskIsMainThread, &on_worker, 0, nullptr));
  WaitForSingleObject(worker.get(), INFINITE);
  CHECK_FALSE(on_worker);
}
