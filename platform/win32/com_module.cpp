#include "platform/win32/com_module.h"

#include "platform/win32/com_guard.h"
#include "platform/win32/com_values.h"

namespace {

constexpr size_t kLongestPath = 32767;

}  // namespace

void CComModule::Init(std::span<const CObjectMapEntry> object_map, HINSTANCE instance,
                      REFGUID library_id) {
  for (const CObjectMapEntry& entry : object_map) {
    classes_.push_back({entry, CClassFactory(entry.create)});
  }
  instance_ = instance;
  library_id_ = library_id;
}

HRESULT CComModule::GetClassObject(REFCLSID class_id, REFIID iid, void** result) {
  if (!result) return E_POINTER;
  *result = nullptr;
  for (auto& [entry, factory] : classes_) {
    if (entry.class_id == class_id) return factory.QueryInterface(iid, result);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CComModule::GetTypeInfo(REFIID iid, ITypeInfo** result) const {
  ComPtr<ITypeLib> library;
  RETURN_IF_FAILED(LoadTypeLibrary(&library));
  return library->GetTypeInfoOfGuid(iid, result);
}

HRESULT CComModule::RegisterServer() const {
  ComPtr<ITypeLib> library;
  RETURN_IF_FAILED(LoadTypeLibrary(&library));
  RETURN_IF_FAILED(RegisterTypeLib(library.Get(), Path().data(), nullptr));
  for (const CServedClass& served : classes_) {
    RETURN_IF_FAILED(RunScript(served.entry.script_id, ScriptAction::kRegister));
  }
  return S_OK;
}

HRESULT CComModule::UnregisterServer() const {
  HRESULT result = S_OK;
  for (const CServedClass& served : classes_) {
    result = FirstFailure(result, RunScript(served.entry.script_id, ScriptAction::kUnregister));
  }
  return FirstFailure(result, UnregisterTypeLibrary());
}

std::wstring CComModule::Path() const {
  std::wstring path(kLongestPath, L'\0');
  path.resize(GetModuleFileNameW(instance_, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

HRESULT CComModule::LoadTypeLibrary(ITypeLib** result) const {
  return LoadTypeLibEx(Path().c_str(), REGKIND_NONE, result);
}

HRESULT CComModule::UnregisterTypeLibrary() const {
  ComPtr<ITypeLib> library;
  RETURN_IF_FAILED(LoadTypeLibrary(&library));
  TLIBATTR* borrowed = nullptr;
  RETURN_IF_FAILED(library->GetLibAttr(&borrowed));
  const TLIBATTR attributes = *borrowed;
  library->ReleaseTLibAttr(borrowed);

  const WORD major = attributes.wMajorVerNum;
  const WORD minor = attributes.wMinorVerNum;
  CBstr registered_path;
  const bool is_registered = SUCCEEDED(
      QueryPathOfRegTypeLib(library_id_, major, minor, attributes.lcid, registered_path.Receive()));
  if (!is_registered) return S_OK;
  return UnRegisterTypeLib(library_id_, major, minor, attributes.lcid, attributes.syskind);
}

HRESULT CComModule::RunScript(int script_id, ScriptAction action) const {
  const HRSRC resource = FindResourceA(instance_, MAKEINTRESOURCEA(script_id), "REGISTRY");
  if (!resource) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
  const std::string_view script(
      static_cast<const char*>(LockResource(LoadResource(instance_, resource))),
      SizeofResource(instance_, resource));
  return RunRegistrationScript(script, Path(), action);
}
