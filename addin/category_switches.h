#pragma once

// Gives each category of the process-wide classifier its switch from the settings file, and turns
// filtering on exactly when one of them is on. Takes g_FilterLock.
void LoadCategoryFlags();
