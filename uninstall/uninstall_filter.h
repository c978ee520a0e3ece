#pragma once

enum class UninstallOutcome {
  kRemoved,
  kFailed,         // regsvr32 could not be started, failed, or had not ended after ten seconds.
  kLibraryMissing  // The folder holds no Morlaven.dll, so regsvr32 was not started.
};

// Enters the install folder, if it can, and has the system's regsvr32 unregister the add-in that
// lies there.
[[nodiscard]] UninstallOutcome UninstallFilter();
