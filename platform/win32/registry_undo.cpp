#include "platform/win32/registry_undo.h"

#include <shlwapi.h>

#include "platform/win32/handle.h"

namespace {

// The longest name of a key or a value, with its terminating zero.
constexpr DWORD kLongestName = 16384;

LONG OpenKey(HKEY root, const std::wstring& path, REGSAM access, CKeyHandle& key) {
  HKEY handle = nullptr;
  const LONG error = RegOpenKeyExW(root, path.c_str(), 0, access, &handle);
  key.reset(error == ERROR_SUCCESS ? handle : nullptr);
  return error;
}

// The value may grow between the two calls.
LONG ReadValue(HKEY key, CSavedRegistryValue& value) {
  LONG error = ERROR_MORE_DATA;
  for (DWORD size = 0; error == ERROR_MORE_DATA;) {
    value.data.resize(size);
    error = RegQueryValueExW(key, value.name.c_str(), nullptr, &value.type,
                             size ? value.data.data() : nullptr, &size);
    if (error == ERROR_SUCCESS && value.data.size() < size) error = ERROR_MORE_DATA;
  }
  return error;
}

LONG ReadKey(HKEY key, CSavedRegistryKey& saved);

LONG ReadValues(HKEY key, CSavedRegistryKey& saved) {
  std::wstring name(kLongestName, L'\0');
  for (DWORD index = 0;; ++index) {
    auto length = static_cast<DWORD>(name.size());
    const LONG error =
        RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (error != ERROR_SUCCESS) return error;
    CSavedRegistryValue& value = saved.values.emplace_back();
    value.name.assign(name, 0, length);
    if (const LONG read = ReadValue(key, value); read != ERROR_SUCCESS) return read;
  }
}

LONG ReadSubkeys(HKEY key, CSavedRegistryKey& saved) {
  std::wstring name(kLongestName, L'\0');
  for (DWORD index = 0;; ++index) {
    auto length = static_cast<DWORD>(name.size());
    LONG error =
        RegEnumKeyExW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (error == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (error != ERROR_SUCCESS) return error;
    CSavedRegistryKey& subkey = saved.subkeys.emplace_back();
    subkey.name.assign(name, 0, length);
    CKeyHandle handle;
    error = OpenKey(key, subkey.name, KEY_READ, handle);
    if (error == ERROR_SUCCESS) error = ReadKey(handle.get(), subkey);
    if (error != ERROR_SUCCESS) return error;
  }
}

LONG ReadKey(HKEY key, CSavedRegistryKey& saved) {
  const LONG error = ReadValues(key, saved);
  return error == ERROR_SUCCESS ? ReadSubkeys(key, saved) : error;
}

void WriteValue(HKEY key, const CSavedRegistryValue& value) {
  RegSetValueExW(key, value.name.c_str(), 0, value.type, value.data.data(),
                 static_cast<DWORD>(value.data.size()));
}

// `path` may name keys that are not there: they are made on the way.
void WriteKey(HKEY parent, const std::wstring& path, const CSavedRegistryKey& saved) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr)) {
    return;
  }
  const CKeyHandle key(handle);
  for (const CSavedRegistryValue& value : saved.values) WriteValue(handle, value);
  for (const CSavedRegistryKey& subkey : saved.subkeys) WriteKey(handle, subkey.name, subkey);
}

}  // namespace

HRESULT CRegistryUndo::KeepKey(HKEY root, std::wstring path) {
  CKeyHandle key;
  LONG error = OpenKey(root, path, KEY_READ, key);
  std::optional<CSavedRegistryKey> saved;
  if (error == ERROR_SUCCESS) error = ReadKey(key.get(), saved.emplace());
  if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(error);
  steps_.push_back({root, std::move(path), CKeptKey{std::move(saved)}});
  return S_OK;
}

HRESULT CRegistryUndo::KeepValue(HKEY root, std::wstring path, std::wstring name) {
  CKeyHandle key;
  CSavedRegistryValue value;
  value.name = name;
  LONG error = OpenKey(root, path, KEY_QUERY_VALUE, key);
  if (error == ERROR_SUCCESS) error = ReadValue(key.get(), value);
  if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) return HRESULT_FROM_WIN32(error);
  std::optional<CSavedRegistryValue> saved;
  if (error == ERROR_SUCCESS) saved = std::move(value);
  steps_.push_back({root, std::move(path), CKeptValue{std::move(name), std::move(saved)}});
  return S_OK;
}

void CRegistryUndo::Undo() {
  for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) PutBack(*step);
  steps_.clear();
}

void CRegistryUndo::PutBack(const CStep& step) {
  if (const auto* kept = std::get_if<CKeptKey>(&step.kept)) {
    SHDeleteKeyW(step.root, step.path.c_str());
    if (kept->key) WriteKey(step.root, step.path, *kept->key);
    return;
  }
  const auto& kept = std::get<CKeptValue>(step.kept);
  CKeyHandle key;
  if (OpenKey(step.root, step.path, KEY_SET_VALUE, key) != ERROR_SUCCESS) return;
  if (kept.value) {
    WriteValue(key.get(), *kept.value);
  } else {
    RegDeleteValueW(key.get(), kept.name.c_str());
  }
}
