/*
 * Makes calls fail or throw at the add-in's COM borders, and checks that the caller gets an error
 * code or nothing, but no exception. The last part also checks that no reference leaks and that
 * filtering still works afterwards.
 */
#include <windows.h>

#include <exdispid.h>

#include <new>
#include <stdexcept>

#include "addin/tessivar.h"
#include "platform/win32/class_factory.h"
#include "tests/addin/installed_filter.h"
#include "tests/support/test.h"

namespace {

// Throws as soon as it is asked for an interface, which happens inside SetSite.
struct CThrowingSite : CComObject<IUnknown> {
  IUnknown* FindInterface(REFIID) override { throw std::bad_alloc(); }
};

}  // namespace

TEST_CASE("An object whose construction throws is reported as a failure") {
  CClassFactory factory([](IUnknown*) -> ComPtr<IUnknown> { throw std::runtime_error("Refused"); });
  ComPtr<IUnknown> object;
  CHECK(factory.CreateInstance(nullptr, IID_IUnknown, &object) == E_FAIL);
  CHECK(!object);
}

TEST_CASE_FIXTURE(CFilterData, "No exception reaches the browser, and the next page is checked") {
  CBrowserWindow window(web);
  const auto helper = MakeInnerComObject<Tessivar>(nullptr);
  const auto site = MakeComObject<CThrowingSite>();
  CHECK(QueryAs<IObjectWithSite>(helper.Get())->SetSite(site.Get()) == E_OUTOFMEMORY);
  REQUIRE(window.AddHelper(helper.Get()) == S_OK);

  // A page that has completed, and is begun anew and checked in each round.
  window.Visit(kGardenUrl);
  const int references = window.LiveReferences();
  int call = 0;
  // Each round refuses one call, the first, then the second and so on, until a round ends before
  // its number is reached.
  do {
    CAPTURE(call);
    window.RefuseCall(++call, Refusal::kThrowBadAlloc);
    CHECK_NOTHROW(window.Fire(DISPID_BEFORENAVIGATE2));
    CHECK_NOTHROW(window.Fire(DISPID_DOWNLOADBEGIN));
    CHECK_NOTHROW(window.Fire(DISPID_DOCUMENTCOMPLETE));
    // A reference left behind when a call throws would raise this count above that of the
    // completed page.
    CHECK(window.LiveReferences() == references);
  } while (window.HasRefused());
  // Shows that the rounds reached a good number of calls, and did not end at once.
  CHECK(call > 10);

  window.RefuseCall(0);
  window.Visit(kCasinoUrl);
  CHECK(Outcome(window) == "Gambling 93%");
}
