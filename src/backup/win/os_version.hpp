#pragma once
// The system's own version, as the kernel reports it: the compatibility shims of
// GetVersionEx would make Windows 10 look like Windows 8 to a program without a manifest entry.
#include <windows.h>

#include "backup/backup_ports.hpp"

namespace brv::backup {

// Cleared first; stays cleared (major version 0, an older system) when the query fails.
RTL_OSVERSIONINFOW GetOSVersion();

class WindowsVersion : public SystemVersion {
 public:
  uint32_t MajorVersion() override { return GetOSVersion().dwMajorVersion; }
};

}  // namespace brv::backup
