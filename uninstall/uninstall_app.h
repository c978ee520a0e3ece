#pragma once

#include "platform/win32/application.h"

// Removes the filter for someone who knows the administrator password.
//
// The empty file Vandreth.txt tells the caller that the password check passed. The exit code is 1
// when, after that, the filter could not be removed or the file could not be written; else 0.
class CUninstallApp : public CApplication {
 public:
  // Does all the work, and is always false: there is no message loop to run afterwards.
  bool InitInstance() override;
  int ExitInstance() override { return failed_ ? 1 : 0; }

  void OnCommand(int id) override;

 private:
  void Finish(bool uninstalled);

  bool failed_ = false;
};
