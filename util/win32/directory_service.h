#pragma once

#include <span>
#include <string>

#include "util/text.h"

// The OSI directory of Veltrane's networked products. Its profile has a table of application
// entities (AEs), each with its network service access points (NSAPs).

// The name must match exactly.
bool AEExists(const std::string& name);

// The first NSAP; empty for an entity that is not in the table.
std::string GetNSAPForAE(const std::string& name);
std::string GetOwnNSAP();

// The other entities whose first NSAP is this machine's own.
CStringList GetPeerAEs();

// Stores an entity at an index counted from 0, and sets the table's length to `entry_count`. With
// no positive count the length stays, but an empty table grows to hold the entity.
bool WriteAE(int index, const std::string& name, std::span<const std::string> nsaps,
             int entry_count);

// Tells the directory product its NSAP. False when one of its two keys could not be written.
bool SetDirectoryNSAP(const std::string& nsap);

// Stops and starts the service through the service tool, and waits for both. A message box says so
// when the tool cannot be started.
void RestartDirectoryService();
