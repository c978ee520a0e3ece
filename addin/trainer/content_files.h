#pragma once

#include <functional>

// Runs `write` under g_FilterLock. When it returns false or throws CFileError, the user is told
// that the file cannot be written, and the result is false.
bool WriteOrComplain(const std::function<bool()>& write);

// Writes the categories in use to the content file, or complains.
void SaveContentFile();

// Rebuilds the content file, and the categories in use, from the data folder's model files. The
// categories in use take their switches from the settings, as at the first start. After false, the
// user has been told and both are as they were.
bool RegenerateContentFile();
