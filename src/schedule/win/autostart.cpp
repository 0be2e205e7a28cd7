#include "schedule/win/autostart.hpp"

#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "common/path_rules.hpp"
#include "schedule/autostart_path.hpp"
#include "win/system.hpp"
#include "win/unique_handle.hpp"

namespace brv::schedule {

namespace {
std::wstring AutostartShortcut(const std::wstring& appName) { return ShortcutPath(GetAutorunPath(), appName); }
}  // namespace

std::wstring GetAutorunPath() {
  PIDLIST_ABSOLUTE location = nullptr;
  if (FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_STARTUP, &location)) || location == nullptr) return {};
  win::UniqueCoTaskMem owned(location);
  wchar_t path[MAX_PATH] = {};
  if (!::SHGetPathFromIDListW(location, path)) return {};
  return WithoutTrailingBackslash(path);
}

void DoAppToRun(const std::wstring& RunName, const std::wstring& AppName) {
  // An existing shortcut stays as it is, even one that points elsewhere.
  if (win::FileExists(AutostartShortcut(AppName))) return;
  // The result is dropped; IsAppInRun afterwards tells whether the file came into being.
  CreateShortcut(RunName, AutostartShortcut(AppName), kAutostartDescription);
}

// Only the file's existence counts; its target is not read.
bool IsAppInRun(const std::wstring& AppName) { return win::FileExists(AutostartShortcut(AppName)); }

void DelAppFromRun(const std::wstring& AppName) {
  const std::wstring link = AutostartShortcut(AppName);
  if (win::FileExists(link)) ::DeleteFileW(link.c_str());  // A failure here is not reported.
}

bool CreateShortcut(const std::wstring& target, const std::wstring& linkPath, const std::wstring& description) {
  win::ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put_void()))) {
    return false;
  }
  // These setters change the object in memory only; nothing reaches the disk until Save, so they
  // must come before it.
  link->SetPath(target.c_str());
  link->SetDescription(description.c_str());
  link->SetArguments(kAutostartArguments);
  const auto file = link.query<IPersistFile>();
  if (!file) return false;
  file->Save(linkPath.c_str(), TRUE);
  return true;
}

}  // namespace brv::schedule
