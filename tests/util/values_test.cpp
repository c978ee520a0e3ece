#include "tests/support/test.h"
#include "util/decimal_counter.h"
#include "util/interval_gate.h"
#include "util/ip_address.h"
#include "util/status_code.h"

TEST_CASE("An address needs four bytes, the first not zero") {
  CHECK(CIpAddress("10.0.0.1xyz").ToText() == "10.0.0.1");
  CHECK(CIpAddress("1.2.3.4").Value() == 0x04030201);
  for (const std::string_view text :
       {"0.1.2.3", "1.256.1.1", "1.2.3", "-1.2.3.4", "4294967297.1.1.1"}) {
    CIpAddress address("9.9.9.9");
    address.Parse(text);
    CHECK_MESSAGE(address == CIpAddress(), text);
  }

  const uint8_t socket_address[] = {2, 0, 0, 80, 127, 0, 0, 1};
  CIpAddress address;
  address.SetBytes(socket_address);
  CHECK(address == CIpAddress("127.0.0.1"));
}

TEST_CASE("A status code has its latest text, or else its number") {
  const CStatusText table[] = {{"old", 31}, {"new", 31}};
  SetStatusTexts(table);
  CHECK(CStatusCode(31).GetText() == "new");
  SetStatusTexts({});
  CHECK(CStatusCode(31).GetText() == "Status = 0x      1f");
}

TEST_CASE("A decimal counter carries into its high part") {
  CDecimalCounter counter = CDecimalCounter::Parse("12999999999");
  CHECK(counter.ToText(12) == "012999999999");
  CHECK(counter.ToText(5) == "999999999");
  CHECK(counter.Add(1) == CDecimalCounter{.high = 13, .low = 0});
  CHECK(counter.Sum(-1) == CDecimalCounter{.high = 13, .low = -1});
}

TEST_CASE("A gate opens once per interval while it is enabled") {
  CIntervalGate gate(10);
  CHECK(gate.Open(100));
  CHECK_FALSE(gate.Open(109));
  CHECK(gate.Open(110));
  gate.SetEnabled(false);
  CHECK_FALSE(gate.Open(999));
}
