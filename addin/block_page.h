#pragma once

#include <string>
#include <string_view>

// The HTML that takes the place of a blocked page's body. The address and the category are shown
// as plain text, whatever they hold.
std::string BuildBlockPage(std::string_view url, std::string_view category, int percent);

// Two customers' variants. The second is the same for every page.
std::string BuildFirmBlockPage(std::string_view url, std::string_view category, int percent);
std::string BuildPolicyBlockPage();
