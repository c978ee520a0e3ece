#include "platform/win32/registrar.h"

#include <shlwapi.h>

#include "platform/win32/com_guard.h"
#include "platform/win32/handle.h"
#include "platform/win32/registration_script.h"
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

HRESULT RegisterKey(HKEY parent, const CScriptKey& key);
HRESULT UnregisterKey(HKEY parent, const CScriptKey& key);

HRESULT RegisterContent(HKEY handle, const CScriptKey& key) {
  for (const CScriptValue& value : key.values) RETURN_IF_FAILED(SetValue(handle, value));
  for (const CScriptKey& subkey : key.subkeys) RETURN_IF_FAILED(RegisterKey(handle, subkey));
  return S_OK;
}

HRESULT RegisterKey(HKEY parent, const CScriptKey& key) {
  if (key.removal == Removal::kWithSubtree) RETURN_IF_FAILED(DeleteSubtree(parent, key));
  HKEY handle = nullptr;
  const LONG error = RegCreateKeyExW(parent, key.name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                     nullptr, &handle, nullptr);
  RETURN_IF_FAILED(HRESULT_FROM_WIN32(error));
  const CKeyHandle owner(handle);
  return RegisterContent(handle, key);
}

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

HRESULT RunRegistrationScript(std::string_view script, std::wstring_view module_path,
                              ScriptAction action) {
  const auto hives = ParseRegistrationScript(ToWide(script), module_path);
  if (!hives) return E_INVALIDARG;
  HRESULT result = S_OK;
  for (const auto& [handle, content] : *hives) {
    if (action == ScriptAction::kRegister) {
      RETURN_IF_FAILED(RegisterContent(handle, content));
    } else {
      result = FirstFailure(result, UnregisterContent(handle, content));
    }
  }
  return result;
}
