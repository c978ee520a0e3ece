#pragma once

#include <string>
#include <string_view>

// Replaces "&eacute;", "&#233;" and "&#xE9;" by their characters. What is no entity stays.
std::wstring DecodeEntities(std::wstring_view text);
