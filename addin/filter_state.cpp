#include "addin/filter_state.h"

#include "addin/settings_file.h"
#include "addin/url_list.h"

CLock g_FilterLock;

std::atomic<bool> g_FilteringEnabled = true;
std::atomic<bool> g_AllowOverride = true;
std::atomic<bool> g_ShowInterval = true;

namespace {

// Blocking more is the safe direction, so the blacklist keeps the plain prefix test.
CUrlList g_Whitelist("WhiteList", CUrlList::Reach::kWholeHost);
CUrlList g_Blacklist("BlackList", CUrlList::Reach::kPrefix);

// Holds the lock until the end of the expression in which it reaches a list.
class CLockedList {
 public:
  explicit CLockedList(CUrlList& list) : list_(list) {}
  CUrlList* operator->() const { return &list_; }

 private:
  std::lock_guard<CLock> lock_{g_FilterLock};
  CUrlList& list_;
};

CLockedList Whitelist() { return CLockedList(g_Whitelist); }
CLockedList Blacklist() { return CLockedList(g_Blacklist); }

}  // namespace

void LoadUserOptions() {
  const std::lock_guard lock(g_FilterLock);
  g_AllowOverride = ReadSwitch(kAllowOverrideSwitch);
  g_ShowInterval = ReadSwitch(kShowIntervalSwitch);
}

void LoadWhitelist() { Whitelist()->Load(); }
bool SaveWhitelist(std::span<const std::string> entries) { return Whitelist()->Save(entries); }
CStringList CopyWhitelist() { return Whitelist()->Entries(); }
bool IsWhitelisted(std::string_view url) { return Whitelist()->Matches(url); }

void LoadBlacklist() { Blacklist()->Load(); }
bool SaveBlacklist(std::span<const std::string> entries) { return Blacklist()->Save(entries); }
CStringList CopyBlacklist() { return Blacklist()->Entries(); }
bool IsBlacklisted(std::string_view url) { return Blacklist()->Matches(url); }
