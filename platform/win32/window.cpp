#include "platform/win32/window.h"

#include <utility>

#include "platform/lock.h"
#include "platform/win32/application.h"
#include "platform/win32/handle.h"

namespace {

constexpr char kObjectProperty[] = "Veltrane.CWindow";

CLock g_PlainClassLock;
bool g_IsPlainClassRegistered = false;

// The class holds no address inside this module, so it may outlive a library that is unloaded.
// It is registered once for each load of the module, and a thread that makes a window meanwhile
// waits: a class that another thread is still registering may be neither free to register nor
// there to use.
const char* PlainWindowClass() {
  static constexpr char kName[] = "Veltrane.Window";
  const std::lock_guard lock(g_PlainClassLock);
  if (g_IsPlainClassRegistered) return kName;

  WNDCLASSA plain{};
  plain.lpfnWndProc = DefWindowProcA;
  plain.hInstance = ModuleInstance();
  plain.hCursor = LoadCursor(nullptr, IDC_ARROW);
  plain.lpszClassName = kName;
  // A former load of a library may have registered it; any other failure is tried again next time.
  g_IsPlainClassRegistered =
      RegisterClassA(&plain) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  return kName;
}

HWND MakeWindow(const CWindowOptions& options) {
  const auto make = [&](int x, int y, int width, int height) {
    return CreateWindowExA(0, options.class_name ? options.class_name : PlainWindowClass(), nullptr,
                           options.style, x, y, width, height, options.parent,
                           reinterpret_cast<HMENU>(INT_PTR{options.id}), ModuleInstance(), nullptr);
  };
  if (!options.bounds) return make(CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  const auto [left, top, right, bottom] = *options.bounds;
  return make(left, top, right - left, bottom - top);
}

WNDPROC ExchangeProcedure(HWND window, WNDPROC procedure) {
  return reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

}  // namespace

bool CWindow::Create(const CWindowOptions& options) {
  Destroy();
  CWindowHandle window(MakeWindow(options));
  if (!window || !Attach(window.get())) return false;
  handle_ = window.release();
  return true;
}

void CWindow::Destroy() {
  if (handle_) DestroyWindow(Detach());
}

LRESULT CWindow::HandleByDefault(const CMessage& message) const {
  return CallWindowProcA(class_procedure_, handle_, message.id, message.wparam, message.lparam);
}

bool CWindow::Attach(HWND window) {
  if (!SetPropA(window, kObjectProperty, this)) return false;
  handle_ = window;
  class_procedure_ = ExchangeProcedure(window, Procedure);
  return true;
}

HWND CWindow::Detach() {
  ExchangeProcedure(handle_, class_procedure_);
  RemovePropA(handle_, kObjectProperty);
  return std::exchange(handle_, nullptr);
}

LRESULT CALLBACK CWindow::Procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) noexcept
    try {
  auto* const self = static_cast<CWindow*>(GetPropA(window, kObjectProperty));
  if (!self) return DefWindowProcA(window, id, wparam, lparam);

  const WNDPROC class_procedure = self->class_procedure_;  // A handler may destroy the object.
  if (id == WM_NCDESTROY) {
    self->Detach();
  } else if (const std::optional<LRESULT> result = self->OnMessage({id, wparam, lparam})) {
    return *result;
  }
  return CallWindowProcA(class_procedure, window, id, wparam, lparam);
} catch (...) {
  return 0;
}

std::string WindowText(HWND window) {
  std::string text(GetWindowTextLengthA(window) + 1, '\0');
  text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size())));
  return text;
}

std::wstring WideWindowText(HWND window) {
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}
