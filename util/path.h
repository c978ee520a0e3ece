#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kNotInFileNames = "\\/:*?\"<>|";

// Always puts one backslash between them, whatever the folder ends in.
std::string JoinPath(std::string_view folder, std::string_view name);

// The text before the last backslash; empty without one.
std::string DirectoryPart(std::string_view path);

// JoinPath for a name that comes from outside. A name that Windows does not allow, that would leave
// the folder or that means a device gives the empty path, under which no file can be opened.
std::string PathInFolder(std::string_view folder, std::string_view name);
