#include "util/list_file.h"

#include <filesystem>

#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/record_list.h"

namespace {

CStringList Entries(const std::string& path, const CListFileOptions& options = {}) {
  CStringList entries{"before"};
  REQUIRE(ReadTextLines(path, entries, options));
  return entries;
}

}  // namespace

TEST_CASE("A list file drops comments and empty lines, and joins continued ones") {
  const CTempFolder folder;
  const auto path = folder.Write("list", "a # note\r\n\r\n# comment\r\nb\\# more\r\nc\nlast\\");
  CHECK(Entries(path) == CStringList{"a ", "bc", "last"});
  CHECK(Entries(path, {.clear_first = false}).front() == "before");

  CStringList entries{"before"};
  CHECK_FALSE(ReadTextLines(folder.PathOf("missing"), entries));
  CHECK(entries.empty());
}

TEST_CASE("Includes are read in place, wherever the keyword stands") {
  const CTempFolder folder;
  const auto other = folder.Write("other", "o");
  const auto path =
      folder.Write("list", "a\nsee !include  other\n!include missing\n!include " + other);
  CHECK(Entries(path) == CStringList{"a", "o", "o"});
  CHECK(Entries(path, {.skip_includes = true}) == CStringList{"a"});
}

TEST_CASE("A list that is named without a folder includes from the current one") {
  const CTempFolder folder;
  folder.Write("list", "!include other");
  folder.Write("other", "o");
  const auto former_folder = std::filesystem::current_path();
  std::filesystem::current_path(ReplaceAll(folder.Path(), "\\", "/"));
  CHECK(Entries("list") == CStringList{"o"});
  std::filesystem::current_path(former_folder);
}

TEST_CASE("Reading ends on include cycles and over-long lines") {
  const CTempFolder folder;
  folder.Write("b", "b\n!include a\n!include b");
  CHECK(Entries(folder.Write("a", "a\n!include b")) == CStringList{"a", "b"});

  std::string includes;
  for (int i = 0; i < 14; ++i) includes += FormatText("!include %d\n", i);
  for (int i = 0; i < 14; ++i) folder.Write(std::to_string(i), includes);
  CHECK(Entries(folder.PathOf("0")).empty());

  CHECK(Entries(folder.Write("long", std::string(10'000, 'x') + "\nnext")) ==
        CStringList{std::string(4095, 'x'), "next"});
}

TEST_CASE("A list file ends at its first Ctrl-Z, as a file read in text mode does") {
  const CTempFolder folder;
  folder.Write("other", "o\x1A\r\nx");
  const struct {
    std::string_view bytes;
    CStringList entries;
  } kCases[] = {
      {"a\r\nb\r\n\x1A", {"a", "b"}},
      {"a\x1A z\r\nc", {"a"}},
      {"\x1A\r\na", {}},
      {"!include other\r\nc", {"o", "c"}},
  };
  for (const auto& [bytes, entries] : kCases) {
    INFO(bytes);
    CHECK(Entries(folder.Write("list", bytes)) == entries);
  }
}

TEST_CASE("An appended entry stands on a line of its own, which nothing before it continues") {
  const CTempFolder folder;
  const struct {
    std::string_view bytes;
    std::string_view appended;
  } kCases[] = {
      {"", "new\r\n"},
      {"a\r\n", "a\r\nnew\r\n"},
      {"a", "a\r\nnew\r\n"},
      {"a\n", "a\nnew\r\n"},
      {"a # note", "a # note\r\nnew\r\n"},
      {"a\r", "a\r\r\nnew\r\n"},
      {"b\\", "b\\\r\n\r\nnew\r\n"},
      {"b\\\r\n", "b\\\r\n\r\nnew\r\n"},
      {"b\\# note", "b\\# note\r\n\r\nnew\r\n"},
      {"b # note \\", "b # note \\\r\nnew\r\n"},
      {"a\x1A", "a\r\nnew\r\n\x1A"},
      {"a\r\n\x1A\r\nhidden", "a\r\nnew\r\n\x1A\r\nhidden"},
      {"b\\\x1A", "b\\\r\n\r\nnew\r\n\x1A"},
  };
  for (const auto& [bytes, appended] : kCases) {
    CAPTURE(bytes);
    const std::string path = folder.Write("list", bytes);
    const CStringList before = Entries(path);
    CHECK(AppendTextLine(path, "new"));
    CHECK(folder.Read("list") == appended);
    CStringList expected = before;
    expected.emplace_back("new");
    CHECK(Entries(path) == expected);
  }
  CHECK(AppendTextLine(folder.PathOf("missing"), "new"));
  CHECK(folder.Read("missing") == "new\r\n");
  CHECK_FALSE(AppendTextLine(folder.PathOf("no folder\\list"), "new"));
}

TEST_CASE("A RECORD file ends its lines with a lone carriage return") {
  const CTempFolder folder;
  CHECK(CRecordList{{}, {{"k", "v"}, {"empty", ""}}}.WriteFile(folder.PathOf("out")));
  CHECK(folder.Read("out") == "RECORD\rk\rv\rempty\r\r");

  CRecordList records;
  CHECK(records.ReadFile(folder.Write("in", "junk\rRECORD\rk\r1\rk\rRECORD\rRECORD\rcut\rshort")));
  CHECK(records == CRecordList{{{"k", "RECORD"}}, {}});
  CHECK_FALSE(records.ReadFile(folder.PathOf("missing")));
  CHECK_FALSE(records.WriteFile(folder.PathOf("missing\\out")));
}

TEST_CASE("AddExpanded expands the first value that names several items") {
  CRecordList records;
  records.AddExpanded({{"a", "x"}, {"b", "1&2"}, {"c", "3&4"}});
  CHECK(records == CRecordList{{{"a", "x"}, {"b", "1"}, {"c", "3&4"}},
                               {{"a", "x"}, {"b", "2"}, {"c", "3&4"}}});
}
