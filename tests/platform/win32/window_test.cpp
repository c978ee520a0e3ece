/*
 * Real windows, never shown to a user, check message handling, lifetime and the exchange of
 * numbers with an edit. CForm joins a parent window and one edit, and its Read and Show run a
 * number through CDataExchange in either direction.
 */
#include "platform/win32/window.h"

#include <stdexcept>

#include "platform/win32/data_exchange.h"
#include "tests/support/test.h"

namespace {

// Messages from WM_APP on are left to applications, so the Edit class gives these two no meaning
// of its own.
constexpr UINT kDouble = WM_APP;
constexpr UINT kThrow = WM_APP + 1;

class CTestWindow : public CWindow {
  std::optional<LRESULT> OnMessage(const CMessage& message) override {
    if (message.id == kThrow) throw std::runtime_error("from a handler");
    if (message.id == kDouble) return 2 * message.lparam;
    // No result hands the message on to the window's class, which is how the edit still stores its
    // text.
    return std::nullopt;
  }
};

// A window with one edit, which is all that a data exchange needs of a dialog.
struct CForm {
  static constexpr int kField = 7;

  CForm() {
    REQUIRE(form.Create({}));
    // The edit is a child of the form and carries the id by which the exchange finds it, so the
    // form has to exist first.
    REQUIRE(field.Create({.class_name = "Edit",
                          .style = WS_CHILD | ES_AUTOHSCROLL,
                          .parent = form.Handle(),
                          .id = kField}));
  }

  template <typename Value>
  std::optional<Value> Read(const std::string& text) {
    SetWindowTextA(field.Handle(), text.c_str());
    CDataExchange exchange(form.Handle(), CDataExchange::Direction::kFromControls);
    Value value{};
    exchange.Number(kField, value);
    // The fault decides, not the value: a refused text gives nothing, even though value still
    // holds its initial zero.
    return exchange.FirstFault() ? std::nullopt : std::optional(value);
  }

  std::string Show(double value) {
    CDataExchange(form.Handle(), CDataExchange::Direction::kToControls).Number(kField, value);
    return WindowText(field.Handle());
  }

  CWindow form;
  CWindow field;
};

}  // namespace

TEST_CASE("A window sees messages before its class, and no exception leaves it") {
  CTestWindow window;
  REQUIRE(window.Create({.class_name = "Edit"}));
  // The handler throws, and the sender simply gets 0.
  CHECK(window.Send(kThrow) == 0);
  CHECK(window.Send(kDouble, 0, 21) == 42);
  SetWindowTextA(window.Handle(), "left to the class");
  CHECK(WindowText(window.Handle()) == "left to the class");
}

TEST_CASE("A window ends with its object or with its parent, whichever goes first") {
  // Declared outside the block so that the object outlives its parent's window and can show that
  // its handle was cleared.
  CWindow child;
  HWND parent_handle = nullptr;
  {
    CWindow parent;
    REQUIRE(parent.Create({}));
    parent_handle = parent.Handle();
    REQUIRE(child.Create({.style = WS_CHILD, .parent = parent_handle}));
  }
  CHECK_FALSE(IsWindow(parent_handle));
  CHECK(child.Handle() == nullptr);
  // The same object is used again, and a failed creation is reported by the result, not by an
  // exception.
  CHECK_FALSE(child.Create({.class_name = "No such class"}));
}

TEST_CASE_FIXTURE(CForm, "A number field takes one whole number and nothing else") {
  CHECK(Read<int>(" -12 ") == -12);
  CHECK(Read<int>("+7") == 7);
  CHECK(Read<double>(".5e1") == 5.0);
  // The last text is one more than the largest 32-bit int, 2147483647.
  for (const std::string text : {"", "x", "1x", "1 2", "+-1", "1.5", "2147483648"}) {
    CAPTURE(text);
    CHECK(Read<int>(text) == std::nullopt);
  }
  // 1e999 is well formed but beyond the range of a double, and 0,5 has a comma for its point.
  for (const std::string text : {"", ".", "0,5", "1e", "1e999", "inf", "nan"}) {
    CAPTURE(text);
    CHECK(Read<double>(text) == std::nullopt);
  }
}

TEST_CASE_FIXTURE(CForm, "A shown number is short, and reads back unchanged") {
  CHECK(Show(0.95) == "0.95");
  CHECK(Show(2.0) == "2");
  // This sum is 0.30000000000000004 and needs all 17 digits. Cut to 15 it would read back as 0.3,
  // a different double.
  CHECK(Read<double>(Show(0.1 + 0.2)) == 0.1 + 0.2);
}
