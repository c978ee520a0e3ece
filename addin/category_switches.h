#pragma once

class CContentClassifier;

// Gives each category its switch from the settings file. Filtering stays on whatever they say, so
// the blacklist blocks also while no category does. It takes no lock.
void ApplyCategorySwitches(CContentClassifier& classifier);

// The same for the process-wide classifier. Takes g_FilterLock.
void LoadCategoryFlags();
