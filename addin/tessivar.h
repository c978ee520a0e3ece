#pragma once

#include <windows.h>

#include <exdisp.h>
#include <shlobj.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "addin/browser_page.h"
#include "addin/com_server.h"
#include "addin/resources/morlaven.h"
#include "addin/trainer/trainer_bar.h"
#include "classifier/category_model.h"
#include "classifier/training.h"
#include "classifier/training_files.h"
#include "classifier/verdict.h"
#include "platform/win32/com_object.h"
#include "platform/win32/dual_interface.h"
#include "platform/win32/no_connection_points.h"
#include "platform/win32/object_with_site.h"
#include "util/win32/timer_window.h"

// The browser helper object. The browser makes one for each window and calls it on that window's
// thread; it hears the window's events and checks each page that has loaded.
//
// A second object on the same browser, its peer, may carry the trainer band. While that is shown,
// verdicts appear there and no page is blocked.
class Tessivar final : public CComObject<CDualInterface<ITessivar, g_Module>, CNoConnectionPoints,
                                         CObjectWithSite, IDeskBand> {
 public:
  enum class PageSource { kBrowser, kCache };
  enum class Fetch { kAnew, kCachedIfPossible };
  enum class CategorizeChoice { kGoOn, kStop, kExit };

  // Life and site (tessivar.cpp)

  // Reads the settings into the state that all windows share, and turns filtering on.
  Tessivar();
  ~Tessivar() override;

  // The process's first site loads the content file. A null site changes nothing.
  STDMETHODIMP SetSite(IUnknown* site) override;

  HRESULT AdviseBrowserEvents();
  HRESULT UnadviseBrowserEvents();
  HRESULT Disconnect();

  // The list of live objects, in which peers find each other.
  void RegisterInstance();
  void UnregisterInstance();
  Tessivar* FindPeer() const;

  // Browser events (tessivar_events.cpp)

  STDMETHODIMP Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT*, EXCEPINFO*,
                      UINT*) override;

  // Whether this object or its peer has heard that the current page failed to load.
  bool HasNavigationError() const;

  // Checking a page (tessivar_check.cpp). Blocking one may open the override dialog.

  // Reads and decides the browser's current page, unless filtering is off. True when allowed.
  bool CheckPage();

  // Reaches the verdict and carries it out. Nothing for a page that is let through unchecked.
  std::optional<CVerdict> DecidePage(const CPageDocument& page, PageSource source);

  // The same for what the browser shows: the frames' addresses count for the blacklist, and a load
  // that failed excuses the page only while it is the browser's own error page. A page that was
  // unblocked is excused until the window goes elsewhere.
  std::optional<CVerdict> DecideShownPage(const CShownPage& shown);

  // The trainer band (trainer/tessivar_band.cpp)

  HRESULT CreateBarWindow(IUnknown* site);

  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP ShowDW(BOOL show) override;
  STDMETHODIMP CloseDW(DWORD) override { return ShowDW(FALSE); }
  STDMETHODIMP ResizeBorderDW(const RECT*, IUnknown*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP GetBandInfo(DWORD band_id, DWORD view_mode, DESKBANDINFO* info) override;

  // The band's tools for single pages (trainer/tessivar_pages.cpp)

  void LogCurrentPage();  // Checks it into the log file, also with logging off.
  void SaveCurrentPage() const;
  void CategorizeCurrentPage() const;
  CategorizeChoice ShowCategorizeDialog(const std::string& url) const;
  void AddCurrentUrlToTrainingList(const std::string& category, PageClass side) const;
  void AddCurrentUrlToTestList(const std::string& category, PageClass side) const;

  // Fills the page from the cache, or through the browser and into the cache, and decides it.
  // Nothing for one that failed to load or is let through unchecked. Dispatches messages, and
  // throws std::runtime_error when the window closes meanwhile.
  std::optional<CVerdict> FetchPage(CPageDocument& page, Fetch fetch);
  void SetFetchTimeLimit(std::chrono::milliseconds limit) { fetch_time_limit_ = limit; }

  // Training (trainer/tessivar_training.cpp)

  // Trains the category anew from its lists, and writes its files. With nothing to train on, both
  // stay as they were.
  void Retrain(const std::string& category);

  // These train a private copy of a category. False when there was nothing to train on.
  bool RetrainSimple(CCategoryModel& model);
  bool RetrainOnErrors(CCategoryModel& model);

  // Testing (trainer/tessivar_testing.cpp). The report is empty after Exit, and for no category.

  std::string TestCategory(const std::string& category);
  std::string TestAll();

 private:
  IUnknown* FindInterface(REFIID iid) override;

  static void LoadContent();
  HRESULT Connect(IUnknown& site);
  void SetBrowser(ComPtr<IWebBrowser2> browser);
  CBrowserPage BrowserPage() const { return CBrowserPage(browser_); }

  // What the page timer waits for: a frame that has not loaded, or more of the page's text.
  enum class PageWait { kNone, kForFrames, kForText };

  // A block page that waits for the empty page that is to carry it.
  struct CPendingBlock {
    CVerdict verdict;
    CShownPage shown;
  };

  void HandleEvent(DISPID event, const DISPPARAMS& arguments);
  HRESULT HandleUnfilteredEvent(DISPID event, const DISPPARAMS* arguments);
  bool IsTopBrowser(IDispatch* browser) const;
  void OnTopNavigation(std::wstring_view url);
  void BeginPage();
  void OnDownloadBegin();
  void OnLoadComplete(bool ends_page);
  void OnNavigateError(IDispatch* failed_browser);
  void CheckDocumentOnce();
  void CheckAgain();
  void WaitForMoreText();

  void StartWait(PageWait wait, UINT interval_ms);
  void StopWait();
  static void OnPageTimer(void* self, CCallbackTimerWnd& timer);
  void OnPageTimerTick();

  CShownPage ReadCurrentPage() const;
  std::optional<CVerdict> Decide(const CShownPage& shown, bool is_excused);
  void CarryOut(const CVerdict& verdict, const CShownPage& shown);
  void Block(const CVerdict& verdict, const CShownPage& shown);
  bool WriteBlockPage(const CVerdict& verdict, const CShownPage& shown) const;
  void WritePendingBlock();
  void ShowBlock(const CVerdict& verdict, const CShownPage& shown);
  void OfferOverride(const CVerdict& verdict, const CShownPage& shown);

  std::optional<CVerdict> FetchThroughBrowser(CPageDocument& page);
  CTrainingPages FetchTrainingPages(const std::string& category);

  // Other threads compare it, so it changes only under g_FilterLock.
  ComPtr<IWebBrowser2> browser_;
  ComPtr<IConnectionPointContainer> event_source_;
  std::optional<DWORD> advise_cookie_;

  // The current page: a load of the top level, with every load inside it until it has completed.
  unsigned page_serial_ = 0;         // Tells a check that another page began while it ran.
  bool page_checked_ = false;        // Its first check has run.
  bool block_page_written_ = false;  // It is blocked, and checked no more.
  bool painting_held_ = false;
  bool navigation_error_ = false;
  bool is_excused_ = false;  // Unblocked.
  PageWait wait_ = PageWait::kNone;
  std::unique_ptr<CCallbackTimerWnd> page_timer_;
  std::optional<CPendingBlock> pending_block_;

  bool unblock_once_ = false;

  CTrainingFiles training_files_;
  std::chrono::milliseconds fetch_time_limit_ = kPageTimeLimit;
  CTrainerBar bar_;
  CTrainerBarContainer bar_container_{bar_};
};
