// A cached page is either refused as damaged, or comes back the same after it is saved again.

#include "classifier/archive.h"
#include "classifier/page_document.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/temp_folder.h"
#include "util/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) try {
  static const CTempFolder folder;
  folder.Write("page", AsText({data, size}));
  CPageDocument page("page");
  Require(page.LoadFromFile(folder.Path()));

  CPageDocument again("page");
  Require(page.SaveToFile(folder.Path()) && again.LoadFromFile(folder.Path()));
  Require(again.Tokens() == page.Tokens());
  return 0;
} catch (const CArchiveError&) {
  return 0;
}
