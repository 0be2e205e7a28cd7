#pragma once
// Checks of the folders and files that the user picks as The Bat!'s.
#include <array>
#include <functional>
#include <string>

namespace brv::mailclient {

// A folder holding at least one of these files is taken for The Bat!'s mail folder.
inline constexpr std::array<const wchar_t*, 3> kMailMarkerFiles = {L"Account.CFN", L"CONFIG.CDB", L"AccOrder.CFG"};

// Whether the file name (without folder) is The Bat!'s program file, in any letter case.
bool IsMailClientProgramFile(const std::wstring& fileName);

// The name after the last backslash or slash.
std::wstring FileNameOf(const std::wstring& path);
// The folder of a file path, without a trailing backslash.
std::wstring FolderOf(const std::wstring& path);

using FileExistsCheck = std::function<bool(const std::wstring&)>;
bool HasMailMarkerFile(const std::wstring& folder, const FileExistsCheck& fileExists);

}  // namespace brv::mailclient
