#pragma once

// A stand-in for the add-in whose DllUnregisterServer waits until this event is set.
inline constexpr char kStallingServer[] = "stalling_server.dll";
inline constexpr char kResumeEvent[] = "Morlaven.Tests.Resume";
