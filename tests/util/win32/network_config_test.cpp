#include "util/win32/network_config.h"

#include "platform/win32/application.h"
#include "tests/support/test.h"
#include "tests/util/win32/recorded_tool.h"
#include "tests/util/win32/temp_key.h"
#include "tests/util/win32/temp_profile.h"
#include "util/ip_address.h"
#include "util/lists.h"
#include "util/win32/host_names.h"
#include "util/win32/profile.h"

namespace {

const std::string kServices = R"(SYSTEM\CurrentControlSet\Services\)";

}  // namespace

TEST_CASE("Host names and addresses resolve into each other") {
  CHECK(CIpAddress::FromHostName("localhost").ToText() == "127.0.0.1");
  CHECK(CIpAddress("127.0.0.1").HostName() != "");
  CHECK_FALSE(CIpAddress::FromHostName("no..name").IsValid());
  REQUIRE(GetHostName() != "");
  CHECK(CIpAddress::FromHostName(GetHostName()) == CIpAddress(GetLocalIPAddress()));
}

TEST_CASE("An adapter's addresses are written with one mask each") {
  const CStringList addresses = {"10.0.0.1", "10.0.0.2"};
  CHECK_FALSE(SetAdapterAddresses("Card", addresses, "255.0.0.0"));
  CHECK(GetAdapterIPAddress("Card") == "");

  CTempKey key(kServices + "Card");
  key.CreatePath(R"(Parameters\Tcpip)");
  CHECK(SetAdapterAddresses("Card", addresses, "255.0.0.0"));
  CHECK(GetAdapterIPAddresses("Card") == addresses);
  CHECK(GetAdapterSubnetMasks("Card") == CStringList{"255.0.0.0", "255.0.0.0"});
  CHECK(GetAdapterSubnetMask("Card") == "255.0.0.0");
  CHECK(key.ReadDword("IPInterfaceContextMax") == 2u);
}

TEST_CASE("The machine's address is that of the adapter named in the profiles, and is cached") {
  const CTempProfile own_profile(ApplicationName() + ".ini");
  const CTempProfile shared_profile("Drelmont.ini");
  CTempKey own(kServices + "Own");
  CTempKey shared(kServices + "Shared");
  own.CreatePath(R"(Parameters\Tcpip)");
  shared.CreatePath(R"(Parameters\Tcpip)");
  own.WriteString("IPAddress", "10.0.0.1");
  shared.WriteString("IPAddress", "1.2.3.4");
  CHECK(GetMachineIPAddress() == "");

  REQUIRE(WriteIniString("NCAdapter", "ServiceName", "Shared", "Drelmont.ini"));
  CHECK(GetCachedMachineIPAddress() == "1.2.3.4");
  REQUIRE(WriteApplicationProfile("NCAdapter", "ServiceName", "Own"));
  CHECK(GetMachineIPAddress() == "10.0.0.1");
  CHECK(GetCachedMachineIPValue() == 0x04030201);

  g_UseHostNameLookup = true;
  CHECK(GetMachineIPAddress() == GetLocalIPAddress());
  g_UseHostNameLookup = false;
}

TEST_CASE("On the Windows 95 family the machine's address is the first that a transport has") {
  const std::string transports = kServices + R"(Class\NetTrans\)";
  CTempKey unset(transports + "0000");
  CTempKey first(transports + "0002");
  CTempKey second(transports + "0009");
  unset.WriteString("IPAddress", "0.0.0.0");
  first.WriteString("IPAddress", "10.0.0.2");
  second.WriteString("IPAddress", "10.0.0.9");
  CHECK(GetMachineIPAddress(VER_PLATFORM_WIN32_WINDOWS) == "10.0.0.2");
  CHECK(GetMachineIPAddress(VER_PLATFORM_WIN32s) == "");
}

TEST_CASE("Physical addresses are read from ipconfig's report, whatever its line ends") {
  const CStringList report = {
      "Ethernet adapter Local Area Connection:",
      "        Description . . . . . . . . . . . : Fast Ethernet Adapter",
      "        Physical Address. . . . . . . . . : 00-A0-C9-14-C8-29",
      "        Description . . . . . . . . . . . : Microsoft Loopback Adapter #2",
      "        Physical Address. . . . . . . . . : 02-00-4C-4F-4F-50",
      "        Description . . . . . . . . . . . : Dial-Up Adapter",
      "        Physical Address. . . . . . . . . : 00 00 00 00 00 00",
      "        Physical Address. . . . . . . . . : ",
      "        Physical Address",
      "        Physical Address. . . . . . . . . : 44 45 53 54 00 01"};
  for (const char* line_end : {"\n", "\r\n", "\r\r\n"}) {
    CHECK(ParseMACAddresses(JoinWithString(report, line_end)) ==
          CStringList{"00-A0-C9-14-C8-29", "44-45-53-54-00-01"});
  }
}

TEST_CASE("Only the system's own ipconfig is run") {
  const CRecordedTool impostor("ipconfig.exe");
  const std::string report = JoinPath(DirectoryPart(CurrentFolder()), "output.txt");
  GetMACAddresses();
  CHECK(impostor.CommandLines() == "");
  CHECK(ReadFileBytes(report) != "");
}

TEST_CASE("The name cache is off while its lifetime is below two seconds") {
  CHECK(SetDnsCacheEnabled(true));
  CHECK_FALSE(SetDnsCacheEnabled(false));

  CTempKey key(kServices + R"(Dnscache\Parameters)");
  CHECK(SetDnsCacheEnabled(false));
  CHECK(key.ReadDword("MaxCacheEntryTtlLimit") == 1u);
  CHECK(SetDnsCacheEnabled(true));
  CHECK(key.ReadDword("MaxCacheEntryTtlLimit") == 86400u);
  for (const DWORD lifetime : {0, 1, 2}) {
    key.WriteDword("MaxCacheEntryTtlLimit", lifetime);
    CHECK(IsDnsCacheEnabled() == (lifetime == 2));
  }
}
