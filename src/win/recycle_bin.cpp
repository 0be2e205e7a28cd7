#include "win/recycle_bin.hpp"

#include <windows.h>
#include <shellapi.h>

#include <optional>

#include "win/unique_handle.hpp"

namespace brv::win {

namespace {

constexpr wchar_t kBinSettings[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\Volume\\";

// Files below the folder; links are counted, not entered, as the bin moves them.
std::uint64_t TreeBytes(const std::wstring& folder) {
  std::uint64_t total = 0;
  WIN32_FIND_DATAW found{};
  UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return 0;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                             !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    total += folderEntry ? TreeBytes(folder + L"\\" + name)
                         : (std::uint64_t(found.nFileSizeHigh) << 32 | found.nFileSizeLow);
  } while (::FindNextFileW(search.get(), &found));
  return total;
}

std::optional<DWORD> ReadDword(HKEY key, const wchar_t* name) {
  DWORD value = 0, size = sizeof value, type = 0;
  if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return std::nullopt;
  return value;
}

}  // namespace

bool RecycleBinTakes(const RecycleFacts& facts) {
  return facts.fixedLocalDrive && !facts.nukeOnDelete && facts.folderBytes <= facts.binCapacity;
}

RecycleFacts RecycleFactsFor(const std::wstring& folder) {
  RecycleFacts facts;
  wchar_t volume[MAX_PATH + 1];
  if (!::GetVolumePathNameW(folder.c_str(), volume, MAX_PATH + 1)) return facts;
  facts.fixedLocalDrive = ::GetDriveTypeW(volume) == DRIVE_FIXED;
  ULARGE_INTEGER total{};
  if (!::GetDiskFreeSpaceExW(volume, nullptr, &total, nullptr)) return facts;
  // Without a setting of its own the bin holds about a twentieth of the drive; less is assumed
  // rather than more, so a folder near the limit stays rather than being lost.
  facts.binCapacity = total.QuadPart / 20;
  wchar_t name[MAX_PATH + 1];
  if (::GetVolumeNameForVolumeMountPointW(volume, name, MAX_PATH + 1)) {
    // "\\?\Volume{GUID}\": the bin's settings are kept under the GUID.
    const std::wstring text = name;
    const size_t open = text.find(L'{'), close = text.find(L'}');
    if (open != std::wstring::npos && close != std::wstring::npos) {
      HKEY key = nullptr;
      const std::wstring path = kBinSettings + text.substr(open, close - open + 1);
      if (::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        const UniqueHkey owned(key);
        if (const auto megabytes = ReadDword(key, L"MaxCapacity")) facts.binCapacity = std::uint64_t(*megabytes) << 20;
        facts.nukeOnDelete = ReadDword(key, L"NukeOnDelete").value_or(0) != 0;
      }
    }
  }
  facts.folderBytes = TreeBytes(folder);
  return facts;
}

bool RecycleOrKeep(const std::wstring& folder, const std::function<RecycleFacts(const std::wstring&)>& facts) {
  if (!RecycleBinTakes(facts(folder))) return false;
  // The shell takes a list of paths, each ended by a NUL and the list by a second one.
  std::wstring from = folder;
  from.append(2, L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  // Should the bin refuse after all, the shell asks before it deletes anything for good.
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
  // Previous folders can be gigabytes: the shell shows its progress meanwhile.
  operation.hwnd = ::GetActiveWindow();
  const int result = ::SHFileOperationW(&operation);
  const DWORD left = ::GetFileAttributesW(folder.c_str());
  return result == 0 && !operation.fAnyOperationsAborted && left == INVALID_FILE_ATTRIBUTES;
}

}  // namespace brv::win
