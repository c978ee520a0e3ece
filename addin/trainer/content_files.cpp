#include "addin/trainer/content_files.h"

#include <utility>

#include "addin/category_switches.h"
#include "addin/filter_state.h"
#include "addin/messages.h"
#include "classifier/content_classifier.h"
#include "platform/file.h"
#include "platform/win32/application.h"

namespace {

bool WriteUnderLock(const std::function<bool()>& write) try {
  const std::lock_guard lock(g_FilterLock);
  return write();
} catch (const CFileError&) {
  return false;
}

std::string CurrentDataFolder() {
  const std::lock_guard lock(g_FilterLock);
  return GetContentClassifier().DataFolder();
}

}  // namespace

bool WriteOrComplain(const std::function<bool()>& write) {
  if (WriteUnderLock(write)) return true;
  MessageBoxA(DefaultOwnerWindow(), kCannotWriteMessage, kMessageCaption, MB_OK);
  return false;
}

void SaveContentFile() {
  WriteOrComplain([] { return GetContentClassifier().SaveAllModels(); });
}

// The model files are read aside, so that other windows go on checking pages meanwhile.
bool RegenerateContentFile() {
  CContentClassifier rebuilt;
  rebuilt.SetDataFolder(CurrentDataFolder());
  if (!rebuilt.LoadModelFiles() || rebuilt.Categories().empty()) {
    MessageBoxA(nullptr, MissingContentMessage().c_str(), kMessageCaption,
                MB_OKCANCEL | MB_ICONERROR);
    return false;
  }
  return WriteOrComplain([&] {
    if (!rebuilt.SaveAllModels()) return false;
    // The model files come in the folder's order and without their hierarchy: the content file, as
    // the next start reads it, has both.
    CContentClassifier saved;
    saved.SetDataFolder(rebuilt.DataFolder());
    if (!saved.LoadModels()) return false;
    // The model files' own switches are in the file; the administrator's are in force.
    ApplyCategorySwitches(saved);
    std::swap(GetContentClassifier(), saved);
    return true;
  });
}
