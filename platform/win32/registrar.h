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

class CRegistryUndo;

// `module_path` stands for %MODULE%. A faulty script gives E_INVALIDARG and changes nothing.

// Stops at its first failure. Before it makes or removes a key, or sets a value of a key that was
// there, it notes it in `undo`, which can then put back what the script had changed so far.
HRESULT RegisterScript(std::string_view script, std::wstring_view module_path, CRegistryUndo& undo);

// Removes what it can, and returns the first failure.
HRESULT UnregisterScript(std::string_view script, std::wstring_view module_path);
