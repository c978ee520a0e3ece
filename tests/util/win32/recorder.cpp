// Stands in for another program: appends its command line to "record.txt" in the current folder.

#include <windows.h>

#include <string>

#include "util/text_file.h"

int main() { return AppendTextFile("record.txt", GetCommandLineA() + std::string("\n")) ? 0 : 1; }
