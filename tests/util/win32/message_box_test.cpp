#include "util/win32/message_box.h"

#include "platform/win32/application.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/test.h"

namespace {

constexpr UINT kCountFormat = 1;  // In message_box_test.rc.

}  // namespace

TEST_CASE("A string resource serves as a format, and a missing one gives the empty text") {
  CHECK(FormatResourceString(kCountFormat, 3, "pages") == "3 pages left");
  CHECK(FormatResourceString(999, 3) == "");
}

TEST_CASE("Message boxes bear the application's name and return the button") {
  int first = 0, second = 0;
  DriveDialogs(
      [&] {
        first = MessageBoxF(MB_OKCANCEL, "%d%% of %s", 50, "all");
        second = MessageBoxResource(MB_YESNO, kCountFormat, 2, "lists");
      },
      [](CUser& user) {
        const CShownMessage message = user.Acknowledge(IDCANCEL);
        CHECK(message.caption == "util_desktop_tests");
        CHECK(message.text == "50% of all");
        CHECK(user.Acknowledge(IDYES).text == "2 lists left");
      });
  CHECK(first == IDCANCEL);
  CHECK(second == IDYES);
}

TEST_CASE("Without an active window, the main window owns a message box") {
  CApplication application;
  CWindow main_window;
  REQUIRE(main_window.Create({.style = WS_OVERLAPPEDWINDOW}));
  application.SetMainWindow(&main_window);

  DriveDialogs([] { MessageBoxF(MB_OK, "Hello"); },
               [&](CUser& user) {
                 const HWND box = user.Await(ApplicationName()).Handle();
                 CHECK(GetWindow(box, GW_OWNER) == main_window.Handle());
                 user.Acknowledge();
               });
}
