#pragma once

#include <windows.h>

#include <exdisp.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "classifier/page_document.h"
#include "platform/win32/com_ptr.h"
#include "util/text.h"

enum class Frames { kTopOnly, kAll };
enum class UnloadedFrames { kRead, kLeftOut };  // Those below the ready state "loaded".
enum class Painting { kHold, kRestore };

inline constexpr std::chrono::milliseconds kPageTimeLimit{30000};

// What the filter reads of the page that a browser shows. Addresses are as UrlToMultiByte gives
// them, so that no look-alike character changes where their host begins.
struct CShownPage {
  CPageDocument document{""};
  CStringList frame_urls;      // Of the frames whose texts were read, depth first.
  std::wstring reported_url;   // The page's address as the browser gave it, to navigate back to.
  bool is_error_page = false;  // The browser's own page for a load that failed.
};

// The one place where the add-in talks to a browser's document object model. Make one for each
// use, on the thread of the browser's window. Without a browser, every operation fails.
class CBrowserPage {
 public:
  struct WaitResult {
    HRESULT result = S_OK;
    bool timed_out = false;
  };

  explicit CBrowserPage(ComPtr<IWebBrowser2> browser) : browser_(std::move(browser)) {}

  // Navigating

  std::optional<std::string> GetLocationURL() const;
  std::optional<std::wstring> GetReportedLocationURL() const;  // Unconverted.
  HRESULT Navigate(std::string_view url) const;
  HRESULT Navigate(std::wstring_view url) const;

  // The load takes the current entry's place in the history.
  HRESULT NavigateInPlace(std::wstring_view url) const;

  // Whatever has not arrived yet stays away.
  HRESULT Stop() const;

  // Stops the load, and goes to an empty HTML page, which takes the current page's place in the
  // history. Only that navigation's failure counts.
  HRESULT ShowBlankPage() const;

  // Dispatches the thread's messages until every frame is complete, so expect to be re-entered.
  // Gives E_FAIL after the time limit, and E_ABORT when the thread is told to quit.
  WaitResult NavigateAndWait(std::string_view url,
                             std::chrono::milliseconds time_limit = kPageTimeLimit) const;

  // Ready states. A document that does not show its frames counts as having none.

  static bool IsBrowserLoaded(IWebBrowser2* browser, Frames frames);
  static bool IsBrowserComplete(IWebBrowser2* browser, Frames frames);
  bool CanBeRead() const;  // The top document has arrived, if not whole.
  bool AllFramesLoaded(Frames frames) const;
  bool AllFramesComplete(Frames frames) const;

  // The top's frames alone, whatever its own ready state: a top may stay "loading" while its
  // frames load and complete. Whether one has loaded, at any depth, and whether every one has.
  bool ShowsLoadedFrame() const;
  bool AllOwnFramesLoaded() const;

  // The document that the browser shows, as its identity: a reload brings another, a download of
  // the page's own does not. Null when it has none.
  ComPtr<IUnknown> ShownDocument() const;

  // Whether the browser or any of its frames, at any depth, shows the document.
  bool ShowsDocument(IUnknown* document) const;

  // Changing the page

  HRESULT FreezeScreen(Painting painting) const;
  // The same through a document that the browser may no longer show. Fails for one that is not
  // HTML.
  static HRESULT FreezeScreenOf(IUnknown* document, Painting painting);
  HRESULT ReplaceBody(std::string_view html) const;  // Also removes the background image.

  // Opens the document anew and writes the HTML into it, for one whose body cannot be replaced,
  // such as a frameset's. The new document takes the old one's place in the history.
  HRESULT ReplaceDocument(std::string_view html) const;

  // Reading the page. What the document model refuses is left out, and the rest is kept.

  // The address, the texts and the frames' addresses, and whether it is the browser's error page.
  // A frame that has not loaded shows nothing yet, and is left out; the frames inside it that have
  // loaded are read.
  CShownPage ReadShownPage() const;

  // Whether the document shown is the browser's own page for a failed load, whose address is a
  // resource of the browser's.
  bool ShowsErrorPage() const;

  // The head fields, all texts, and then the list of words. With `frame_urls`, the addresses of the
  // frames whose texts were read go there too.
  void ExtractPageText(CPageDocument& page, CStringList* frame_urls = nullptr) const;

  // The title, the character set and the first META text of keywords or description.
  HRESULT CollectHeadInfo(CPageDocument& page) const;

  // The body's text and the images' alternative texts, then those of each frame, depth first.
  HRESULT CollectText(CPageDocument& page, CStringList* frame_urls = nullptr) const;
  static HRESULT CollectBrowserText(IWebBrowser2* browser, CPageDocument& page,
                                    CStringList* frame_urls = nullptr,
                                    UnloadedFrames unloaded = UnloadedFrames::kRead);

 private:
  ComPtr<IWebBrowser2> browser_;
};
