#include "util/win32/directory_service.h"

#include <windows.h>

#include "platform/win32/system.h"
#include "util/lists.h"
#include "util/win32/process.h"
#include "util/win32/profile.h"
#include "util/win32/registry_path.h"

namespace {

constexpr char kProfile[] = "venk.ini";
constexpr char kHeaderSection[] = "AE File Header";
constexpr char kCountKey[] = "NumEntries";
constexpr char kOwnEntity[] = "Zob";

constexpr DWORD kRestartPauseMs = 1000;

int EntryCount() { return ReadIniInt(kHeaderSection, kCountKey, 0, kProfile); }

std::string EntryKey(int index) { return FormatText("AE%d", index + 1); }

CStringList EntityNames() {
  CStringList names;
  for (int index = 0, count = EntryCount(); index < count; ++index) {
    names.push_back(ReadIniString(kHeaderSection, EntryKey(index), "", kProfile));
  }
  return names;
}

std::string FirstNsap(const std::string& name) {
  return ReadIniString(name, "NSAP1", "", kProfile);
}

CStringList EntitySection(std::span<const std::string> nsaps) {
  CStringList lines = {"PSEL=AF", "SSEL=53 53", "TSEL=54 54",
                       FormatText("NumNSAPS=%zu", nsaps.size())};
  for (size_t i = 0; i < nsaps.size(); ++i) {
    lines.push_back(FormatText("NSAP%zu=%s", i + 1, nsaps[i].c_str()));
  }
  return lines;
}

void RunServiceTool(const std::string& action) {
  const std::string caption = "Bremtask " + action;
  const std::string command_line = "Bremtask /Silent " + action + " \"Quenbase\"";
  if (const std::optional<CStartedProgram> tool = StartTool(command_line)) {
    WaitForSingleObject(tool->primary_thread.get(), INFINITE);
  } else {
    MessageBoxA(nullptr, SystemErrorText(GetLastError()).c_str(), caption.c_str(), MB_OK);
  }
}

}  // namespace

bool AEExists(const std::string& name) { return Contains(EntityNames(), name); }

std::string GetNSAPForAE(const std::string& name) { return AEExists(name) ? FirstNsap(name) : ""; }

std::string GetOwnNSAP() { return GetNSAPForAE(kOwnEntity); }

CStringList GetPeerAEs() {
  const std::string own_nsap = GetOwnNSAP();
  CStringList names = EntityNames();
  std::erase_if(names, [&](const std::string& name) {
    return name == kOwnEntity || FirstNsap(name) != own_nsap;
  });
  return names;
}

bool WriteAE(int index, const std::string& name, std::span<const std::string> nsaps,
             int entry_count) {
  if (entry_count <= 0 && EntryCount() == 0) entry_count = index + 1;
  return WriteIniSection(AsIniLine(name), EntitySection(nsaps), kProfile) &&
         WriteIniString(kHeaderSection, EntryKey(index), name, kProfile) &&
         (entry_count <= 0 || WriteIniInt(kHeaderSection, kCountKey, entry_count, kProfile));
}

bool SetDirectoryNSAP(const std::string& nsap) {
  const std::string parameters = R"(\System\CurrentControlSet\Services\Tamlink\Parameters\)";
  CRegKeyPath key(HKEY_LOCAL_MACHINE);
  const bool has_told_agent = key.WriteStringAt(parameters + "DUA", "DSA_NSAP", nsap);
  return key.WriteStringAt(parameters + "Network", "NSAP", nsap) && has_told_agent;
}

void RestartDirectoryService() {
  RunServiceTool("/Stop");
  Sleep(kRestartPauseMs);
  RunServiceTool("/Start");
}
