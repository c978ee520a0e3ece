#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text files, whose lines end in CR LF on the disk and in LF in memory. As in text mode, reading
// stops at the first Ctrl-Z.
// A file error is reported by the result and never thrown.

std::optional<std::string> ReadTextFile(const std::string& path);

// After false, the old file is as it was.
bool WriteTextFile(const std::string& path, std::string_view text);

// The header comes first when the file is new or empty.
bool AppendTextFile(const std::string& path, std::string_view text, std::string_view header = {});

// Appends lines where a reader sees them: a last line that lacks its line end is ended first, and
// where a Ctrl-Z would hide them, they go in before it, the file being replaced whole.
bool AppendTextLines(const std::string& path, std::string_view lines);
