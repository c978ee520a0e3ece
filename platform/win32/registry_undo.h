#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

// A key or value as it was before a registration changed it.
struct CSavedRegistryValue {
  std::wstring name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};
struct CSavedRegistryKey {
  std::wstring name;
  std::vector<CSavedRegistryValue> values;
  std::vector<CSavedRegistryKey> subkeys;
};

// What a registration is about to change in the registry, noted beforehand, so that a registration
// that fails part of the way can leave the registry as it found it. A path is below its root, whose
// predefined handle (HKEY_CLASSES_ROOT, ...) must stay open; the empty path is the root itself.
class CRegistryUndo {
 public:
  // Before the key is made, or removed with all below it: Undo puts the whole key back as it is
  // now, or removes it if it is not there now. A key that cannot be read gives its error and is
  // noted as nothing, so the caller must then leave it alone.
  HRESULT KeepKey(HKEY root, std::wstring path);

  // Before one value of a key that is there now is set; likewise.
  HRESULT KeepValue(HKEY root, std::wstring path, std::wstring name);

  // Puts back what was noted, latest first, and forgets it. What fails to go back is left as it
  // is then: the registration has failed already, and its failure is the one to report.
  void Undo();

 private:
  struct CKeptKey {
    std::optional<CSavedRegistryKey> key;  // Nothing when it was not there.
  };
  struct CKeptValue {
    std::wstring name;
    std::optional<CSavedRegistryValue> value;
  };
  struct CStep {
    HKEY root;
    std::wstring path;
    std::variant<CKeptKey, CKeptValue> kept;
  };

  static void PutBack(const CStep& step);

  std::vector<CStep> steps_;
};
