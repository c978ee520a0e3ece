/*
 * Each test puts a registrar script into effect under HKEY_CURRENT_USER and reads the outcome
 * straight from the registry. The fixture's destructor deletes the test's key tree afterwards,
 * also when a REQUIRE ends the test early. Foreign values stand for what other programs keep in
 * the same keys, and show what registering, unregistering and undoing leave alone.
 */
#include "platform/win32/registrar.h"

#include <shlwapi.h>

#include "platform/win32/registry_undo.h"
#include "tests/support/refusing_key.h"
#include "tests/support/test.h"

namespace {

constexpr char kScript[] = R"(
  HKCU {
    NoRemove Software {
      NoRemove 'Registrar Test' {
        val Shared = s 'mine'
        ForceRemove Forced = s '%MODULE%,1' { Inner { val 'Two words' = s '{ }' } }
        Plain { Child }
      }
    }
  })";

const std::string kRoot = R"(Software\Registrar Test)";

// A missing key or value gives nothing, which the checks can tell from an empty text. The empty
// name reads the key's default value.
std::optional<std::string> Value(const std::string& key, const char* name = "") {
  char text[256] = "";
  DWORD size = sizeof text;
  if (SHGetValueA(HKEY_CURRENT_USER, (kRoot + key).c_str(), name, nullptr, text, &size)) return {};
  return text;
}

void AddForeignValue(const std::string& key) {
  // The 5 bytes are the four letters and the closing null. SHSetValueA makes the key if it is
  // missing.
  SHSetValueA(HKEY_CURRENT_USER, (kRoot + key).c_str(), "Foreign", REG_SZ, "kept", 5);
}

// The apostrophe is the same character that quotes texts in the script, so a path put in for
// %MODULE% must not end the quoted text early.
constexpr wchar_t kModule[] = L"C:\\Tom's files\\a.dll";

HRESULT Register(std::string_view script = kScript) {
  // Undo is not called here, and the tests still find what was registered.
  CRegistryUndo undo;
  return RegisterScript(script, kModule, undo);
}

HRESULT Unregister() { return UnregisterScript(kScript, kModule); }

struct CCleanRegistry {
  ~CCleanRegistry() { SHDeleteKeyA(HKEY_CURRENT_USER, kRoot.c_str()); }
};

}  // namespace

TEST_CASE_FIXTURE(CCleanRegistry, "Registering writes values and starts forced keys afresh") {
  AddForeignValue("\\Forced\\Old");
  REQUIRE(Register() == S_OK);
  CHECK(Value("\\Forced") == "C:\\Tom's files\\a.dll,1");
  CHECK(Value("\\Forced\\Inner", "Two words") == "{ }");
  CHECK(!Value("\\Forced\\Old", "Foreign"));
}

TEST_CASE_FIXTURE(CCleanRegistry, "Unregistering spares foreign keys, except below forced ones") {
  REQUIRE(Register() == S_OK);
  // The empty entry puts the foreign value on the root key itself, next to Shared.
  for (const char* key : {"", "\\Forced\\Other", "\\Plain\\Other"}) AddForeignValue(key);
  CHECK(Unregister() == S_OK);
  CHECK(!Value("", "Shared"));
  CHECK(!Value("\\Forced\\Other", "Foreign"));
  CHECK(Value("", "Foreign") == "kept");
  CHECK(Value("\\Plain\\Other", "Foreign") == "kept");
  // The script's entries are already gone by now, and that still counts as success.
  CHECK(Unregister() == S_OK);
}

TEST_CASE_FIXTURE(CCleanRegistry, "A faulty script changes nothing") {
  for (const char* fault : {"HKXX { }", "HKCU", "HKCU { Key", "HKCU { Key = 'x' }",
                            "HKCU { Key = s 'x }", "HKCU { val Name }", "HKCU { '' }"}) {
    CAPTURE(fault);
    // The fault follows a whole valid script, so Shared would show up if that part took effect
    // before the fault was found.
    CHECK(Register(kScript + std::string(" ") + fault) == E_INVALIDARG);
    CHECK(!Value("", "Shared"));
  }
}

TEST_CASE_FIXTURE(CCleanRegistry,
                  "A registration refused part of the way puts back what it found") {
  REQUIRE(Register() == S_OK);
  SHSetValueA(HKEY_CURRENT_USER, kRoot.c_str(), "Shared", REG_SZ, "theirs", 7);
  for (const char* key : {"\\Forced\\Old", "\\Plain"}) AddForeignValue(key);
  // Registering has to make this key again, so the undo must also remove keys, not just restore
  // values.
  SHDeleteKeyA(HKEY_CURRENT_USER, (kRoot + "\\Plain\\Child").c_str());
  // Made before the snapshot, so that the key is part of it. It is destroyed before the fixture,
  // which gives the access back before the tree is deleted.
  const CRefusingKey refusing(HKEY_CURRENT_USER, kRoot + "\\Locked");
  const std::string before = RegistryText(HKEY_CURRENT_USER, kRoot);

  // This block comes after kScript, and Locked comes last in it, so changes are already made when
  // Mine is refused.
  const std::string refused = R"( HKCU { NoRemove Software { NoRemove 'Registrar Test' {
    NoRemove Fresh { Deeper } NoRemove Locked { Mine } } } })";
  CRegistryUndo undo;
  CHECK(RegisterScript(kScript + refused, kModule, undo) == E_ACCESSDENIED);
  undo.Undo();
  CHECK(RegistryText(HKEY_CURRENT_USER, kRoot) == before);
}
