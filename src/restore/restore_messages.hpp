/*
 * Keeps the restore's built-in German texts in one table and gives its entries names, so that code
 * passes a constant and not an id. RestoreMsg finds an entry while compiling, and two constants
 * borrow from the backup's table through backup::Msg. The values a caller passes belong to the
 * "%s" places of the text, so a change to their number or order has to be made at the callers too.
 * The headers for restoring into another folder or into this computer's folders name further
 * entries of the same table.
 */
#pragma once
// The restore's messages: the ids of the language files with their built-in German texts.
#include <string_view>

#include "backup/backup_messages.hpp"
#include "lang/message.hpp"

namespace brv::catalogue {

// Inline, so that all translation units share one table and the references below lead to the same
// entries everywhere; its static storage is what lets constexpr references bind to them.
// Neighbouring literals are joined without a gap, so the blank at the end of a piece belongs to
// the sentence and must survive a new line division. Keep the "%s" places of an entry in step with
// its callers.
inline constexpr lang::Message kRestoreMessages[] = {
    {L"MSG_15", L"Verzeichnis w\u00e4hlen in dem das Backup gespeichert ist!"},
    {L"MSG_28", L"The Bat! Registrydaten in die Registry eintragen?"},
    {L"MSG_9", L"Backup wiederhergestellt."},
    // Nothing changed: a step cannot run. "%s" is one of the four reasons below.
    {L"RESTORE_1", L"Das Backup kann nicht wiederhergestellt werden.\r\n%s\r\nEs wurde nichts ver\u00e4ndert."},
    {L"RESTORE_2", L"%s: Das Archiv l\u00e4sst sich nicht \u00f6ffnen (%s)."},
    {L"RESTORE_3", L"%s: Das Archiv enth\u00e4lt den unzul\u00e4ssigen Namen \"%s\"."},
    {L"RESTORE_4", L"%s: Auf dem Ziellaufwerk fehlt Platz (%s MB n\u00f6tig, %s MB frei)."},
    {L"RESTORE_5", L"%s: Das Zielverzeichnis kann nicht ersetzt werden."},
    // Unpacking failed; the staged copies are gone and the present folders untouched.
    {L"RESTORE_6",
     L"Die Wiederherstellung ist fehlgeschlagen.\r\n%s: %s\r\nDie vorhandenen Verzeichnisse sind "
     L"unver\u00e4ndert."},
    // The swap failed and was undone.
    {L"RESTORE_7",
     L"Die Verzeichnisse konnten nicht ausgetauscht werden (%s).\r\nDer vorherige Stand wurde "
     L"wiederhergestellt."},
    // The swap failed and could not be undone completely; "%s" lists the folders to look at.
    {L"RESTORE_8",
     L"Die Verzeichnisse konnten nicht ausgetauscht werden (%s), und der vorherige Stand lie\u00df sich "
     L"nicht vollst\u00e4ndig zur\u00fccklegen. Bitte pr\u00fcfen:\r\n%s"},
    {L"RESTORE_9", L"Der vorherige Inhalt von %s liegt in %s"},
    {L"RESTORE_10", L"Nicht wiederhergestellt, da das Archiv fehlt: %s"},
    {L"RESTORE_11", L"Das Verzeichnis %s l\u00e4sst sich nicht anlegen."},
    {L"RESTORE_12", L"%s l\u00e4sst sich nicht nach %s verschieben"},
    {L"RESTORE_JOURNAL", L"Das Protokoll der Wiederherstellung l\u00e4sst sich nicht schreiben"},
    // A restore cut short, found at the next start.
    {L"RECOVER_1",
     L"Eine Wiederherstellung wurde unterbrochen, w\u00e4hrend sie diese Verzeichnisse "
     L"austauschte:\r\n%s\r\n\r\nJa: den wiederhergestellten Inhalt behalten und den Rest "
     L"entfernen.\r\nNein: den vorherigen Inhalt zur\u00fccklegen."},
    {L"RECOVER_2",
     L"Eine Wiederherstellung wurde beim Auspacken unterbrochen. Diese Verzeichnisse sind "
     L"unver\u00e4ndert, die unfertigen Kopien wurden entfernt:\r\n%s"},
    {L"RECOVER_3", L"Die unterbrochene Wiederherstellung wurde abgeschlossen."},
    {L"RECOVER_4", L"Der vorherige Inhalt wurde zur\u00fcckgelegt."},
    {L"RECOVER_5",
     L"Die unterbrochene Wiederherstellung lie\u00df sich nicht vollst\u00e4ndig aufl\u00f6sen; beim "
     L"n\u00e4chsten Start wird erneut gefragt. Bitte pr\u00fcfen:\r\n%s"},
    {L"RECOVER_6",
     L"Das Protokoll einer unterbrochenen Wiederherstellung ist unlesbar und wurde entfernt. Bitte "
     L"pr\u00fcfen Sie Verzeichnisse mit der Endung .brv-restore oder .brv-previous."},
    {L"RECOVER_NOT_SETTLED",
     L"Eine frühere Wiederherstellung wurde unterbrochen und ist noch nicht abgeschlossen. Bitte zuerst "
     L"entscheiden, welcher Inhalt bleibt; bis dahin wird nichts wiederhergestellt."},
    // A restore cut short before the next operation, and how each door says to settle it.
    {L"RECOVER_PENDING",
     L"Eine Wiederherstellung wurde unterbrochen und ist noch nicht abgeschlossen; bis dahin wird nichts "
     L"gesichert oder wiederhergestellt. Betroffen sind:\r\n%s\r\n\r\n%s"},
    // The ways to settle it that a refusal names.
    {L"RECOVER_HOW_CONSOLE",
     L"\"brimvault recover keep\" beh\u00e4lt den wiederhergestellten Inhalt, \"brimvault recover undo\" "
     L"legt den vorherigen zur\u00fcck. Brimvault fragt beim n\u00e4chsten \u00d6ffnen auch selbst danach."},
    {L"RECOVER_HOW_WINDOW",
     L"Beim n\u00e4chsten Start und vor jedem Backup, das im Fenster beginnt, fragt Brimvault, ob der "
     L"wiederhergestellte Inhalt bleibt oder der vorherige zur\u00fcckkommt."},
    {L"RECOVER_7", L"Der vorherige Inhalt von %s liegt bereits im Papierkorb"},
    {L"RESTORE_ACCESS", L"Die Zugriffsrechte von %s lassen sich nicht setzen"},
    // The confirmation before anything changes: a head line, a line per step and one for the
    // registry, then the question, or the notice that a refused target stops the restore.
    {L"RESTORE_CONFIRM_HEAD", L"Die Wiederherstellung aus %s wird Folgendes tun:"},
    {L"RESTORE_CONFIRM_REPLACE", L"%s wird ersetzt durch den Inhalt von %s."},
    {L"RESTORE_CONFIRM_MERGE",
     L"Der Inhalt von %s wird in %s \u00fcbernommen; vorhandene Dateien gleichen Namens werden ersetzt."},
    {L"RESTORE_CONFIRM_REFUSED", L"ABGELEHNT: %s: %s"},
    {L"RESTORE_CONFIRM_REGISTRY", L"Danach wird gefragt, ob die Registrydaten aus %s eingetragen werden sollen."},
    // What the confirmation says of a part left unticked, of some picked mail folders, and of a
    // restore into another folder.
    {L"RESTORE_CONFIRM_KEPT", L"%s bleibt unver\u00e4ndert."},
    {L"RESTORE_CONFIRM_FOLDERS",
     L"In %s werden nur diese Ordner ersetzt, jeder als Ganzes durch seinen Inhalt in %s: %s. Alles andere "
     L"darin bleibt unver\u00e4ndert."},
    {L"RESTORE_CONFIRM_REGISTRY_KEPT",
     L"Die Registrydaten werden nicht eingetragen; die Registry bleibt unver\u00e4ndert."},
    {L"RESTORE_CONFIRM_INTO", L"Der Inhalt von %s kommt in den neuen Ordner %s."},
    {L"RESTORE_CONFIRM_INTO_FOLDERS", L"Nur diese Ordner aus %s kommen in den neuen Ordner %s: %s."},
    {L"RESTORE_CONFIRM_REGISTRY_COPY", L"Die Registrydaten aus %s werden als Datei %s abgelegt, nicht eingetragen."},
    {L"RESTORE_CONFIRM_INTO_UNTOUCHED",
     L"Die Installation von The Bat! und die Registry bleiben unver\u00e4ndert; The Bat! wird nicht "
     L"geschlossen."},
    {L"RESTORE_CONFIRM_QUESTION", L"Fortfahren?"},
    {L"RESTORE_CONFIRM_BLOCKED", L"Solange ein Ziel abgelehnt wird, wird nichts wiederhergestellt."},
    // The progress window's title while a step is unpacked.
    {L"RESTORE_STEP", L"Teil %s von %s: %s"},
    // Why a target is refused.
    {L"RESTORE_TARGET_RELATIVE", L"kein vollst\u00e4ndiger Pfad"},
    {L"RESTORE_TARGET_ROOT", L"ein ganzes Laufwerk oder eine ganze Freigabe"},
    {L"RESTORE_TARGET_SYSTEM", L"ein Systemverzeichnis (%s) oder ein Verzeichnis dar\u00fcber"},
    {L"RESTORE_TARGET_PROGRAM",
     L"das Verzeichnis von Brimvault oder seiner Einstellungen (%s) oder ein Verzeichnis dar\u00fcber"},
    {L"RESTORE_TARGET_SET", L"enth\u00e4lt das Backup oder liegt in dessen Verzeichnis"},
    {L"RESTORE_TARGET_TWICE", L"schon das Ziel von %s"},
    // The registry export of the set.
    {L"RESTORE_REG_MISSING", L"Keine Registrydaten: %s fehlt."},
    {L"RESTORE_REG_FOREIGN",
     L"Die Registrydaten aus %s werden nicht eingetragen: Die Datei enth\u00e4lt den Schl\u00fcssel %s "
     L"au\u00dferhalb von HKEY_CURRENT_USER\\Software\\RIT."},
    {L"RESTORE_REG_NOT_EXPORT",
     L"Die Registrydaten aus %s werden nicht eingetragen: Die Datei ist kein Registry-Export (%s)."},
    {L"RESTORE_REG_UNREADABLE", L"Die Registrydaten aus %s werden nicht eingetragen: %s"},
    {L"RESTORE_REG_FAILED", L"Das Eintragen der Registrydaten ist fehlgeschlagen (Fehlercode %s)."},
    {L"RESTORE_REG_TIMEOUT", L"Das Eintragen der Registrydaten dauerte zu lange und wurde abgebrochen."},
    {L"RESTORE_REG_NOT_STARTED", L"Das Programm reg.exe lie\u00df sich nicht starten."},
    // Folders restored, registry not: replaces MSG_9 as the final message's first line.
    {L"RESTORE_REG_PARTIAL", L"Die Verzeichnisse wurden wiederhergestellt, die Registrydaten aber nicht:"},
    // A damaged archive found by the full test before anything changes.
    {L"RESTORE_DAMAGED", L"%s: Das Archiv ist besch\u00e4digt (%s)."},
    // The parts, the restore into another folder, and the dialogs to choose them.
    {L"PART_REG", L"Registrydaten"},
    {L"PARTS_LEFT_OUT", L"Auf Wunsch nicht wiederhergestellt: %s"},
    {L"ELSEWHERE_CHOOSE", L"Einen leeren Ordner w\u00e4hlen, in den das Backup wiederhergestellt wird"},
    {L"ELSEWHERE_NOT_EMPTY", L"Der Ordner %s ist nicht leer. Bitte einen leeren Ordner w\u00e4hlen."},
    {L"ELSEWHERE_DONE",
     L"Das Backup wurde in %s wiederhergestellt. Die Installation von The Bat! und die Registry sind "
     L"unver\u00e4ndert."},
    {L"ELSEWHERE_REG_FAILED", L"Die Registrydaten lie\u00dfen sich nicht nach %s kopieren."},
    {L"ELSEWHERE_OPEN", L"Den Ordner im Explorer \u00f6ffnen?"},
    {L"PARTS_TITLE", L"Wiederherstellung"},
    {L"PARTS_HEADING", L"Diese Teile wiederherstellen:"},
    {L"PARTS_OK", L"Wiederherstellen"},
    {L"PARTS_CANCEL", L"Abbrechen"},
    {L"PARTS_ELSEWHERE", L"In anderen Ordner \u2026"},
    {L"PARTS_FOLDERS", L"Ordner w\u00e4hlen \u2026"},
    {L"PARTS_MAIL_ONLY", L"Nur diese Ordner: %s"},
    {L"PARTS_HERE", L"In den Ordner dieses Computers: %s"},
    {L"PARTS_HERE_CHOOSE", L"An einen Ort dieses Computers \u2026"},
    // A set from another computer, restored into this computer's folders.
    {L"HERE_ELSEWHERE",
     L"Dieses Backup stammt von einem anderen Computer oder einer fr\u00fcheren Windows-Installation: Seine Teile "
     L"k\u00f6nnen in die Ordner dieses Computers kommen."},
    {L"HERE_STEP", L"%s kommt in den Ordner dieses Computers: %s"},
    {L"HERE_REG_VALUES", L"Diese Registrywerte werden auf die neuen Ordner gesetzt:"},
    {L"HERE_REG_NONE", L"Kein Registrywert nennt einen der verschobenen Ordner."},
    {L"HERE_REG_CODEPAGE", L"die alte Exportdatei kann die neuen Ordnernamen nicht schreiben"},
    {L"HERE_REG_CHECK", L"die umgeschriebene Datei besteht die Pr\u00fcfung vor dem Eintragen nicht"},
    {L"HERE_REG_FAILED",
     L"Die Registrydaten lassen sich nicht auf die neuen Ordner umschreiben (%s); sie werden nicht eingetragen."},
    {L"HERE_USER_CHOOSE", L"Den Ordner w\u00e4hlen, in den das frei w\u00e4hlbare Verzeichnis wiederhergestellt wird"},
    {L"FOLDERS_TITLE", L"Ordner des Mail-Verzeichnisses"},
    {L"FOLDERS_HINT",
     L"Nur die angehakten Ordner werden ersetzt, jeder als Ganzes; alles andere im Mail-Verzeichnis "
     L"bleibt, wie es ist."},
    {L"FOLDERS_OK", L"\u00dcbernehmen"},
    {L"FOLDERS_WHOLE", L"Ganzes Mail-Verzeichnis"},
    {L"FOLDERS_CANCEL", L"Abbrechen"},
};

// The message `id` of the restore's table; an id missing from it does not build.
consteval const lang::Message& RestoreMsg(std::wstring_view id) { return lang::In(kRestoreMessages, id); }

inline constexpr const lang::Message& kChooseSetFolder = RestoreMsg(L"MSG_15");
// Taken from the backup's table, since this one has no MSG_1 and RestoreMsg would not build with
// it.
inline constexpr const lang::Message& kMailClientClosing = backup::Msg(L"MSG_1");
// A question of its own, put after the confirmation; kConfirmRegistryAsk announces it there.
inline constexpr const lang::Message& kImportRegistryQuestion = RestoreMsg(L"MSG_28");
inline constexpr const lang::Message& kCancelled = backup::Msg(L"MSG_6");
// Speaks of the whole backup, so it does not fit when the folders came back without the registry
// data.
inline constexpr const lang::Message& kRestored = RestoreMsg(L"MSG_9");
// The value is a finished reason on a line of its own, such as kNoRoom. The text ends by saying
// that nothing was changed, so it fits only before the first change.
inline constexpr const lang::Message& kCannotRestore = RestoreMsg(L"RESTORE_1");
// Two values: what the archive belongs to, then the reason in brackets.
inline constexpr const lang::Message& kArchiveUnreadable = RestoreMsg(L"RESTORE_2");
// The second value is the name inside the archive, shown in quotes; one such name is enough for
// the message.
inline constexpr const lang::Message& kArchiveBadName = RestoreMsg(L"RESTORE_3");
// Name, megabytes needed, megabytes free, in this order: "Mail", 500 and 120 read as 500 MB needed
// and 120 MB free.
inline constexpr const lang::Message& kNoRoom = RestoreMsg(L"RESTORE_4");
inline constexpr const lang::Message& kTargetNotReplaceable = RestoreMsg(L"RESTORE_5");
// Promises that the present folders are unchanged, which holds while unpacking goes to staging
// folders and ends with the swap.
inline constexpr const lang::Message& kUnpackFailed = RestoreMsg(L"RESTORE_6");
// Says that the former state is back, so it fits only an undo that succeeded completely;
// kSwapNotUndone is for the rest.
inline constexpr const lang::Message& kSwapUndone = RestoreMsg(L"RESTORE_7");
// The reason comes first, in brackets; the second value is the list of folders to look at and
// starts on its own line.
inline constexpr const lang::Message& kSwapNotUndone = RestoreMsg(L"RESTORE_8");
// First the target, then the folder that now holds its former content; exchanged, the user would
// look in the wrong place.
inline constexpr const lang::Message& kPreviousContentAt = RestoreMsg(L"RESTORE_9");
inline constexpr const lang::Message& kStepSkipped = RestoreMsg(L"RESTORE_10");
inline constexpr const lang::Message& kCannotStage = RestoreMsg(L"RESTORE_11");
// Source, then destination. It has no full stop, so that it can stand as the reason in the
// brackets of kSwapUndone.
inline constexpr const lang::Message& kCannotMove = RestoreMsg(L"RESTORE_12");
// Also without a full stop, to be used as a reason inside another text.
inline constexpr const lang::Message& kCannotWriteJournal = RestoreMsg(L"RESTORE_JOURNAL");
// The text gives the answers their meaning: yes keeps the restored content and removes the rest,
// no puts the former content back. It therefore needs a yes/no question, and code that exchanges
// the two must change the text as well.
inline constexpr const lang::Message& kRecoveryQuestion = RestoreMsg(L"RECOVER_1");
// No question here: a restore cut short while unpacking had not touched the listed folders, so
// there is nothing to choose.
inline constexpr const lang::Message& kRecoveredUnpacking = RestoreMsg(L"RECOVER_2");
// The outcome of a yes to kRecoveryQuestion; kRecoveryPutBack is that of a no.
inline constexpr const lang::Message& kRecoveryKept = RestoreMsg(L"RECOVER_3");
inline constexpr const lang::Message& kRecoveryPutBack = RestoreMsg(L"RECOVER_4");
// Announces that the question comes again at the next start, which is true only while the journal
// stays on disk.
inline constexpr const lang::Message& kRecoveryIncomplete = RestoreMsg(L"RECOVER_5");
// Without a readable journal the folders concerned cannot be listed, so the text names their
// endings instead. These are written out in it and must follow a change to the suffixes the
// restore uses.
inline constexpr const lang::Message& kJournalUnreadable = RestoreMsg(L"RECOVER_6");
inline constexpr const lang::Message& kJournalPending = RestoreMsg(L"RECOVER_NOT_SETTLED");
// Two values: the folders concerned, then a complete text on how to settle it, kSettleOnConsole or
// kSettleInWindow.
inline constexpr const lang::Message& kRestorePending = RestoreMsg(L"RECOVER_PENDING");
// Contains the commands as the user types them, so they must match the words the console accepts.
// "keep" is the yes of kRecoveryQuestion, "undo" the no.
inline constexpr const lang::Message& kSettleOnConsole = RestoreMsg(L"RECOVER_HOW_CONSOLE");
inline constexpr const lang::Message& kSettleInWindow = RestoreMsg(L"RECOVER_HOW_WINDOW");
// A reason without a full stop, like kCannotMove; its value is the folder whose former content is
// meant.
inline constexpr const lang::Message& kPreviousInRecycleBin = RestoreMsg(L"RECOVER_7");
inline constexpr const lang::Message& kCannotGiveAccess = RestoreMsg(L"RESTORE_ACCESS");
// Ends with a colon: the lines of the steps have to follow it.
inline constexpr const lang::Message& kConfirmHead = RestoreMsg(L"RESTORE_CONFIRM_HEAD");
// Target first, then the source of the content. kConfirmMerge has them the other way round, so the
// two cannot share one list of values.
inline constexpr const lang::Message& kConfirmReplace = RestoreMsg(L"RESTORE_CONFIRM_REPLACE");
// Source first, then target. Files of the same name are replaced, which is why a merge is not
// described as leaving the target's files alone.
inline constexpr const lang::Message& kConfirmMerge = RestoreMsg(L"RESTORE_CONFIRM_MERGE");
// The target, then one of the kTarget reasons below, as in "ABGELEHNT: Mail: kein vollständiger
// Pfad".
inline constexpr const lang::Message& kConfirmRefused = RestoreMsg(L"RESTORE_CONFIRM_REFUSED");
// Tells the user that the import is asked about later, so agreeing to the listing does not yet
// agree to the import.
inline constexpr const lang::Message& kConfirmRegistryAsk = RestoreMsg(L"RESTORE_CONFIRM_REGISTRY");
inline constexpr const lang::Message& kConfirmKept = RestoreMsg(L"RESTORE_CONFIRM_KEPT");
// Target, source, then the picked folders. Each of these is replaced as a whole, so files in them
// that the backup lacks do not stay.
inline constexpr const lang::Message& kConfirmFolders = RestoreMsg(L"RESTORE_CONFIRM_FOLDERS");
// Takes no value, unlike kConfirmKept, which names the folder that stays.
inline constexpr const lang::Message& kConfirmRegistryKept = RestoreMsg(L"RESTORE_CONFIRM_REGISTRY_KEPT");
// Source, then the new folder, the reverse of kConfirmReplace.
inline constexpr const lang::Message& kConfirmInto = RestoreMsg(L"RESTORE_CONFIRM_INTO");
// Source, new folder, picked folders; the first two stand the other way round in kConfirmFolders.
inline constexpr const lang::Message& kConfirmIntoFolders = RestoreMsg(L"RESTORE_CONFIRM_INTO_FOLDERS");
// The export's source, then the name of the file it becomes; the text rules out an import.
inline constexpr const lang::Message& kConfirmRegistryCopy = RestoreMsg(L"RESTORE_CONFIRM_REGISTRY_COPY");
// Holds for a restore into another folder, where The Bat! may keep running; a restore into its own
// folders must not show this.
inline constexpr const lang::Message& kConfirmIntoUntouched = RestoreMsg(L"RESTORE_CONFIRM_INTO_UNTOUCHED");
// Closes a listing without refusals. With a refused target kConfirmBlocked takes its place, as
// there is nothing left to agree to.
inline constexpr const lang::Message& kConfirmQuestion = RestoreMsg(L"RESTORE_CONFIRM_QUESTION");
inline constexpr const lang::Message& kConfirmBlocked = RestoreMsg(L"RESTORE_CONFIRM_BLOCKED");
// Number, total, name: 2, 3 and "Mail" give "Teil 2 von 3: Mail".
inline constexpr const lang::Message& kStepOfSteps = RestoreMsg(L"RESTORE_STEP");
// This and the other kTarget reasons are fragments without a capital or a full stop where German
// allows it, because they end the line of kConfirmRefused.
inline constexpr const lang::Message& kTargetRelative = RestoreMsg(L"RESTORE_TARGET_RELATIVE");
inline constexpr const lang::Message& kTargetRoot = RestoreMsg(L"RESTORE_TARGET_ROOT");
// The value is the system folder concerned, not the target: a target above it is refused too,
// since replacing it would take the system folder along.
inline constexpr const lang::Message& kTargetSystem = RestoreMsg(L"RESTORE_TARGET_SYSTEM");
// Like kTargetSystem, the value is the protected folder, which may lie deeper than the target.
inline constexpr const lang::Message& kTargetProgram = RestoreMsg(L"RESTORE_TARGET_PROGRAM");
// Covers both directions: a target that holds the set would replace the backup being read, and one
// inside the set's folder would write into it.
inline constexpr const lang::Message& kTargetHoldsSet = RestoreMsg(L"RESTORE_TARGET_SET");
// The value names the other step with the same target, so that the user can tell which two
// collide.
inline constexpr const lang::Message& kTargetTwice = RestoreMsg(L"RESTORE_TARGET_TWICE");
inline constexpr const lang::Message& kRegistryMissing = RestoreMsg(L"RESTORE_REG_MISSING");
// The file, then the key. A single key outside the named branch keeps the whole file from being
// imported.
inline constexpr const lang::Message& kRegistryForeignKey = RestoreMsg(L"RESTORE_REG_FOREIGN");
// The file, then what shows that it is no export, in brackets.
inline constexpr const lang::Message& kRegistryNotExport = RestoreMsg(L"RESTORE_REG_NOT_EXPORT");
inline constexpr const lang::Message& kRegistryUnreadable = RestoreMsg(L"RESTORE_REG_UNREADABLE");
// For an import that ran and failed; the value is its error code. kRegistryTimedOut and
// kRegistryNotStarted have no code to show and take no value.
inline constexpr const lang::Message& kRegistryFailed = RestoreMsg(L"RESTORE_REG_FAILED");
inline constexpr const lang::Message& kRegistryTimedOut = RestoreMsg(L"RESTORE_REG_TIMEOUT");
inline constexpr const lang::Message& kRegistryNotStarted = RestoreMsg(L"RESTORE_REG_NOT_STARTED");
// Ends with a colon, so a line with the reason must follow, such as kRegistryFailed.
inline constexpr const lang::Message& kRestoredWithoutRegistry = RestoreMsg(L"RESTORE_REG_PARTIAL");
// For an archive that fails the full test, as opposed to kArchiveUnreadable for one that does not
// open; both take the name and then the reason.
inline constexpr const lang::Message& kArchiveDamaged = RestoreMsg(L"RESTORE_DAMAGED");

}  // namespace brv::catalogue
