#pragma once

#include <functional>

// Runs `write` under g_FilterLock. When it returns false or throws CFileError, the user is told
// that the file cannot be written, and the result is false.
bool WriteOrComplain(const std::function<bool()>& write);

// Writes the categories in use to the content file, or complains.
void SaveContentFile();

// Rebuilds the content file from the data folder's model files, and puts the categories of that
// file into use, in its order and hierarchy. They take their switches from the settings, as at the
// first start. After false, the user has been told and the categories in use are as they were; so
// is the content file, unless it was written and then could not be read back.
bool RegenerateContentFile();
