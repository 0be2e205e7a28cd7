#pragma once
// The notice at the end of a completed backup.
#include <cstdint>
#include <string>

#include "backup/backup_ports.hpp"

namespace brv::backup {

// The notification's texts are the same in every language.
inline constexpr wchar_t kNoticeSource[] = L"Brimvault";
inline constexpr wchar_t kNoticeTitle[] = L"Backup done";
inline constexpr wchar_t kNoticeText[] = L"Your backup was completed successfully.";

// Windows 10 and later get the system's notification, whatever `noStatusMsg` says; older
// systems get MSG_7 in a box unless `noStatusMsg` asks for silence. `details`, on a line of
// its own below the text, says where the set is, its size and how long it took.
void ShowCompletionNotice(uint32_t systemMajorVersion, Notifier& notifier, lang::Messages& messages, bool noStatusMsg,
                          const std::wstring& details = L"");

// "Gespeichert in D:\Backups\05_01_2027#10_00_00: 12,5 MB in 1 min 15 s."
std::wstring CompletionDetails(const lang::Messages& messages, const std::wstring& setFolder, uint64_t bytes,
                               uint64_t seconds);

}  // namespace brv::backup
