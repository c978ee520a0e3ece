#pragma once

#include <filesystem>
#include <span>

// What each program of this folder defines in place of main. An exception's text goes to standard
// error and makes the exit code 1. Both output streams take bytes as they are.
void Run(std::span<const std::filesystem::path> arguments);
