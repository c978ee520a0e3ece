#pragma once

#include <string>

#include "util/text.h"

// This machine as the system's name resolution sees it. Each is empty when the look-up fails.

std::string GetHostName();

// In dotted form.
CStringList GetLocalIPAddresses();
std::string GetLocalIPAddress();
