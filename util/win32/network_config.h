#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "util/text.h"

// The machine's network configuration. Addresses are dotted texts. What cannot be read is empty.

// VER_PLATFORM_WIN32_NT, VER_PLATFORM_WIN32_WINDOWS or VER_PLATFORM_WIN32s.
DWORD GetPlatformId();

// An adapter of the Windows NT family, by the name of its service

CStringList GetAdapterIPAddresses(const std::string& service);
CStringList GetAdapterSubnetMasks(const std::string& service);
std::string GetAdapterIPAddress(const std::string& service);
std::string GetAdapterSubnetMask(const std::string& service);

// Every address gets the one mask. False for an adapter that has no TCP/IP key.
bool SetAdapterAddresses(const std::string& service, std::span<const std::string> addresses,
                         const std::string& mask);

// The machine's address

// Makes GetMachineIPAddress resolve the host name, and leave the adapters alone.
inline bool g_UseHostNameLookup = false;

// That of the adapter named in the profiles; on the Windows 95 family, the first that is set.
std::string GetMachineIPAddress(DWORD platform_id = GetPlatformId());

// GetMachineIPAddress, else the host name's address. The first that is found is kept for good.
std::string GetCachedMachineIPAddress();
uint32_t GetCachedMachineIPValue();

// Physical addresses, such as "00-A0-C9-14-C8-29", but not that of the loopback adapter

// Runs ipconfig, whose report stays in the temporary folder as "output.txt".
CStringList GetMACAddresses();
CStringList ParseMACAddresses(std::string_view ipconfig_report);

// The system's cache of resolved names

bool IsDnsCacheEnabled();
bool SetDnsCacheEnabled(bool enable);
