#pragma once

// Enters the install folder, if it can, and has the system's regsvr32 unregister the add-in.
// False when that cannot be started, fails, or has not ended after ten seconds.
[[nodiscard]] bool UninstallFilter();
