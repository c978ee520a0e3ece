#pragma once

class CContentClassifier;

// Gives each category its switch from the settings file. It takes no lock, and leaves filtering as
// it is.
void ApplyCategorySwitches(CContentClassifier& classifier);

// The same for the process-wide classifier, at its first load: it also turns filtering on exactly
// when one of the categories is on. Takes g_FilterLock.
void LoadCategoryFlags();
