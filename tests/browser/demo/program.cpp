/*
 * Hands the wide command line, less the program's name, to Run as paths, and turns an exception
 * into a message that begins with the application's name.
 */
#include "tests/browser/demo/program.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <vector>

#include "platform/win32/application.h"

int wmain(int count, wchar_t** arguments) try {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  Run(std::vector<std::filesystem::path>(arguments + 1, arguments + count));
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s: %s\n", ApplicationName().c_str(), error.what());
  return 1;
}
