#include "bayesnet/model/model_extension.h"

#include "tests/support/test.h"

TEST_CASE("Registering a function again, in any case, replaces it") {
  CModelExtension extension;
  extension.Register("vote", nullptr, "first");
  extension.Register(
      "VOTE", [](auto&, auto&, auto&) { return true; }, "second");
  CHECK(static_cast<bool>(extension.FindFunction("Vote")));
  CHECK(extension.FindText("Vote") == "second");
  CHECK_FALSE(static_cast<bool>(extension.FindFunction("veto")));
  CHECK(extension.FindText("veto") == std::nullopt);
}
