#pragma once
// The three folders a backup packs, in the order the run takes them, with their ticks and
// the message for a folder that is gone.
#include <array>
#include <string>

#include "backup/backup_messages.hpp"
#include "backup/backup_ports.hpp"
#include "backup/backup_state.hpp"
#include "backup/set_description.hpp"

namespace brv::backup {

struct SourceStep {
  BackupSource source;
  bool (BackupWindows::*ticked)() const;
  std::wstring BackupState::*folder;  // read when the step runs: the main window may reload it
  const lang::Message& missing;
  const lang::Message& leftOut;  // the source's name in the list of what a set lacks
  const lang::Message& part;     // its name in the steps of progress
};

inline const std::array<SourceStep, 3> kSourceSteps = {{
    {BackupSource::mail, &BackupWindows::MailTicked, &BackupState::ClientMailDir, Msg(L"MSG_2"),
     Msg(L"BCK_LEFT_OUT_MAIL"), Msg(L"PART_MAIL")},
    {BackupSource::program, &BackupWindows::ProgramTicked, &BackupState::ClientProgDir, Msg(L"MSG_3"),
     Msg(L"BCK_LEFT_OUT_PROGRAM"), Msg(L"PART_PROG")},
    {BackupSource::variable, &BackupWindows::VariableTicked, &BackupState::VariableDir, Msg(L"MSG_5"),
     Msg(L"BCK_LEFT_OUT_VARIABLE"), Msg(L"PART_USER")},
}};

}  // namespace brv::backup
