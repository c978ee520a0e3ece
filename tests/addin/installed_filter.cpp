/*
 * Loads the filter library, keeps it registered for a fixture's lifetime, and turns what a window
 * shows into a short text to compare.
 */
#include "tests/addin/installed_filter.h"

#include <stdexcept>

#include "util/text.h"

namespace {

constexpr char kLibraryName[] = "Morlaven.dll";

HMODULE LoadAfresh() {
  // Loading a module that is still loaded only raises its count and keeps its globals, which would
  // carry state between tests.
  if (GetModuleHandleA(kLibraryName)) throw std::runtime_error("An earlier test holds the library");
  const HMODULE library = LoadLibraryA(kLibraryName);
  if (!library) throw std::runtime_error("Cannot load the library");
  return library;
}

// Cuts the block page down to what follows its next highlighted field, and returns that field.
std::string TakeField(std::string& html) {
  std::string field;
  SplitAtSubstring("<span class='hi'>", html);
  SplitAtSubstring("</span>", html, &field);
  return field;
}

}  // namespace

CInstalledFilter::CInstalledFilter() : library_(LoadAfresh()) {
  if (FAILED(Call("DllRegisterServer"))) throw std::runtime_error("Cannot register the library");
}

CInstalledFilter::~CInstalledFilter() {
  // Must precede FreeLibrary, since the export's code lives in the library.
  Call("DllUnregisterServer");
  FreeLibrary(library_);
}

HRESULT CInstalledFilter::Call(const char* name) const {
  void* const function = reinterpret_cast<void*>(GetProcAddress(library_, name));
  // E_NOTIMPL is a failure code, so a missing DllRegisterServer makes the constructor throw.
  return function ? reinterpret_cast<HRESULT(WINAPI*)()>(function)() : E_NOTIMPL;
}

std::string CFilteredWindow::See(const std::string& url) {
  Visit(url);
  return Outcome(*this);
}

std::string Outcome(const CBrowserWindow& window) {
  std::optional<std::string> html = window.WrittenBody();
  if (!html) return "allowed";
  // Each call consumes a field, so the order matters: address, then "Gambling", then "93%".
  TakeField(*html);  // The address.
  const std::string category = TakeField(*html);
  return category + " " + TakeField(*html);
}
