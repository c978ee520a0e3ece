#include "util/win32/registry_path.h"

#include "tests/support/test.h"
#include "tests/util/win32/temp_key.h"

using namespace std::string_literals;

namespace {

using Access = CRegKeyPath::Access;

constexpr char kTestKey[] = R"(Software\PathTest)";

std::string StoredBytes(const char* name) {
  std::string bytes(100, 'x');
  DWORD size = bytes.size();
  SHGetValueA(HKEY_LOCAL_MACHINE, kTestKey, name, nullptr, bytes.data(), &size);
  return bytes.substr(0, size);
}

}  // namespace

TEST_CASE("A key path stays on the deepest key that it reached, and never loses its root") {
  CTempKey key(kTestKey);
  key.WriteString("where", "top");
  REQUIRE(key.CreatePath(R"(\A\\B\)"));
  key.WriteString("where", "B");

  CRegKeyPath path(HKEY_LOCAL_MACHINE);
  CHECK_FALSE(path.OpenPath(R"(Software\PathTest\None\B)", Access::kRead));
  CHECK(path.ReadString("where") == "top");
  CHECK_FALSE(path.WriteString("where", "read-only"));
  REQUIRE(path.OpenPath(R"(A\B)", Access::kRead));
  path.CloseToLevel(5);
  CHECK(path.ReadString("where") == "B");
  path.CloseToLevel(3);
  CHECK(path.ReadString("where") == "top");

  path.CloseToLevel(0);
  CStringList names = {"kept"};
  CHECK(path.EnumSubKeys(kTestKey, names));
  CHECK(names == CStringList{"kept", "A"});
  CHECK(path.ReadString("where") == "top");
  CHECK_FALSE(path.EnumSubKeys("None", names));
}

TEST_CASE("WriteStringAt closes the path unless it is to be kept open") {
  const CTempKey key(kTestKey);
  CRegKeyPath closing(HKEY_LOCAL_MACHINE);
  CHECK_FALSE(closing.WriteStringAt(R"(Software\PathTest\None)", "name", "lost"));
  CHECK(key.ReadString("name") == "");
  CHECK(closing.WriteStringAt(kTestKey, "name", "first"));
  CHECK(closing.ReadString("name") == "");

  CRegKeyPath keeping(HKEY_LOCAL_MACHINE, CRegKeyPath::AfterWriting::kKeepOpen);
  CHECK(keeping.WriteStringAt(kTestKey, "name", "second"));
  CHECK(keeping.ReadString("name") == "second");
}

TEST_CASE("Registry values are read back as they were written") {
  CTempKey key(kTestKey);
  key.WriteDword("number", 0xFFFFFFFE);
  key.WriteString("text", "42 and more");
  key.WriteString("blank", "");
  key.WriteMultiString("texts", CStringList{"x", "yz"});
  key.WriteMultiString("no texts", {});

  CHECK(StoredBytes("texts") == "x\0yz\0\0"s);
  CHECK(StoredBytes("no texts") == "\0"s);
  CHECK(key.ReadMultiString("texts") == CStringList{"x", "yz"});
  CHECK(key.ReadString("texts") == "x");
  CHECK(key.ReadDword("number") == 0xFFFFFFFE);
  CHECK_FALSE(key.ReadDword("blank"));
  CHECK_FALSE(key.ReadDword("missing"));
  CHECK(key.ReadInt("text", 7) == 42);
  CHECK(key.ReadInt("blank", 7) == 7);
  CHECK(key.ReadStringOr("missing", "fallback") == "fallback");
  CHECK(JoinAsText(key.ReadStringValues(), "|", [](const auto& value) {
          return value.name + "=" + value.text;
        }) == "blank=|text=42 and more");
}

TEST_CASE("Malformed registry values are read within their bounds") {
  CTempKey key(kTestKey);
  const struct {
    std::string bytes;
    DWORD type;
    CStringList pieces;
    std::optional<DWORD> number;
  } cases[] = {
      {"", REG_SZ, {}, {}},
      {"unended", REG_SZ, {"unended"}, {}},
      {"a\0\0bc"s, REG_MULTI_SZ, {"a", "bc"}, {}},
      {"odd", REG_BINARY, {"odd"}, {}},
      {std::string(70001, 'x'), REG_NONE, {std::string(70001, 'x')}, {}},
      {"\1\2\3", REG_DWORD, {"\1\2\3"}, 0x030201},
      {"12345", REG_DWORD, {"12345"}, {}},
  };
  for (const auto& [bytes, type, pieces, number] : cases) {
    REQUIRE(key.WriteValue("value", bytes, type));
    CHECK(key.ReadMultiString("value") == pieces);
    CHECK(key.ReadDword("value") == number);
  }
}
