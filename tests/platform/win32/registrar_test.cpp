#include "platform/win32/registrar.h"

#include <shlwapi.h>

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

std::optional<std::string> Value(const std::string& key, const char* name = "") {
  char text[256] = "";
  DWORD size = sizeof text;
  if (SHGetValueA(HKEY_CURRENT_USER, (kRoot + key).c_str(), name, nullptr, text, &size)) return {};
  return text;
}

void AddForeignValue(const std::string& key) {
  SHSetValueA(HKEY_CURRENT_USER, (kRoot + key).c_str(), "Foreign", REG_SZ, "kept", 5);
}

HRESULT Run(ScriptAction action, std::string_view script = kScript) {
  return RunRegistrationScript(script, L"C:\\Tom's files\\a.dll", action);
}

struct CCleanRegistry {
  ~CCleanRegistry() { SHDeleteKeyA(HKEY_CURRENT_USER, kRoot.c_str()); }
};

}  // namespace

TEST_CASE_FIXTURE(CCleanRegistry, "Registering writes values and starts forced keys afresh") {
  AddForeignValue("\\Forced\\Old");
  REQUIRE(Run(ScriptAction::kRegister) == S_OK);
  CHECK(Value("\\Forced") == "C:\\Tom's files\\a.dll,1");
  CHECK(Value("\\Forced\\Inner", "Two words") == "{ }");
  CHECK(!Value("\\Forced\\Old", "Foreign"));
}

TEST_CASE_FIXTURE(CCleanRegistry, "Unregistering spares foreign keys, except below forced ones") {
  REQUIRE(Run(ScriptAction::kRegister) == S_OK);
  for (const char* key : {"", "\\Forced\\Other", "\\Plain\\Other"}) AddForeignValue(key);
  CHECK(Run(ScriptAction::kUnregister) == S_OK);
  CHECK(!Value("", "Shared"));
  CHECK(!Value("\\Forced\\Other", "Foreign"));
  CHECK(Value("", "Foreign") == "kept");
  CHECK(Value("\\Plain\\Other", "Foreign") == "kept");
  CHECK(Run(ScriptAction::kUnregister) == S_OK);
}

TEST_CASE_FIXTURE(CCleanRegistry, "A faulty script changes nothing") {
  for (const char* fault : {"HKXX { }", "HKCU", "HKCU { Key", "HKCU { Key = 'x' }",
                            "HKCU { Key = s 'x }", "HKCU { val Name }", "HKCU { '' }"}) {
    CAPTURE(fault);
    CHECK(Run(ScriptAction::kRegister, kScript + std::string(" ") + fault) == E_INVALIDARG);
    CHECK(!Value("", "Shared"));
  }
}
