#include "platform/win32/registrar.h"

#include <shlwapi.h>

#include "platform/win32/com_guard.h"
#include "platform/win32/handle.h"
#include "platform/win32/registration_script.h"
#include "platform/win32/registry_undo.h"
#include "platform/win32/wide_text.h"

namespace {

using Removal = CScriptKey::Removal;

// What is not there needs no removing.
HRESULT RemovalResult(LONG error) {
  return error == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(error);
}

HRESULT DeleteSubtree(HKEY parent, const CScriptKey& key) {
  return RemovalResult(SHDeleteKeyW(parent, key.name.c_str()));
}

HRESULT SetValue(HKEY key, const CScriptValue& value) {
  const auto size = static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t));
  const LONG error = RegSetValueExW(key, value.name.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(value.text.c_str()), size);
  return HRESULT_FROM_WIN32(error);
}

bool HasSubkeys(HKEY key) {
  wchar_t name[MAX_PATH];
  return RegEnumKeyW(key, 0, name, MAX_PATH) != ERROR_NO_MORE_ITEMS;
}

// An open key that registering writes into, and where it is.
struct CPlace {
  HKEY handle;
  HKEY root;
  std::wstring path;
  CRegistryUndo* undo;  // Null below a key that the undo keeps whole.
};

std::wstring SubkeyPath(const std::wstring& path, const std::wstring& name) {
  return path.empty() ? name : path + L'\\' + name;
}

bool HasSubkey(HKEY parent, const std::wstring& name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

HRESULT RegisterKey(const CPlace& parent, const CScriptKey& key);

HRESULT RegisterContent(const CPlace& place, const CScriptKey& key) {
  for (const CScriptValue& value : key.values) {
    if (place.undo) RETURN_IF_FAILED(place.undo->KeepValue(place.root, place.path, value.name));
    RETURN_IF_FAILED(SetValue(place.handle, value));
  }
  for (const CScriptKey& subkey : key.subkeys) RETURN_IF_FAILED(RegisterKey(place, subkey));
  return S_OK;
}

// A key that was there and stays keeps what is below it, so only what changes in it is noted.
HRESULT RegisterKey(const CPlace& parent, const CScriptKey& key) {
  CPlace place{nullptr, parent.root, SubkeyPath(parent.path, key.name), parent.undo};
  const bool is_replaced = key.removal == Removal::kWithSubtree;
  if (place.undo && (is_replaced || !HasSubkey(parent.handle, key.name))) {
    RETURN_IF_FAILED(place.undo->KeepKey(place.root, place.path));
    place.undo = nullptr;
  }
  if (is_replaced) RETURN_IF_FAILED(DeleteSubtree(parent.handle, key));
  const LONG error = RegCreateKeyExW(parent.handle, key.name.c_str(), 0, nullptr, 0,
                                     KEY_READ | KEY_WRITE, nullptr, &place.handle, nullptr);
  RETURN_IF_FAILED(HRESULT_FROM_WIN32(error));
  const CKeyHandle owner(place.handle);
  return RegisterContent(place, key);
}

HRESULT UnregisterKey(HKEY parent, const CScriptKey& key);

HRESULT UnregisterContent(HKEY handle, const CScriptKey& key) {
  HRESULT result = S_OK;
  for (const CScriptValue& value : key.values) {
    result = FirstFailure(result, RemovalResult(RegDeleteValueW(handle, value.name.c_str())));
  }
  for (const CScriptKey& subkey : key.subkeys) {
    result = FirstFailure(result, UnregisterKey(handle, subkey));
  }
  return result;
}

HRESULT UnregisterKey(HKEY parent, const CScriptKey& key) {
  if (key.removal == Removal::kWithSubtree) return DeleteSubtree(parent, key);
  HKEY handle = nullptr;
  const LONG error = RegOpenKeyExW(parent, key.name.c_str(), 0, KEY_READ | KEY_WRITE, &handle);
  if (error != ERROR_SUCCESS) return RemovalResult(error);
  const CKeyHandle owner(handle);
  RETURN_IF_FAILED(UnregisterContent(handle, key));
  if (key.removal == Removal::kNever || HasSubkeys(handle)) return S_OK;
  return RemovalResult(RegDeleteKeyW(parent, key.name.c_str()));
}

}  // namespace

HRESULT RegisterScript(std::string_view script, std::wstring_view module_path,
                       CRegistryUndo& undo) {
  const auto hives = ParseRegistrationScript(ToWide(script), module_path);
  if (!hives) return E_INVALIDARG;
  for (const auto& [handle, content] : *hives) {
    RETURN_IF_FAILED(RegisterContent({handle, handle, L"", &undo}, content));
  }
  return S_OK;
}

HRESULT UnregisterScript(std::string_view script, std::wstring_view module_path) {
  const auto hives = ParseRegistrationScript(ToWide(script), module_path);
  if (!hives) return E_INVALIDARG;
  HRESULT result = S_OK;
  for (const auto& [handle, content] : *hives) {
    result = FirstFailure(result, UnregisterContent(handle, content));
  }
  return result;
}
