#pragma once

#include <string>
#include <string_view>

// Always puts one backslash between them, whatever the folder ends in.
std::string JoinPath(std::string_view folder, std::string_view name);

// The text before the last backslash; empty without one.
std::string DirectoryPart(std::string_view path);
