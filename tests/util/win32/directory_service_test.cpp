#include "util/win32/directory_service.h"

#include "platform/win32/system.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/test.h"
#include "tests/util/win32/recorded_tool.h"
#include "tests/util/win32/temp_key.h"
#include "tests/util/win32/temp_profile.h"
#include "util/win32/profile.h"

TEST_CASE("The AE table holds its entities, as far as its count reaches") {
  const CTempProfile profile("venk.ini");
  CHECK(GetOwnNSAP() == "");

  CHECK(WriteAE(0, "Zob", CStringList{"49 01", "49 02"}, 0));
  CHECK(ReadIniSection("AE File Header", "venk.ini") == CStringList{"AE1=Zob", "NumEntries=1"});
  CHECK(ReadIniSection("Zob", "venk.ini") == CStringList{"PSEL=AF", "SSEL=53 53", "TSEL=54 54",
                                                         "NumNSAPS=2", "NSAP1=49 01",
                                                         "NSAP2=49 02"});
  CHECK(GetOwnNSAP() == "49 01");
  CHECK_FALSE(AEExists("zob"));

  WriteAE(1, "Peer", CStringList{"49 01"}, 0);
  CHECK(GetNSAPForAE("Peer") == "");
  WriteAE(2, "Far", CStringList{"49 02", "49 01"}, 0);
  WriteAE(3, "Bare", {}, 4);
  CHECK(ReadIniSection("Bare", "venk.ini").back() == "NumNSAPS=0");
  CHECK(GetNSAPForAE("Far") == "49 02");
  CHECK(GetPeerAEs() == CStringList{"Peer"});
}

TEST_CASE("The directory's NSAP goes to each of its two keys that exists") {
  const std::string product = R"(System\CurrentControlSet\Services\Tamlink)";
  CTempKey network(product);
  network.CreatePath(R"(Parameters\Network)");
  CHECK_FALSE(SetDirectoryNSAP("49 01"));
  CHECK(network.ReadString("NSAP") == "49 01");

  const CTempKey agent(product + R"(\Parameters\DUA)");
  CHECK(SetDirectoryNSAP("49 02"));
  CHECK(agent.ReadString("DSA_NSAP") == "49 02");
  CHECK(network.ReadString("NSAP") == "49 02");
}

TEST_CASE("A restart has the service tool stop and start the service") {
  const CRecordedTool tool("Bremtask.exe");
  RestartDirectoryService();
  CHECK(tool.CommandLines() ==
        "Bremtask /Silent /Stop \"Quenbase\"\nBremtask /Silent /Start \"Quenbase\"\n");
}

TEST_CASE("A restart without the service tool shows the system's error twice") {
  DriveDialogs(RestartDirectoryService, [](CUser& user) {
    for (const std::string caption : {"Bremtask /Stop", "Bremtask /Start"}) {
      const CShownMessage message = user.Acknowledge();
      CHECK(message.caption == caption);
      CHECK(message.text == SystemErrorText(ERROR_FILE_NOT_FOUND));
    }
  });
}
