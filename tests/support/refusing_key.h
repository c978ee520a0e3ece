#pragma once

#include <windows.h>

#include <string>
#include <vector>

// While it lives, the key, made if it is not there, lets nobody set its values or open it to make
// subkeys, as on a locked-down machine; reading it stays allowed.
class CRefusingKey {
 public:
  CRefusingKey(HKEY root, const std::string& path);
  CRefusingKey(const CRefusingKey&) = delete;
  CRefusingKey& operator=(const CRefusingKey&) = delete;
  ~CRefusingKey();

 private:
  HKEY key_ = nullptr;
  std::vector<BYTE> old_access_;  // A security descriptor.
};

// The key and every key and value below it, one a line, or nothing when the key is not there: to
// compare the registry before and after a change.
std::string RegistryText(HKEY root, const std::string& path);
