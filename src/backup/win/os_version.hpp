#pragma once
// The system's own version, as the kernel reports it: the compatibility shims of
// GetVersionEx would make Windows 10 look like Windows 8 to a program without a manifest entry.
#include <windows.h>

#include <cstdint>

namespace brv::backup {

// Cleared first; stays cleared (major version 0, an older system) when the query fails.
RTL_OSVERSIONINFOW GetOSVersion();

inline uint32_t SystemMajorVersion() { return GetOSVersion().dwMajorVersion; }

}  // namespace brv::backup
