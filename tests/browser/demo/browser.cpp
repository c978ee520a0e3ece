// The stand-in browser as a program: it takes the registered add-ins through a list of pages.

#include <stdexcept>

#include "tests/browser/demo/program.h"
#include "tests/browser/demo/tour.h"

void Run(std::span<const std::filesystem::path> arguments) {
  if (arguments.empty() || arguments.size() > 2) {
    throw std::runtime_error("usage: browser LIST [OUT_FOLDER]");
  }
  TourPages(ReadPageList(arguments[0]), arguments.size() > 1 ? arguments[1] : "");
}
