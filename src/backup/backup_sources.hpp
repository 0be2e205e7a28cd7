#pragma once
// The three folders a backup packs, in the order the run takes them, with their ticks and
// the message for a folder that is gone.
#include <array>
#include <string>

#include "backup/backup_ports.hpp"
#include "backup/backup_state.hpp"
#include "backup/set_description.hpp"

namespace brv::backup {

struct SourceStep {
  BackupSource source;
  bool (BackupWindows::*ticked)() const;
  std::wstring BackupState::*folder;  // read when the step runs: the main window may reload it
  const wchar_t* missingMessageId;
  const wchar_t* missingMessage;  // built-in text of the message
  const wchar_t* leftOutId;       // the source's name in the list of what a set lacks
  const wchar_t* leftOut;
  const wchar_t* partId;  // the source's name in the steps of progress, as the restore names it
  const wchar_t* part;
};

inline const std::array<SourceStep, 3> kSourceSteps = {{
    {BackupSource::mail, &BackupWindows::MailTicked, &BackupState::ClientMailDir, L"MSG_2",
     L"The Bat!-Mail Verzeichnis nicht vorhanden! Abbruch!", L"BCK_LEFT_OUT_MAIL", L"Mail-Verzeichnis",
     L"PART_MAIL", L"Mail-Verzeichnis"},
    {BackupSource::program, &BackupWindows::ProgramTicked, &BackupState::ClientProgDir, L"MSG_3",
     L"The Bat! Verzeichnis nicht vorhanden! Abbruch!", L"BCK_LEFT_OUT_PROGRAM", L"Programmverzeichnis",
     L"PART_PROG", L"Programmverzeichnis"},
    {BackupSource::variable, &BackupWindows::VariableTicked, &BackupState::VariableDir, L"MSG_5",
     L"\"Frei w\u00e4hlbares Verzeichnis\" nicht vorhanden! Abbruch!", L"BCK_LEFT_OUT_VARIABLE",
     L"Frei w\u00e4hlbares Verzeichnis", L"PART_USER", L"Frei w\u00e4hlbares Verzeichnis"},
}};

}  // namespace brv::backup
