/*
 * Asks ntdll for the Windows version at run time.
 */
#include "backup/win/os_version.hpp"

namespace brv::backup {

RTL_OSVERSIONINFOW GetOSVersion() {
  RTL_OSVERSIONINFOW info{};
  using RtlGetVersionFn = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  if (!ntdll) return info;
  const auto query = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
  if (!query) return info;
  info.dwOSVersionInfoSize = sizeof(info);
  // The size field is already set here, so a failed query clears the whole structure again.
  if (query(&info) != 0) info = RTL_OSVERSIONINFOW{};
  return info;
}

}  // namespace brv::backup
