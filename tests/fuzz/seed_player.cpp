// Runs a fuzz target once on each file of a folder.

#include <cstdio>

#include "platform/whole_file.h"
#include "tests/fuzz/fuzz_target.h"
#include "util/bytes.h"
#include "util/path.h"

int main(int argc, char** argv) {
  if (argc != 2) return EXIT_FAILURE;
  const std::vector<std::string> seeds = ListFiles(argv[1]);
  // An empty folder counts as a failure, so that a run which tested nothing cannot pass.
  if (seeds.empty()) {
    std::fprintf(stderr, "no seeds in %s\n", argv[1]);
    return EXIT_FAILURE;
  }
  for (const std::string& seed : seeds) {
    std::puts(seed.c_str());
    // Flushed before the run, since a failed Require aborts without flushing; the last name
    // printed is then the seed at fault.
    std::fflush(stdout);
    const std::string bytes = ReadFileBytes(JoinPath(argv[1], seed));
    LLVMFuzzerTestOneInput(AsBytes(bytes).data(), bytes.size());
  }
  return EXIT_SUCCESS;
}
