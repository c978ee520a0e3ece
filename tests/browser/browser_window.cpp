#include "tests/browser/browser_window.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/lock.h"
#include "tests/browser/band_site.h"
#include "tests/browser/event_source.h"
#include "tests/browser/extensions.h"
#include "tests/browser/html/encoding.h"
#include "tests/browser/page_load.h"
#include "tests/browser/web_browser.h"

namespace {

constexpr UINT kStepMessage = WM_APP;
constexpr RECT kWindowBounds{0, 0, 640, 200};
constexpr int kBandHeight = 25;

// Wine's display driver may damage its own memory when several threads make their first windows
// at the same moment, so the stand-in makes one window at a time.
CLock g_WindowMaking;

ComPtr<IUnknown> CreateObject(const CLSID& id) {
  ComPtr<IUnknown> object;
  CoCreateInstance(id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(object.GetAddressOf()));
  return object;
}

bool StallsItself(const CFrame& frame) {
  return frame.source.progress == Progress::kStallsLoading ||
         frame.source.progress == Progress::kStallsInteractive;
}

bool Stalls(const CFrame& frame) {
  return StallsItself(frame) ||
         std::ranges::any_of(frame.frames, [](const auto& child) { return Stalls(*child); });
}

// Unless the document has been written anew meanwhile.
void ArriveLate(CFrame& frame) {
  if (!frame.written_body) frame.page = std::move(*frame.late_page);
  frame.late_page.reset();
}

}  // namespace

CBrowserWindow::CBrowserWindow(const CWeb& web) : web_(web), apartment_(CoInitialize(nullptr)) {
  if (!MakeWindow()) {
    const DWORD error = GetLastError();
    if (SUCCEEDED(apartment_)) CoUninitialize();
    throw std::runtime_error("cannot make the browser's window: error " + std::to_string(error));
  }
  state_->browser = MakeTopBrowser(state_);
  state_->navigate = [this](const std::string& url) { Navigate(url); };
  state_->stop = [this] { StopLoading(); };
  state_->top = LoadPage(web_, "about:blank");
  state_->top->ready_state = READYSTATE_COMPLETE;
}

bool CBrowserWindow::MakeWindow() {
  const std::lock_guard lock(g_WindowMaking);
  return Create({.style = WS_OVERLAPPEDWINDOW, .bounds = kWindowBounds});
}

CBrowserWindow::~CBrowserWindow() {
  Close();
  std::exchange(state_->sinks, {}).clear();
  state_->browser.Reset();
  Destroy();
  if (SUCCEEDED(apartment_)) CoUninitialize();
}

int CBrowserWindow::LoadRegisteredHelpers() {
  int count = 0;
  for (const CLSID& id : RegisteredHelperObjects()) {
    if (SUCCEEDED(AddHelper(CreateObject(id).Get()))) ++count;
  }
  return count;
}

HRESULT CBrowserWindow::AddHelper(IUnknown* helper) {
  const auto with_site = QueryAs<IObjectWithSite>(helper);
  if (!with_site) return E_NOINTERFACE;
  helpers_.push_back(with_site);
  return with_site->SetSite(Browser());
}

HRESULT CBrowserWindow::RunToolsCommand(std::string_view menu_text) {
  const std::vector<CToolsCommand> commands = RegisteredToolsCommands();
  const auto command = std::ranges::find(commands, menu_text, &CToolsCommand::menu_text);
  if (command == commands.end()) return REGDB_E_CLASSNOTREG;
  const auto target = QueryAs<IOleCommandTarget>(CreateObject(command->handler).Get());
  if (!target) return E_NOINTERFACE;

  AddHelper(target.Get());
  const HRESULT result = target->Exec(nullptr, 0, OLECMDEXECOPT_DODEFAULT, nullptr, nullptr);
  DispatchUntilIdle();
  return result;
}

void CBrowserWindow::Close() {
  if (std::exchange(is_closed_, true)) return;
  state_->navigate = nullptr;
  state_->stop = nullptr;
  StopLoading();
  Fire(DISPID_ONQUIT);
  for (const auto& helper : std::exchange(helpers_, {})) helper->SetSite(nullptr);
}

ComPtr<IOleWindow> CBrowserWindow::BandSite() {
  if (!band_strip_) {
    RECT client{};
    GetClientRect(Handle(), &client);
    band_strip_ = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                kBandHeight, Handle(), nullptr, nullptr, nullptr);
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  }
  return MakeBandSite(state_, band_strip_);
}

void CBrowserWindow::Visit(const std::string& url) {
  Navigate(url);
  DispatchUntilIdle();
  if (!stalled_steps_.empty()) DispatchUntil([] { return false; }, kStalledVisitTime);
}

void CBrowserWindow::Navigate(const std::string& url) {
  navigations_.push_back(url);
  state_->top->ready_state = READYSTATE_LOADING;
  StopLoading();
  PlanLoad(LoadPage(web_, url));
  PostStep();
}

void CBrowserWindow::NavigateFrame(size_t index, const std::string& url) {
  const std::shared_ptr<CFrame> parent = state_->top;
  if (index >= parent->frames.size()) throw std::out_of_range("the page has no such frame");
  const std::shared_ptr<CFrame> frame = LoadPage(web_, url, true);
  steps_.push_back([parent, index, frame] { parent->frames[index] = frame; });
  PlanLoad(frame);
  PostStep();
}

void CBrowserWindow::DispatchUntilIdle() {
  for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool CBrowserWindow::DispatchUntil(const std::function<bool()>& is_done,
                                   std::chrono::milliseconds time_limit) {
  const DWORD start = GetTickCount();
  for (DWORD passed = 0; !is_done(); passed = GetTickCount() - start) {
    if (passed >= time_limit.count()) return false;
    const auto left = static_cast<DWORD>(time_limit.count() - passed);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, left, QS_ALLINPUT);
    DispatchUntilIdle();
  }
  return true;
}

void CBrowserWindow::FinishStalledLoads() {
  std::ranges::move(std::exchange(stalled_steps_, {}), std::back_inserter(steps_));
  PostStep();
  DispatchUntilIdle();
}

void CBrowserWindow::Fire(DISPID event, IDispatch* browser) {
  FireBrowserEvent(*state_, event, browser, Top().url);
}

std::string CBrowserWindow::BodyText() const { return ToUtf8(Top().page.body.text); }

int CBrowserWindow::LiveReferences() const {
  Browser()->AddRef();
  const int browser_references = static_cast<int>(Browser()->Release());
  // The browser is one of the live objects, and the window holds one reference to it.
  return (state_->live_objects - 1) + (browser_references - 1);
}

void CBrowserWindow::RefuseCall(int n, Refusal refusal) {
  state_->calls_until_refusal = n;
  state_->refusal = refusal;
  state_->has_refused = false;
}

std::optional<LRESULT> CBrowserWindow::OnMessage(const CMessage& message) {
  if (message.id != kStepMessage) return std::nullopt;
  RunNextStep();
  return 0;
}

void CBrowserWindow::RunNextStep() {
  if (steps_.empty()) return;
  const std::function<void()> step = std::move(steps_.front());
  steps_.pop_front();
  // Posted first, so that the load goes on inside any message loop that the step runs.
  if (!steps_.empty()) PostStep();
  step();
}

void CBrowserWindow::PostStep() const { PostMessageA(Handle(), kStepMessage, 0, 0); }

void CBrowserWindow::StopLoading() {
  steps_.clear();
  stalled_steps_.clear();
}

// A frame's load begins once the frame before it has completed, and the late part of a page
// arrives after its frames. What stalls waits for FinishStalledLoads, and so does every document
// around it, which completes only after its frames.
void CBrowserWindow::PlanLoad(const std::shared_ptr<CFrame>& frame) {
  const bool is_top = !frame->is_embedded;
  const Progress progress = frame->source.progress;
  if (!is_top) steps_.push_back([frame] { frame->ready_state = READYSTATE_LOADING; });
  steps_.push_back(EventStep(DISPID_BEFORENAVIGATE2, frame));
  steps_.push_back(EventStep(DISPID_DOWNLOADBEGIN, frame));
  if (frame->has_failed) steps_.push_back(EventStep(DISPID_NAVIGATEERROR, frame));
  steps_.push_back([=, this] {
    if (is_top) state_->top = frame;
    if (progress != Progress::kStallsLoading) frame->ready_state = READYSTATE_INTERACTIVE;
  });
  steps_.push_back(EventStep(DISPID_NAVIGATECOMPLETE2, frame));

  for (const auto& child : frame->frames) PlanLoad(child);
  if (frame->late_page) steps_.push_back([frame] { ArriveLate(*frame); });

  (StallsItself(*frame) ? stalled_steps_ : steps_)
      .push_back(EventStep(DISPID_DOWNLOADCOMPLETE, frame));
  (Stalls(*frame) ? stalled_steps_ : steps_)
      .push_back([frame, fire = EventStep(DISPID_DOCUMENTCOMPLETE, frame)] {
        frame->ready_state = READYSTATE_COMPLETE;
        fire();
      });
}

std::function<void()> CBrowserWindow::EventStep(DISPID event,
                                                const std::shared_ptr<CFrame>& frame) {
  return [=, this] {
    const ComPtr<IWebBrowser2> browser =
        frame->is_embedded ? MakeFrameBrowser(state_, frame) : state_->browser;
    FireBrowserEvent(*state_, event, browser.Get(), frame->url, frame->source.status);
  };
}
