#include "platform/win32/com_module.h"

#include "platform/win32/com_guard.h"
#include "platform/win32/com_values.h"
#include "platform/win32/registrar.h"
#include "platform/win32/registry_undo.h"

namespace {

constexpr size_t kLongestPath = 32767;
constexpr int kGuidLength = 39;  // With braces and the terminating zero.

std::wstring GuidText(REFGUID guid) {
  wchar_t text[kGuidLength];
  StringFromGUID2(guid, text, kGuidLength);
  return text;
}

// Registering the type library writes its own key and one for each interface that it describes.
HRESULT KeepTypeLibraryKeys(ITypeLib* library, CRegistryUndo& undo) {
  TLIBATTR* attributes = nullptr;
  RETURN_IF_FAILED(library->GetLibAttr(&attributes));
  const GUID library_id = attributes->guid;
  library->ReleaseTLibAttr(attributes);
  RETURN_IF_FAILED(undo.KeepKey(HKEY_CLASSES_ROOT, L"TypeLib\\" + GuidText(library_id)));

  for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
    TYPEKIND kind = TKIND_MAX;
    ComPtr<ITypeInfo> type;
    RETURN_IF_FAILED(library->GetTypeInfoType(index, &kind));
    if (kind != TKIND_INTERFACE && kind != TKIND_DISPATCH) continue;
    RETURN_IF_FAILED(library->GetTypeInfo(index, &type));
    TYPEATTR* type_attributes = nullptr;
    RETURN_IF_FAILED(type->GetTypeAttr(&type_attributes));
    const GUID interface_id = type_attributes->guid;
    type->ReleaseTypeAttr(type_attributes);
    RETURN_IF_FAILED(undo.KeepKey(HKEY_CLASSES_ROOT, L"Interface\\" + GuidText(interface_id)));
  }
  return S_OK;
}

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

// A registration that fails part of the way leaves the registry as it found it.
HRESULT CComModule::RegisterServer() const {
  CRegistryUndo undo;
  const HRESULT result = GuardComCall([&] { return Register(undo); });
  if (FAILED(result)) undo.Undo();
  return result;
}

HRESULT CComModule::UnregisterServer() const {
  HRESULT result = S_OK;
  for (const CServedClass& served : classes_) {
    const auto script = Script(served.entry.script_id);
    result = FirstFailure(result, script ? UnregisterScript(*script, Path())
                                         : HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
  }
  return FirstFailure(result, UnregisterTypeLibrary());
}

HRESULT CComModule::Register(CRegistryUndo& undo) const {
  ComPtr<ITypeLib> library;
  RETURN_IF_FAILED(LoadTypeLibrary(&library));
  RETURN_IF_FAILED(KeepTypeLibraryKeys(library.Get(), undo));
  RETURN_IF_FAILED(RegisterTypeLib(library.Get(), Path().data(), nullptr));
  for (const CServedClass& served : classes_) {
    const auto script = Script(served.entry.script_id);
    if (!script) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    RETURN_IF_FAILED(RegisterScript(*script, Path(), undo));
  }
  return S_OK;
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

std::optional<std::string_view> CComModule::Script(int script_id) const {
  const HRSRC resource = FindResourceA(instance_, MAKEINTRESOURCEA(script_id), "REGISTRY");
  if (!resource) return std::nullopt;
  return std::string_view(static_cast<const char*>(LockResource(LoadResource(instance_, resource))),
                          SizeofResource(instance_, resource));
}
