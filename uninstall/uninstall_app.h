#pragma once

#include "platform/win32/application.h"
#include "uninstall/uninstall_filter.h"

// Removes the filter for someone who knows the administrator password.
//
// The empty file Vandreth.txt tells the caller that the password check passed. The exit code is 1
// when, after that, the filter could not be removed or the file could not be written; else 0. An
// install folder without the add-in's library leaves no such file, and the exit code 1.
class CUninstallApp : public CApplication {
 public:
  // Does all the work, and is always false: there is no message loop to run afterwards.
  bool InitInstance() override;
  int ExitInstance() override { return failed_ ? 1 : 0; }

  void OnCommand(int id) override;

 private:
  void Finish(UninstallOutcome outcome);

  bool failed_ = false;
};
