// Tessivar: its life, its site and the list of live objects.

#include "addin/tessivar.h"

#include <winsock2.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "addin/category_switches.h"
#include "addin/filter_state.h"
#include "addin/messages.h"
#include "addin/settings_file.h"
#include "classifier/content_classifier.h"
#include "util/lists.h"
#include "util/logger.h"
#include "util/path.h"
#include "util/stopwatch.h"

namespace {

constexpr int kSlowLoadSeconds = 5;

// Both are guarded by g_FilterLock.
std::vector<Tessivar*> g_Tessivars;
bool g_ContentLoaded = false;  // Set by the first attempt: a failed load is not retried.

void StartSockets() {
  WSADATA ignored;
  WSAStartup(MAKEWORD(1, 0), &ignored);
}

void SetUpLogger(const std::string& data_folder) {
  CLogger& logger = GetLogger();
  if (logger.FileName().empty()) logger.SetFileName(JoinPath(data_folder, "ContentFiltering.log"));
  logger.SetOutputs({.callback = false, .file = IsLoggingOn()});
}

// False only for the one call that tries and fails. A window that opens during the load waits at
// the lock, and so never checks a page against half of the categories.
bool LoadContentOnce() {
  const std::lock_guard lock(g_FilterLock);
  if (std::exchange(g_ContentLoaded, true)) return true;
  const CStopwatch stopwatch;
  if (!GetContentClassifier().LoadModels()) return false;
  LoadCategoryFlags();
  stopwatch.LogElapsed(2, "Load contents from files to Bayesian networks:", kSlowLoadSeconds);
  return true;
}

HRESULT FindBrowserEvents(IConnectionPointContainer* source, ComPtr<IConnectionPoint>& result) {
  return source ? source->FindConnectionPoint(__uuidof(DWebBrowserEvents2), &result) : E_POINTER;
}

}  // namespace

Tessivar::Tessivar() {
  StartSockets();
  training_files_.SetDataFolder(ReadDataFolder());

  const std::lock_guard lock(g_FilterLock);
  g_FilteringEnabled = true;  // Even when no category is on.
  GetContentClassifier().SetDataFolder(training_files_.DataFolder());
  SetUpLogger(training_files_.DataFolder());
  LoadUserOptions();
  LoadWhitelist();
  LoadBlacklist();
  RegisterInstance();
}

Tessivar::~Tessivar() { UnregisterInstance(); }

IUnknown* Tessivar::FindInterface(REFIID iid) {
  return InterfaceAmong<ITessivar, IDispatch, IConnectionPointContainer, IObjectWithSite, IDeskBand,
                        IOleWindow, IDockingWindow>(*this, iid);
}

STDMETHODIMP Tessivar::SetSite(IUnknown* site) {
  if (!site) return S_OK;
  return GuardComCall([&] {
    LoadContent();
    return Connect(*site);
  });
}

void Tessivar::LoadContent() {
  if (LoadContentOnce()) return;
  MessageBoxA(nullptr, MissingContentMessage().c_str(), kMessageCaption, MB_OK | MB_ICONERROR);
}

HRESULT Tessivar::Connect(IUnknown& site) {
  Disconnect();
  KeepSite(site);
  SetBrowser(QueryAs<IWebBrowser2>(&site));
  event_source_ = QueryAs<IConnectionPointContainer>(browser_.Get());
  return browser_ ? AdviseBrowserEvents() : E_FAIL;
}

// The former browser is released with the argument, outside the lock.
void Tessivar::SetBrowser(ComPtr<IWebBrowser2> browser) {
  const std::lock_guard lock(g_FilterLock);
  browser_.Swap(browser);
}

HRESULT Tessivar::AdviseBrowserEvents() {
  ComPtr<IConnectionPoint> events;
  DWORD cookie = 0;
  RETURN_IF_FAILED(FindBrowserEvents(event_source_.Get(), events));
  RETURN_IF_FAILED(events->Advise(&ControllingUnknown(), &cookie));
  advise_cookie_ = cookie;
  return S_OK;
}

HRESULT Tessivar::UnadviseBrowserEvents() {
  if (!advise_cookie_) return S_FALSE;
  ComPtr<IConnectionPoint> events;
  RETURN_IF_FAILED(FindBrowserEvents(event_source_.Get(), events));
  return events->Unadvise(*std::exchange(advise_cookie_, std::nullopt));
}

HRESULT Tessivar::Disconnect() {
  StopPageTimer();
  checked_document_.Reset();
  left_document_.Reset();
  held_document_.Reset();
  UnadviseBrowserEvents();
  return S_OK;
}

void Tessivar::RegisterInstance() {
  const std::lock_guard lock(g_FilterLock);
  if (!Contains(g_Tessivars, this)) g_Tessivars.push_back(this);
}

void Tessivar::UnregisterInstance() {
  const std::lock_guard lock(g_FilterLock);
  std::erase(g_Tessivars, this);
}

// Objects of one browser share its thread, so the peer may be used once the lock is gone.
Tessivar* Tessivar::FindPeer() const {
  if (!browser_) return nullptr;
  const std::lock_guard lock(g_FilterLock);
  const auto peer = std::ranges::find_if(g_Tessivars, [this](const Tessivar* other) {
    return other != this && other->browser_.Get() == browser_.Get();
  });
  return peer == g_Tessivars.end() ? nullptr : *peer;
}
