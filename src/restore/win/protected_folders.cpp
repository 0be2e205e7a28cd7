/*
 * Asks Windows where this computer keeps its system, program and user folders and fills two
 * records from the answers, one for folders to protect and one for places a restore could use
 * here. A folder the system cannot name is left out of its list or stays an empty string, so
 * callers have to expect gaps. Nothing is kept between calls.
 */
#include "restore/win/protected_folders.hpp"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "common/path_rules.hpp"
#include "mailclient/win/installed_client.hpp"
#include "win/unique_handle.hpp"

namespace brv::catalogue {

namespace {

// KF_FLAG_DONT_VERIFY gives the path even when the folder does not exist; a failed call gives an
// empty string.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  // The system's buffer is freed also when the call fails.
  const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path);
  const win::UniqueCoTaskMem owned(path);
  return SUCCEEDED(result) && path ? std::wstring(path) : std::wstring();
}

void AddKnown(std::vector<std::wstring>& list, REFKNOWNFOLDERID id) {
  std::wstring folder = KnownFolder(id);
  if (!folder.empty()) list.push_back(std::move(folder));
}

}  // namespace

ProtectedFolders SystemProtectedFolders(const std::wstring& settingsFile) {
  ProtectedFolders folders;
  wchar_t buffer[MAX_PATH + 1];
  const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH + 1);
  // On success the length leaves out the closing null. For a buffer too small it is the size
  // needed, which is above MAX_PATH, and the buffer is not used.
  if (length > 0 && length <= MAX_PATH) folders.windows = buffer;
  AddKnown(folders.programFiles, FOLDERID_ProgramFiles);
  AddKnown(folders.programFiles, FOLDERID_ProgramFilesX86);
  AddKnown(folders.programFiles, FOLDERID_ProgramData);
  // The user's own profile goes in before the folder of all profiles, because the parent of the
  // front entry is added below.
  AddKnown(folders.profiles, FOLDERID_Profile);
  AddKnown(folders.profiles, FOLDERID_UserProfiles);
  // The folder of all profiles, where the system cannot name it.
  if (!folders.profiles.empty()) folders.profiles.push_back(ParentFolder(folders.profiles.front()));
  std::wstring module(32768, L'\0');
  const DWORD size = ::GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
  // A size equal to the buffer's means the path was cut off, so it is not used.
  if (size > 0 && size < module.size()) folders.programFolder = ParentFolder(module.substr(0, size));
  folders.settingsFolder = ParentFolder(settingsFile);
  return folders;
}

ThisComputer ThisComputersFolders() {
  ThisComputer here;
  if (mailclient::IsMailClientInstalled()) {
    const mailclient::DiscoveredFolders found = mailclient::DiscoverInstalledMailClient();
    here.installedProgram = found.programDir.value_or(L"");
    here.installedMail = found.mailDir.value_or(L"");
  }
  // The standard places are filled in whether or not the client is installed.
  const std::wstring programFiles = KnownFolder(FOLDERID_ProgramFiles);
  if (!programFiles.empty()) here.standardProgram = WithTrailingBackslash(programFiles) + L"The Bat!";
  const std::wstring roaming = KnownFolder(FOLDERID_RoamingAppData);
  if (!roaming.empty()) here.standardMail = WithTrailingBackslash(roaming) + L"The Bat!";
  here.userProfile = KnownFolder(FOLDERID_Profile);
  here.profilesFolder = KnownFolder(FOLDERID_UserProfiles);
  if (here.profilesFolder.empty()) here.profilesFolder = ParentFolder(here.userProfile);
  return here;
}

}  // namespace brv::catalogue
