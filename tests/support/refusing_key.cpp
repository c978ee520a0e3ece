/*
 * Swaps a key's access list for one that refuses changes, and puts the old list back at the end.
 * Separately, RegistryText walks a key tree and writes it out as text, so that two states can be
 * compared as strings.
 */
#include "tests/support/refusing_key.h"

#include <sddl.h>

#include <stdexcept>

#include "platform/win32/handle.h"

namespace {

// Denies setting values and making subkeys to everyone, and allows everything else.
constexpr char kRefusingAccess[] = "D:(D;;0x6;;;WD)(A;;KA;;;WD)";

void AddKeyText(HKEY key, const std::string& path, std::string& text) {
  char name[16384];
  BYTE data[4096];
  for (DWORD index = 0;; ++index) {
    // RegEnumValueA overwrites both sizes with the actual ones, so they are set anew for each
    // value.
    DWORD length = sizeof name;
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    if (RegEnumValueA(key, index, name, &length, nullptr, &type, data, &size)) break;
    text += path + " [" + name + "] " + std::to_string(type);
    for (DWORD at = 0; at < size; ++at) text += " " + std::to_string(data[at]);
    text += "\n";
  }
  for (DWORD index = 0; RegEnumKeyA(key, index, name, sizeof name) == ERROR_SUCCESS; ++index) {
    const std::string subkey_path = path + "\\" + name;
    HKEY subkey = nullptr;
    // Written before the key is opened, so that a subkey that cannot be read is still listed.
    text += subkey_path + "\n";
    if (RegOpenKeyExA(key, name, 0, KEY_READ, &subkey) == ERROR_SUCCESS) {
      const CKeyHandle owner(subkey);
      AddKeyText(subkey, subkey_path, text);
    }
  }
}

}  // namespace

CRefusingKey::CRefusingKey(HKEY root, const std::string& path) {
  // The handle asks just for the rights to read and replace the access list. Rights are checked
  // when a key is opened, so this handle can still restore the list later.
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, READ_CONTROL | WRITE_DAC, nullptr, &key_,
                      nullptr)) {
    throw std::runtime_error("Cannot make the key " + path);
  }
  DWORD size = 0;
  // With a size of 0 this call copies nothing and only reports how many bytes the descriptor
  // needs.
  RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, nullptr, &size);
  old_access_.resize(size);
  PSECURITY_DESCRIPTOR refusing = nullptr;
  if (RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, old_access_.data(), &size) ||
      !ConvertStringSecurityDescriptorToSecurityDescriptorA(kRefusingAccess, SDDL_REVISION_1,
                                                            &refusing, nullptr)) {
    // The destructor does not run when a constructor throws, so the key is closed here.
    RegCloseKey(key_);
    throw std::runtime_error("Cannot read the access to " + path);
  }
  RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, refusing);
  LocalFree(refusing);
}

// Only the access is restored. A key that the constructor made stays in the registry.
CRefusingKey::~CRefusingKey() {
  RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, old_access_.data());
  RegCloseKey(key_);
}

std::string RegistryText(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key)) return "";
  const CKeyHandle owner(key);
  std::string text = path + "\n";
  AddKeyText(key, path, text);
  return text;
}
