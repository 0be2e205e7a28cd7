#pragma once
// The check command's messages: the ids of the language files with their built-in German texts.
#include "restore/restore_messages.hpp"

namespace brv::catalogue {

// The progress window's title while an archive is read.
inline constexpr MessageText kCheckStep{L"CHECK_STEP", L"Pr\u00fcfung, Teil %s von %s: %s"};
inline constexpr MessageText kCheckNoSet{L"CHECK_NO_SET",
                                         L"Das Backup in %s l\u00e4sst sich nicht pr\u00fcfen: %s fehlt."};
inline constexpr MessageText kCheckGood{
    L"CHECK_GOOD",
    L"Das Backup %s ist in Ordnung: Jede Datei der Archive wurde gelesen und gepr\u00fcft, die Registrydaten sind "
    L"lesbar."};
inline constexpr MessageText kCheckDamagedHead{L"CHECK_DAMAGED", L"Das Backup %s ist besch\u00e4digt:"};
inline constexpr MessageText kCheckMembersDamaged{L"CHECK_MEMBERS", L"%s: besch\u00e4digte Dateien: %s"};
inline constexpr MessageText kCheckMoreMembers{L"CHECK_MORE", L"und %s weitere"};
inline constexpr MessageText kCheckUnreadable{L"CHECK_UNREADABLE",
                                              L"%s: Das Archiv l\u00e4sst sich nicht \u00f6ffnen (%s)."};
inline constexpr MessageText kCheckMissing{L"CHECK_MISSING", L"%s: Das Archiv fehlt."};
inline constexpr MessageText kCheckStillRestorable{
    L"CHECK_STILL", L"Ohne die besch\u00e4digten Teile lassen sich weiterhin wiederherstellen: %s."};
// How the door that ran the check restores those parts; the console's texts take the set's name.
inline constexpr MessageText kCheckHowWindow{L"CHECK_HOW_WINDOW",
                                             L"Dazu in der Best\u00e4tigung der Wiederherstellung nur diese ankreuzen."};
inline constexpr MessageText kCheckHowConsole{
    L"CHECK_HOW_CONSOLE", L"Dazu: brimvault restore %s /only mit diesen Teilen (mail, program, user, registry)."};
// A damaged mail archive: its folders that hold no damaged file, and how to restore only them.
inline constexpr MessageText kCheckMailSound{L"CHECK_MAIL_SOUND",
                                             L"Im Mail-Verzeichnis sind %s von %s Ordnern unbesch\u00e4digt: %s."};
inline constexpr MessageText kCheckMailHowWindow{
    L"CHECK_MAIL_HOW_WINDOW", L"Sie lassen sich einzeln wiederherstellen: in der Best\u00e4tigung \u201eOrdner "
                              L"w\u00e4hlen \u2026\u201c und dort nur diese ankreuzen."};
inline constexpr MessageText kCheckMailHowConsole{
    L"CHECK_MAIL_HOW_CONSOLE",
    L"Sie lassen sich einzeln wiederherstellen: brimvault restore %s /only mail /folder ORDNER."};
inline constexpr MessageText kCheckNothingRestorable{L"CHECK_NOTHING",
                                                     L"Kein Teil dieses Backups l\u00e4sst sich wiederherstellen."};
// Behind the date of a set that the last check found damaged.
inline constexpr MessageText kCheckDamagedMark{L"LIST_DAMAGED", L"(besch\u00e4digt)"};

}  // namespace brv::catalogue
