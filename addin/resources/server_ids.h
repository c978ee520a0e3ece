#pragma once

// The registration scripts.
#define IDR_TESSIVAR 102
#define IDR_TOOL_MENU 114
