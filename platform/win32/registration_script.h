#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A registration script, read into a tree. registrar.h describes the language.

struct CScriptValue {
  std::wstring name;  // Empty for the key's default value.
  std::wstring text;
};

struct CScriptKey {
  enum class Removal { kNever, kWithoutSubkeys, kWithSubtree };

  std::wstring name;
  Removal removal = Removal::kWithoutSubkeys;
  std::vector<CScriptValue> values;
  std::vector<CScriptKey> subkeys;
};

struct CScriptHive {
  HKEY handle = nullptr;
  CScriptKey content;
};

// Nothing for a faulty script.
std::optional<std::vector<CScriptHive>> ParseRegistrationScript(std::wstring_view script,
                                                                std::wstring_view module_path);
