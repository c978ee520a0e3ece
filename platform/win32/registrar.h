#pragma once

#include <windows.h>

#include <string_view>

// A registration script lists registry keys under their hives, HKCR, HKCU or HKLM:
//
//   HKCR {
//     NoRemove CLSID {
//       ForceRemove {0A1B...} = s 'Default text' {
//         InprocServer32 = s '%MODULE%' { val ThreadingModel = s 'Apartment' }
//       }
//     }
//   }
//
// Words are separated by white space, or enclosed in single quotes. A NoRemove key is never
// deleted. A ForceRemove key is deleted with all below it, also before it is registered. Any other
// key is deleted once it has no subkeys left.

enum class ScriptAction { kRegister, kUnregister };

// `module_path` stands for %MODULE%. A faulty script gives E_INVALIDARG and changes nothing.
// Registering stops at its first failure; unregistering removes what it can and returns the first.
HRESULT RunRegistrationScript(std::string_view script, std::wstring_view module_path,
                              ScriptAction action);
