#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/class_factory.h"

class CRegistryUndo;

struct CObjectMapEntry {
  const CLSID& class_id;
  CClassFactory::Creator create;
  int script_id;  // Its registration script, a resource of the type REGISTRY.
};

// What an in-process COM server does for its four exports. The type library is the module's first
// TYPELIB resource. Between Init and Term, any thread may call it.
class CComModule {
 public:
  // The map must outlive the module.
  void Init(std::span<const CObjectMapEntry> object_map, HINSTANCE instance, REFGUID library_id);
  void Term() { classes_.clear(); }

  bool IsLocked() const { return CModuleLock::Count() != 0; }
  HRESULT GetClassObject(REFCLSID class_id, REFIID iid, void** result);
  HRESULT GetTypeInfo(REFIID iid, ITypeInfo** result) const;

  // Registers the type library and runs each class's script. A failure is the first one met, and
  // leaves the registry as it was.
  HRESULT RegisterServer() const;
  // Goes on past a failure, and returns the first.
  HRESULT UnregisterServer() const;

 private:
  struct CServedClass {
    const CObjectMapEntry& entry;
    CClassFactory factory;
  };

  std::wstring Path() const;
  HRESULT LoadTypeLibrary(ITypeLib** result) const;
  HRESULT UnregisterTypeLibrary() const;
  HRESULT Register(CRegistryUndo& undo) const;
  std::optional<std::string_view> Script(int script_id) const;

  std::vector<CServedClass> classes_;
  HINSTANCE instance_ = nullptr;
  GUID library_id_{};
};
