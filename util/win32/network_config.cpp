#include "util/win32/network_config.h"

#include <array>

#include "platform/code_page.h"
#include "platform/lock.h"
#include "platform/whole_file.h"
#include "platform/win32/application.h"
#include "platform/win32/system.h"
#include "util/ip_address.h"
#include "util/lists.h"
#include "util/win32/host_names.h"
#include "util/win32/process.h"
#include "util/win32/profile.h"
#include "util/win32/registry_path.h"

namespace {

using Access = CRegKeyPath::Access;

constexpr char kAddressValue[] = "IPAddress";
constexpr char kMaskValue[] = "SubnetMask";
constexpr char kTransportKeyStem[] = R"(System\CurrentControlSet\Services\Class\NetTrans\000)";

constexpr char kDnsCacheKey[] = R"(\SYSTEM\CurrentControlSet\Services\Dnscache\Parameters)";
constexpr char kLifetimeValue[] = "MaxCacheEntryTtlLimit";
constexpr DWORD kCachingOffLifetime = 1;
constexpr DWORD kCachingOnLifetime = 24 * 60 * 60;

std::string AdapterKey(const std::string& service) {
  return R"(SYSTEM\CurrentControlSet\Services\)" + service + R"(\Parameters\Tcpip)";
}

CStringList ReadMachineValue(const std::string& path, const std::string& name) {
  CRegKeyPath key(HKEY_LOCAL_MACHINE);
  return key.OpenPath(path, Access::kRead) ? key.ReadMultiString(name) : CStringList();
}

std::string ConfiguredAdapterAddress() {
  constexpr char kSection[] = "NCAdapter";
  constexpr char kKey[] = "ServiceName";
  std::string service = ReadApplicationProfile(kSection, kKey);
  if (service.empty()) service = ReadIniString(kSection, kKey, "", "Drelmont.ini");
  return service.empty() ? "" : GetAdapterIPAddress(service);
}

std::string FirstTransportAddress() {
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string path = std::string(kTransportKeyStem) + digit;
    const std::string address = FirstOrEmpty(ReadMachineValue(path, kAddressValue));
    if (!address.empty() && address != "0.0.0.0") return address;
  }
  return {};
}

// Empty, or with its final backslash.
std::string TemporaryFolder() {
  std::array<char, 4096> folder{};
  const DWORD length = GetTempPathA(folder.size(), folder.data());
  return {folder.data(), length < folder.size() ? length : 0};
}

bool WriteIpconfigReport(const std::string& path) {
  const CFile report(path, CFile::Mode::kCreate);
  return RunProgram('"' + SystemToolPath("ipconfig.exe") + "\" /all", &report);
}

bool Holds(std::string_view line, std::string_view text) { return line.find(text) != line.npos; }

}  // namespace

DWORD GetPlatformId() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  GetVersionExA(&version);
  return version.dwPlatformId;
}

CStringList GetAdapterIPAddresses(const std::string& service) {
  return ReadMachineValue(AdapterKey(service), kAddressValue);
}

CStringList GetAdapterSubnetMasks(const std::string& service) {
  return ReadMachineValue(AdapterKey(service), kMaskValue);
}

std::string GetAdapterIPAddress(const std::string& service) {
  return FirstOrEmpty(GetAdapterIPAddresses(service));
}

std::string GetAdapterSubnetMask(const std::string& service) {
  return FirstOrEmpty(GetAdapterSubnetMasks(service));
}

bool SetAdapterAddresses(const std::string& service, std::span<const std::string> addresses,
                         const std::string& mask) {
  CRegKeyPath key(HKEY_LOCAL_MACHINE);
  return key.OpenPath(AdapterKey(service), Access::kReadWrite) &&
         key.WriteMultiString(kAddressValue, addresses) &&
         key.WriteMultiString(kMaskValue, CStringList(addresses.size(), mask)) &&
         key.WriteDword("IPInterfaceContextMax", static_cast<DWORD>(addresses.size()));
}

std::string GetMachineIPAddress(DWORD platform_id) {
  if (g_UseHostNameLookup) return GetLocalIPAddress();
  if (platform_id == VER_PLATFORM_WIN32_NT) return ConfiguredAdapterAddress();
  if (platform_id == VER_PLATFORM_WIN32_WINDOWS) return FirstTransportAddress();
  return {};
}

std::string GetCachedMachineIPAddress() {
  static CLock lock;
  static std::string address;
  const std::lock_guard guard(lock);
  if (address.empty()) address = GetMachineIPAddress();
  if (address.empty()) address = GetLocalIPAddress();
  return address;
}

uint32_t GetCachedMachineIPValue() { return CIpAddress(GetCachedMachineIPAddress()).Value(); }

CStringList GetMACAddresses() try {
  const std::string path = TemporaryFolder() + "output.txt";
  return WriteIpconfigReport(path) ? ParseMACAddresses(ReadFileBytes(path)) : CStringList();
} catch (const CFileError&) {
  return {};
}

CStringList ParseMACAddresses(std::string_view ipconfig_report) {
  CStringList addresses;
  bool is_loopback = false;
  for (const std::string& line : SplitTokens(ipconfig_report, "\r\n")) {
    if (Holds(line, "Description")) {
      is_loopback = Holds(ToLower(line), "microsoft loopback adapter");
    } else if (Holds(line, "Physical Address") && !is_loopback) {
      const std::string_view field = SplitAtChar(line, ':').right;  // It begins with a blank.
      if (field.size() <= 1 || field.substr(1) == "00 00 00 00 00 00") continue;
      addresses.push_back(ReplaceAll(field.substr(1), " ", "-"));
    }
  }
  return addresses;
}

bool IsDnsCacheEnabled() {
  CRegKeyPath key(HKEY_LOCAL_MACHINE);
  return !key.OpenPath(kDnsCacheKey, Access::kRead) ||
         key.ReadDword(kLifetimeValue).value_or(kCachingOnLifetime) > kCachingOffLifetime;
}

bool SetDnsCacheEnabled(bool enable) {
  if (IsDnsCacheEnabled() == enable) return true;
  CRegKeyPath key(HKEY_LOCAL_MACHINE);
  return key.OpenPath(kDnsCacheKey, Access::kReadWrite) &&
         key.WriteDword(kLifetimeValue, enable ? kCachingOnLifetime : kCachingOffLifetime);
}
