#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/com_object.h"
#include "tests/browser/frame.h"
#include "util/text.h"

enum class Refusal { kFail, kThrowBadAlloc };

// Where a top-level document goes in the history: after the current entry, dropping those after
// it, or in the current entry's place.
enum class HistoryEntry { kNew, kCurrent };

// What a window shares with its COM objects, which may outlive it.
struct CWindowState {
  std::shared_ptr<CFrame> top;
  ComPtr<IWebBrowser2> browser;                                    // Null once the window is gone.
  std::function<void(const std::string&, HistoryEntry)> navigate;  // Likewise.
  std::function<void()> stop;                                      // Likewise.
  std::function<void()> refresh;                                   // Likewise.
  std::function<bool(int offset)> travel;  // Likewise. False when the history has no such entry.
  CStringList history{"about:blank"};      // The top's addresses, oldest first.
  size_t history_index = 0;
  std::map<DWORD, ComPtr<IDispatch>> sinks;  // By cookie.
  DWORD last_cookie = 0;
  std::vector<LONG> painting_intervals;
  std::vector<std::chrono::steady_clock::time_point> painting_times;  // When each was given.
  // The window's clock: the real one, unless the window owns its time.
  std::function<std::chrono::steady_clock::time_point()> now = std::chrono::steady_clock::now;
  int navigations_after_close = 0;
  int text_reads = 0;  // Of the bodies' texts, as a check reads them.
  int live_objects = 0;
  int calls_until_refusal = 0;
  Refusal refusal = Refusal::kFail;
  bool has_refused = false;
  bool refuses_changes = false;  // To every change of a document.

  void EnterHistory(const std::string& url, HistoryEntry entry) {
    if (entry == HistoryEntry::kNew) {
      history.resize(++history_index);
      history.emplace_back();
    }
    history[history_index] = url;
  }

  // Counts one call of the document model, and tells whether to answer it.
  bool AdmitCall() {
    if (calls_until_refusal == 0 || --calls_until_refusal > 0) return true;
    has_refused = true;
    if (refusal == Refusal::kThrowBadAlloc) throw std::bad_alloc();
    return false;
  }
};

// The base of the browser's COM objects. They are views of the state, made when asked for.
template <typename... Interfaces>
class CWindowObject : public CComObject<Interfaces...> {
 public:
  explicit CWindowObject(std::shared_ptr<CWindowState> state) : state_(std::move(state)) {
    ++state_->live_objects;
  }
  ~CWindowObject() override { --state_->live_objects; }

 protected:
  const std::shared_ptr<CWindowState>& State() const { return state_; }

  // A call of the document model that hands out what `make` returns, unless it is refused.
  template <typename Result, typename Make>
  HRESULT Answer(Result* result, Make make) {
    if (!result) return E_POINTER;
    *result = {};
    if (!state_->AdmitCall()) return E_FAIL;
    *result = make();
    return S_OK;
  }

  // A new object of the same window, with one reference for the caller.
  template <typename Object, typename... Arguments>
  Object* NewObject(Arguments&&... arguments) {
    return MakeComObject<Object>(state_, std::forward<Arguments>(arguments)...).Detach();
  }

 private:
  std::shared_ptr<CWindowState> state_;
};
