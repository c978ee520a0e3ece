#pragma once

#include <atomic>
#include <span>
#include <string>
#include <string_view>

#include "platform/lock.h"
#include "util/text.h"

// What all browser windows of the process share.

// Guards everything here, the classifier (GetContentClassifier) and the list of live objects.
// Never hold it, or a pointer to a category, across a dialog, a message pump or a call into the
// browser. The functions below take it themselves.
extern CLock g_FilterLock;

// The switches are changed under the lock; one alone may be read without it.
extern std::atomic<bool> g_FilteringEnabled;  // While it is off, no page is checked.
extern std::atomic<bool> g_AllowOverride;     // A block page is followed by the override dialog.
extern std::atomic<bool> g_ShowInterval;      // Pages are painted before they have been checked.

// Reads g_AllowOverride and g_ShowInterval from the settings file.
void LoadUserOptions();

// The two address lists; CUrlList has their rules.

void LoadWhitelist();
[[nodiscard]] bool SaveWhitelist(std::span<const std::string> entries);
CStringList CopyWhitelist();
bool IsWhitelisted(std::string_view url);

// What a blacklisted page is blocked as.
inline constexpr char kBlacklistCategory[] = "Blacklist";

void LoadBlacklist();
[[nodiscard]] bool SaveBlacklist(std::span<const std::string> entries);
CStringList CopyBlacklist();
bool IsBlacklisted(std::string_view url);
