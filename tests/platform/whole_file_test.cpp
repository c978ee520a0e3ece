/*
 * Runs the whole-file functions on real files, each case in a temporary folder of its own, and
 * checks both the exception thrown and what is left on disk.
 */
#include "platform/whole_file.h"

#include "tests/support/temp_folder.h"
#include "tests/support/test.h"

TEST_CASE("A replacement that fails at any step leaves the old file and no temporary") {
  const CTempFolder folder;
  const std::string path = folder.Write("data", "old");
  for (int step = 1; step <= 4; ++step) {
    CAPTURE(step);
    // The fault lasts for one turn of the loop, so none is left when the replacement after the
    // loop has to succeed.
    const CFileFault fault(step);
    CHECK_THROWS_AS(ReplaceFileBytes(path, "new"), CFileError);
    CHECK(folder.Read("data") == "old");
    CHECK(ListFiles(folder.Path()) == std::vector<std::string>{"data"});
  }
  ReplaceFileBytes(path, "new");
  CHECK(folder.Read("data") == "new");
}

TEST_CASE("A missing file, a missing folder and a folder in a file's place cannot be opened") {
  const CTempFolder folder;
  const std::string inner = folder.MakeFolder("inner");
  CHECK_THROWS_AS(ReadFileBytes(folder.PathOf("missing")), CFileOpenError);
  CHECK_THROWS_AS(ReadFileBytes(inner), CFileOpenError);
  CHECK_THROWS_AS(ReplaceFileBytes(folder.PathOf("missing\\data"), "x"), CFileOpenError);
  CHECK_THROWS_AS(ReplaceFileBytes(inner, "x"), CFileOpenError);
  // The folder "inner" still exists, so this also shows that ListFiles leaves out folders.
  CHECK(ListFiles(folder.Path()).empty());
}

TEST_CASE("Appending writes the header once") {
  const CTempFolder folder;
  AppendFileBytes(folder.PathOf("log"), "a", "head:");
  // The file now exists with content, so the same header is passed again but not written.
  AppendFileBytes(folder.PathOf("log"), "b", "head:");
  CHECK(folder.Read("log") == "head:ab");
}
