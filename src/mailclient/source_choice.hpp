#pragma once
// The manual choice of the three backup sources: the dialogs, the checks of what was chosen and
// the retries after a wrong choice. The window supplies the dialogs and the message boxes.
#include <optional>
#include <string>

#include "lang/message.hpp"
#include "lang/messages.hpp"
#include "mailclient/source_checks.hpp"

namespace brv::mailclient {

inline constexpr lang::Message kSourceChoiceMessages[] = {
    {L"MSG_30", L"TheBat.exe wurde nicht gefunden. Bitte erneut versuchen."},
    {L"MSG_31", L"Files die auf das Data Verzeichnis deuten - konnten nicht gefunden werden."},
    {L"MSG_12",
     L"Bitte stelle sicher, dass Programme keinen Zugriff mehr auf Dateien in dem gew\u00e4hlten "
     L"Verzeichnis haben.\rDa es sonst zu einem Abbruch des Backups kommt!"},
};

inline constexpr const lang::Message& kMsgWrongProgramFile = lang::In(kSourceChoiceMessages, L"MSG_30");
inline constexpr const lang::Message& kMsgNoMailMarkers = lang::In(kSourceChoiceMessages, L"MSG_31");
inline constexpr const lang::Message& kMsgReleaseFolder = lang::In(kSourceChoiceMessages, L"MSG_12");

class SourceDialogs {
 public:
  virtual ~SourceDialogs() = default;
  // JvOpenDialog1 ("TheBat*.exe|TheBat*.exe", existing files only); empty when cancelled.
  virtual std::optional<std::wstring> OpenProgramFile() = 0;
  // Dir_Dialog, starting at `startFolder` when given, else where it was last; empty when cancelled.
  virtual std::optional<std::wstring> ChooseFolder(const std::optional<std::wstring>& startFolder) = 0;
};

// The program folder (without trailing backslash) of the chosen thebat.exe or thebat64.exe;
// empty when the user cancels.
std::optional<std::wstring> ChooseProgramFolder(SourceDialogs& dialogs, lang::Messages& messages);

// A folder holding one of the marker files, with a trailing backslash; empty when cancelled.
std::optional<std::wstring> ChooseMailFolder(SourceDialogs& dialogs, lang::Messages& messages,
                                             const FileExistsCheck& fileExists);

// The user-defined folder, with a trailing backslash; the dialog starts at `currentCaption`
// when that names a folder. Empty when cancelled.
std::optional<std::wstring> ChooseVariableFolder(SourceDialogs& dialogs, lang::Messages& messages,
                                                 const std::wstring& currentCaption,
                                                 const FileExistsCheck& folderExists);

}  // namespace brv::mailclient
