#include "util/win32/profile.h"

#include "platform/win32/application.h"
#include "platform/win32/window.h"
#include "tests/support/read_only_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/win32/window_placement.h"

namespace {

struct CProfileTest {
  CTempFolder folder;
  std::string file = folder.PathOf("test.ini");
};

std::vector<LONG> Corners(const RECT& bounds) {
  return {bounds.left, bounds.top, bounds.right, bounds.bottom};
}

}  // namespace

TEST_CASE_FIXTURE(CProfileTest, "An empty INI value reads like a missing one, a long one is cut") {
  folder.Write("test.ini", "[s]\r\nempty=\r\nlong=" + std::string(5000, 'x') + "\r\n");
  CHECK(ReadIniString("s", "empty", "fallback", file) == "fallback");
  CHECK(ReadIniString("s", "missing", "", file) == "");
  CHECK(ReadIniString("s", "long", "", file).size() == 4095);
  CHECK(ReadIniInt("s", "missing", -7, file) == -7);
}

TEST_CASE_FIXTURE(CProfileTest, "A negative INI number is stored as unsigned and reads back") {
  REQUIRE(WriteIniInt("s", "n", -2, file));
  CHECK(ReadIniString("s", "n", "", file) == "4294967294");
  CHECK(ReadIniInt("s", "n", 0, file) == -2);
}

TEST_CASE_FIXTURE(CProfileTest, "Writing a section replaces its lines and leaves the others") {
  folder.Write("test.ini", "[s]\r\nold=1\r\n[t]\r\nkept=1\r\n");
  REQUIRE(WriteIniSection("s", CStringList{"b=2", "", "a=1=1"}, file));
  CHECK(ReadIniSection("s", file) == CStringList{"b=2", "a=1=1"});

  REQUIRE(WriteIniSection("s", {}, file));
  CHECK(ReadIniSection("s", file).empty());
  CHECK(ReadIniSection("missing", file).empty());
  CHECK(ReadIniSection("t", file) == CStringList{"kept=1"});
}

TEST_CASE_FIXTURE(CProfileTest, "A written text cannot add keys or sections") {
  using namespace std::string_literals;
  REQUIRE(WriteIniString("s", "k", "a\r\n[t]\nb=1\rc", file));
  REQUIRE(WriteIniSection("u", CStringList{"k=a\n[t]", "l=a\0m=b"s}, file));
  CHECK(ReplaceAll(folder.Read("test.ini"), "\r\n\r\n", "\r\n") ==
        "[s]\r\nk=a [t] b=1 c\r\n[u]\r\nk=a [t]\r\nl=a\r\n");
}

TEST_CASE_FIXTURE(CProfileTest, "A section is written whole or not at all") {
  CStringList lines = {"a=1", "b="};
  lines.back().resize(kIniSectionLimit - 6, 'x');
  REQUIRE(WriteIniSection("s", lines, file));
  CHECK((ReadIniSection("s", file) == lines));

  CStringList too_large = lines;
  too_large.front() = "a=22";
  CHECK_FALSE(WriteIniSection("s", too_large, file));
  CHECK(ReadIniString("s", "a", "", file) == "1");
}

TEST_CASE_FIXTURE(CProfileTest, "Of an oversized section, the lines that fit whole are read") {
  folder.Write("test.ini", "[s]\r\na=1\r\nb=" + std::string(kIniSectionLimit, 'x') + "\r\n");
  CHECK((ReadIniSection("s", file) == CStringList{"a=1"}));
}

TEST_CASE_FIXTURE(CProfileTest, "Writes to a read-only INI file fail") {
  folder.Write("test.ini", "[s]\r\nk=1\r\n");
  const CReadOnlyFile read_only(file);
  CHECK_FALSE(WriteIniString("s", "k", "2", file));
  CHECK_FALSE(WriteIniInt("s", "k", 3, file));
  CHECK_FALSE(WriteIniSection("s", CStringList{"k=4"}, file));
  CHECK(ReadIniInt("s", "k", 0, file) == 1);
}

TEST_CASE("A window returns to the normal rectangle that was saved while it was maximised") {
  constexpr RECT kSaved{10, 20, 310, 220};
  CWindow first, second;
  REQUIRE(first.Create({.style = WS_OVERLAPPEDWINDOW, .bounds = kSaved}));
  REQUIRE(second.Create({.style = WS_OVERLAPPEDWINDOW}));
  ShowWindow(first.Handle(), SW_MAXIMIZE);

  CHECK_FALSE(RestoreWindowPlacement(second.Handle(), "Windows", "Never saved"));
  CHECK_FALSE(SaveWindowPlacement(nullptr, "Windows", "Main"));
  REQUIRE(SaveWindowPlacement(first.Handle(), "Windows", "Main"));
  CHECK(ReadApplicationProfile("Windows", "Main") == "10,20,310,220");

  REQUIRE(RestoreWindowPlacement(second.Handle(), "Windows", "Main"));
  RECT restored{};
  GetWindowRect(second.Handle(), &restored);
  CHECK(Corners(restored) == Corners(kSaved));
}
