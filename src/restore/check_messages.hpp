#pragma once
// The check command's messages: the ids of the language files with their built-in German texts.
#include "lang/message.hpp"

namespace brv::catalogue {

inline constexpr lang::Message kCheckMessages[] = {
    // The progress window's step while an archive is read.
    {L"CHECK_STEP", L"Pr\u00fcfung, Teil %s von %s: %s"},
    {L"CHECK_NO_SET", L"Das Backup in %s l\u00e4sst sich nicht pr\u00fcfen: %s fehlt."},
    {L"CHECK_GOOD",
     L"Das Backup %s ist in Ordnung: Jede Datei der Archive wurde gelesen und gepr\u00fcft, die "
     L"Registrydaten sind lesbar."},
    {L"CHECK_DAMAGED", L"Das Backup %s ist besch\u00e4digt:"},
    {L"CHECK_MEMBERS", L"%s: besch\u00e4digte Dateien: %s"},
    {L"CHECK_MORE", L"und %s weitere"},
    {L"CHECK_UNREADABLE", L"%s: Das Archiv l\u00e4sst sich nicht \u00f6ffnen (%s)."},
    {L"CHECK_MISSING", L"%s: Das Archiv fehlt."},
    {L"CHECK_STILL", L"Ohne die besch\u00e4digten Teile lassen sich weiterhin wiederherstellen: %s."},
    // How the door that ran the check restores those parts; the console's texts take the set's name.
    {L"CHECK_HOW_WINDOW", L"Dazu in der Best\u00e4tigung der Wiederherstellung nur diese ankreuzen."},
    {L"CHECK_HOW_CONSOLE", L"Dazu: brimvault restore %s /only mit diesen Teilen (mail, program, user, registry)."},
    // A damaged mail archive: its folders that hold no damaged file, and how to restore only them.
    {L"CHECK_MAIL_SOUND", L"Im Mail-Verzeichnis sind %s von %s Ordnern unbesch\u00e4digt: %s."},
    {L"CHECK_MAIL_HOW_WINDOW",
     L"Sie lassen sich einzeln wiederherstellen: in der Best\u00e4tigung \u201eOrdner w\u00e4hlen \u2026\u201c und "
     L"dort nur diese ankreuzen."},
    {L"CHECK_MAIL_HOW_CONSOLE",
     L"Sie lassen sich einzeln wiederherstellen: brimvault restore %s /only mail /folder ORDNER."},
    {L"CHECK_NOTHING", L"Kein Teil dieses Backups l\u00e4sst sich wiederherstellen."},
    // Behind the date of a set that the last check found damaged.
    {L"LIST_DAMAGED", L"(besch\u00e4digt)"},
};

inline constexpr const lang::Message& kCheckStep = lang::In(kCheckMessages, L"CHECK_STEP");
inline constexpr const lang::Message& kCheckNoSet = lang::In(kCheckMessages, L"CHECK_NO_SET");
inline constexpr const lang::Message& kCheckGood = lang::In(kCheckMessages, L"CHECK_GOOD");
inline constexpr const lang::Message& kCheckDamagedHead = lang::In(kCheckMessages, L"CHECK_DAMAGED");
inline constexpr const lang::Message& kCheckMembersDamaged = lang::In(kCheckMessages, L"CHECK_MEMBERS");
inline constexpr const lang::Message& kCheckMoreMembers = lang::In(kCheckMessages, L"CHECK_MORE");
inline constexpr const lang::Message& kCheckUnreadable = lang::In(kCheckMessages, L"CHECK_UNREADABLE");
inline constexpr const lang::Message& kCheckMissing = lang::In(kCheckMessages, L"CHECK_MISSING");
inline constexpr const lang::Message& kCheckStillRestorable = lang::In(kCheckMessages, L"CHECK_STILL");
inline constexpr const lang::Message& kCheckHowWindow = lang::In(kCheckMessages, L"CHECK_HOW_WINDOW");
inline constexpr const lang::Message& kCheckHowConsole = lang::In(kCheckMessages, L"CHECK_HOW_CONSOLE");
inline constexpr const lang::Message& kCheckMailSound = lang::In(kCheckMessages, L"CHECK_MAIL_SOUND");
inline constexpr const lang::Message& kCheckMailHowWindow = lang::In(kCheckMessages, L"CHECK_MAIL_HOW_WINDOW");
inline constexpr const lang::Message& kCheckMailHowConsole = lang::In(kCheckMessages, L"CHECK_MAIL_HOW_CONSOLE");
inline constexpr const lang::Message& kCheckNothingRestorable = lang::In(kCheckMessages, L"CHECK_NOTHING");
inline constexpr const lang::Message& kCheckDamagedMark = lang::In(kCheckMessages, L"LIST_DAMAGED");

}  // namespace brv::catalogue
