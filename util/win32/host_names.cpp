#include "util/win32/host_names.h"

#include <winsock2.h>

#include <array>

#include "util/ip_address.h"
#include "util/lists.h"

namespace {

// The look-ups work whether or not the program has started Windows Sockets itself.
class CSocketsScope {
 public:
  CSocketsScope() : is_started_(WSAStartup(MAKEWORD(1, 1), &description_) == 0) {}
  CSocketsScope(const CSocketsScope&) = delete;
  CSocketsScope& operator=(const CSocketsScope&) = delete;
  ~CSocketsScope() {
    if (is_started_) WSACleanup();
  }

 private:
  WSADATA description_;
  const bool is_started_;
};

CStringList AddressesOf(const std::string& host_name) {
  const CSocketsScope sockets;
  const hostent* const host = gethostbyname(host_name.c_str());
  if (!host) return {};
  CStringList addresses;
  for (char** address = host->h_addr_list; *address; ++address) {
    addresses.emplace_back(inet_ntoa(*reinterpret_cast<const in_addr*>(*address)));
  }
  return addresses;
}

}  // namespace

CIpAddress CIpAddress::FromHostName(const std::string& name) {
  return CIpAddress(FirstOrEmpty(AddressesOf(name)));
}

std::string CIpAddress::HostName() const {
  const CSocketsScope sockets;
  const hostent* const host =
      gethostbyaddr(reinterpret_cast<const char*>(bytes_.data()), sizeof bytes_, AF_INET);
  return host ? host->h_name : "";
}

std::string GetHostName() {
  const CSocketsScope sockets;
  std::array<char, 4096> name{};
  return gethostname(name.data(), name.size()) == 0 ? name.data() : "";
}

CStringList GetLocalIPAddresses() {
  const std::string name = GetHostName();
  return name.empty() ? CStringList() : AddressesOf(name);
}

std::string GetLocalIPAddress() { return FirstOrEmpty(GetLocalIPAddresses()); }
