// A cached page is refused as damaged or as another address's, or comes back the same after it is
// saved again.

#include "classifier/archive.h"
#include "classifier/page_document.h"
#include "tests/fuzz/fuzz_target.h"
#include "tests/support/temp_folder.h"
#include "util/bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) try {
  static const CTempFolder folder;
  folder.Write("page", AsText({data, size}));
  CPageDocument page("page");
  if (!page.LoadFromFile(folder.Path())) return 0;

  CPageDocument again("page");
  Require(page.SaveToFile(folder.Path()) && again.LoadFromFile(folder.Path()));
  Require(again.Tokens() == page.Tokens());
  return 0;
} catch (const CArchiveError&) {
  return 0;
}
