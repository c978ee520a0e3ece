#include "util/files.h"

#include "platform/file.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test.h"
#include "util/path.h"

TEST_CASE("Paths are joined and cut at backslashes, without tidying") {
  CHECK(JoinPath("", "a.txt") == "\\a.txt");
  CHECK(JoinPath("C:\\", "a.txt") == "C:\\\\a.txt");
  CHECK(DirectoryPart("C:\\x\\") == "C:\\x");
  CHECK(DirectoryPart("name.txt").empty());
  CHECK(CFolderPath("", "a.txt", nullptr).Path() == CurrentFolder() + "\\a.txt");
}

TEST_CASE("A name from outside cannot leave its folder or mean a device") {
  for (const std::string_view name :
       {"", "..", ".. ", "..\\x", "a/b", "c:x", "a\nb", "NUL", "con .txt", "Com1.ed2", "lpt9"}) {
    CHECK_MESSAGE(PathInFolder("data", name).empty(), name);
  }
  for (const std::string name : {"..a", "console.ed2", "com10", "nul-yes.txt"}) {
    CHECK(PathInFolder("data", name) == "data\\" + name);
  }
}

TEST_CASE("Files are copied, renamed and removed, and no step loses content") {
  const CTempFolder folder;
  const CLogCapture log;
  const std::string content(100'000, 'x');
  const std::string first = folder.Write("first", content);
  FileCopy(first, first);
  CHECK(CanCreateFile(first));
  FileCopy(first, folder.PathOf("second"));
  FileRename(folder.PathOf("second"), folder.PathOf("third"));
  CFolderPath(folder.Path(), "first", nullptr).RemoveFile();

  CHECK(ListFiles(folder.Path()) == CStringList{"third"});
  CHECK(folder.Read("third") == content);
  CHECK(log.Lines().empty());
}

TEST_CASE("Failed file operations are logged and change nothing") {
  const CTempFolder folder;
  const CLogCapture log;
  FileCopy(folder.PathOf("missing"), folder.PathOf("copy"));
  FileRename(folder.Write("a", "a"), folder.Write("b", "b"));
  FileRemove(folder.PathOf("missing"));

  REQUIRE(log.Lines().size() == 3);
  CHECK(log.Lines()[0].starts_with("FileCopy: Error - "));
  CHECK(log.Lines()[1].starts_with("FileRename: Error - "));
  CHECK(log.Lines()[2].starts_with("FileRemove: Error - "));
  CHECK_FALSE(folder.Has("copy"));
  CHECK(folder.Read("b") == "b");
  CHECK_FALSE(CanCreateFile(folder.PathOf("missing\\file")));
}
