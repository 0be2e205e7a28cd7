#pragma once
// The restore's messages: the ids of the language files with their built-in German texts.
namespace brv::catalogue {

struct MessageText {
  const wchar_t* id;
  const wchar_t* builtIn;
};

inline constexpr MessageText kChooseSetFolder{L"MSG_15", L"Verzeichnis w\u00e4hlen in dem das Backup gespeichert ist!"};
inline constexpr MessageText kMailClientClosing{
    L"MSG_1", L"Sollte \"The Bat!\" noch gestartet sein, so wird es jetzt geschlossen!"};
inline constexpr MessageText kImportRegistryQuestion{L"MSG_28", L"The Bat! Registrydaten in die Registry eintragen?"};
inline constexpr MessageText kCancelled{L"MSG_6", L"Vorgang abgebrochen"};
inline constexpr MessageText kRestored{L"MSG_9", L"Backup wiederhergestellt."};

// Nothing changed: a step cannot run. "%s" is one of the four reasons below.
inline constexpr MessageText kCannotRestore{
    L"RESTORE_1", L"Das Backup kann nicht wiederhergestellt werden.\r\n%s\r\nEs wurde nichts ver\u00e4ndert."};
inline constexpr MessageText kArchiveUnreadable{L"RESTORE_2", L"%s: Das Archiv l\u00e4sst sich nicht \u00f6ffnen (%s)."};
inline constexpr MessageText kArchiveBadName{L"RESTORE_3",
                                             L"%s: Das Archiv enth\u00e4lt den unzul\u00e4ssigen Namen \"%s\"."};
inline constexpr MessageText kNoRoom{
    L"RESTORE_4", L"%s: Auf dem Ziellaufwerk fehlt Platz (%s MB n\u00f6tig, %s MB frei)."};
inline constexpr MessageText kTargetNotReplaceable{L"RESTORE_5",
                                                   L"%s: Das Zielverzeichnis kann nicht ersetzt werden."};
// Unpacking failed; the staged copies are gone and the present folders untouched.
inline constexpr MessageText kUnpackFailed{
    L"RESTORE_6",
    L"Die Wiederherstellung ist fehlgeschlagen.\r\n%s: %s\r\nDie vorhandenen Verzeichnisse sind unver\u00e4ndert."};
// The swap failed and was undone.
inline constexpr MessageText kSwapUndone{
    L"RESTORE_7",
    L"Die Verzeichnisse konnten nicht ausgetauscht werden (%s).\r\nDer vorherige Stand wurde wiederhergestellt."};
// The swap failed and could not be undone completely; "%s" lists the folders to look at.
inline constexpr MessageText kSwapNotUndone{
    L"RESTORE_8",
    L"Die Verzeichnisse konnten nicht ausgetauscht werden (%s), und der vorherige Stand lie\u00df sich nicht "
    L"vollst\u00e4ndig zur\u00fccklegen. Bitte pr\u00fcfen:\r\n%s"};
inline constexpr MessageText kPreviousContentAt{L"RESTORE_9", L"Der vorherige Inhalt von %s liegt in %s"};
inline constexpr MessageText kStepSkipped{L"RESTORE_10",
                                          L"Nicht wiederhergestellt, da das Archiv fehlt: %s"};
inline constexpr MessageText kCannotStage{L"RESTORE_11", L"Das Verzeichnis %s l\u00e4sst sich nicht anlegen."};
inline constexpr MessageText kCannotMove{L"RESTORE_12", L"%s l\u00e4sst sich nicht nach %s verschieben"};
inline constexpr MessageText kCannotWriteJournal{L"RESTORE_JOURNAL",
                                                 L"Das Protokoll der Wiederherstellung l\u00e4sst sich nicht schreiben"};
// A restore cut short, found at the next start.
inline constexpr MessageText kRecoveryQuestion{
    L"RECOVER_1",
    L"Eine Wiederherstellung wurde unterbrochen, w\u00e4hrend sie diese Verzeichnisse austauschte:\r\n%s\r\n\r\n"
    L"Ja: den wiederhergestellten Inhalt behalten und den Rest entfernen.\r\n"
    L"Nein: den vorherigen Inhalt zur\u00fccklegen."};
inline constexpr MessageText kRecoveredUnpacking{
    L"RECOVER_2",
    L"Eine Wiederherstellung wurde beim Auspacken unterbrochen. Diese Verzeichnisse sind unver\u00e4ndert, die "
    L"unfertigen Kopien wurden entfernt:\r\n%s"};
inline constexpr MessageText kRecoveryKept{L"RECOVER_3",
                                           L"Die unterbrochene Wiederherstellung wurde abgeschlossen."};
inline constexpr MessageText kRecoveryPutBack{L"RECOVER_4", L"Der vorherige Inhalt wurde zur\u00fcckgelegt."};
inline constexpr MessageText kRecoveryIncomplete{
    L"RECOVER_5",
    L"Die unterbrochene Wiederherstellung lie\u00df sich nicht vollst\u00e4ndig aufl\u00f6sen; beim n\u00e4chsten "
    L"Start wird erneut gefragt. Bitte pr\u00fcfen:\r\n%s"};
inline constexpr MessageText kJournalUnreadable{
    L"RECOVER_6",
    L"Das Protokoll einer unterbrochenen Wiederherstellung ist unlesbar und wurde entfernt. Bitte pr\u00fcfen Sie "
    L"Verzeichnisse mit der Endung .brv-restore oder .brv-previous."};
inline constexpr MessageText kJournalPending{
    L"RECOVER_NOT_SETTLED",
    L"Eine frühere Wiederherstellung wurde unterbrochen und ist noch nicht abgeschlossen. Bitte zuerst "
    L"entscheiden, welcher Inhalt bleibt; bis dahin wird nichts wiederhergestellt."};
// A restore cut short before the next operation, and how each door says to settle it.
inline constexpr MessageText kRestorePending{
    L"RECOVER_PENDING",
    L"Eine Wiederherstellung wurde unterbrochen und ist noch nicht abgeschlossen; bis dahin wird nichts "
    L"gesichert oder wiederhergestellt. Betroffen sind:\r\n%s\r\n\r\n%s"};
// The ways to settle it that a refusal names.
inline constexpr MessageText kSettleOnConsole{
    L"RECOVER_HOW_CONSOLE",
    L"\"brimvault recover keep\" beh\u00e4lt den wiederhergestellten Inhalt, \"brimvault recover undo\" legt den "
    L"vorherigen zur\u00fcck. Brimvault fragt beim n\u00e4chsten \u00d6ffnen auch selbst danach."};
inline constexpr MessageText kSettleInWindow{
    L"RECOVER_HOW_WINDOW",
    L"Beim n\u00e4chsten Start und vor jedem Backup, das im Fenster beginnt, fragt Brimvault, ob der "
    L"wiederhergestellte Inhalt bleibt oder der vorherige zur\u00fcckkommt."};

inline constexpr MessageText kPreviousInRecycleBin{L"RECOVER_7",
                                                   L"Der vorherige Inhalt von %s liegt bereits im Papierkorb"};
inline constexpr MessageText kCannotGiveAccess{L"RESTORE_ACCESS",
                                               L"Die Zugriffsrechte von %s lassen sich nicht setzen"};

// The confirmation before anything changes: a head line, a line per step and one for the
// registry, then the question, or the notice that a refused target stops the restore.
inline constexpr MessageText kConfirmHead{L"RESTORE_CONFIRM_HEAD",
                                          L"Die Wiederherstellung aus %s wird Folgendes tun:"};
inline constexpr MessageText kConfirmReplace{L"RESTORE_CONFIRM_REPLACE",
                                             L"%s wird ersetzt durch den Inhalt von %s."};
inline constexpr MessageText kConfirmMerge{
    L"RESTORE_CONFIRM_MERGE",
    L"Der Inhalt von %s wird in %s \u00fcbernommen; vorhandene Dateien gleichen Namens werden ersetzt."};
inline constexpr MessageText kConfirmRefused{L"RESTORE_CONFIRM_REFUSED", L"ABGELEHNT: %s: %s"};
inline constexpr MessageText kConfirmRegistryAsk{
    L"RESTORE_CONFIRM_REGISTRY",
    L"Danach wird gefragt, ob die Registrydaten aus %s eingetragen werden sollen."};
// What the confirmation says of a part left unticked, of some picked mail folders, and of a
// restore into another folder.
inline constexpr MessageText kConfirmKept{L"RESTORE_CONFIRM_KEPT", L"%s bleibt unver\u00e4ndert."};
inline constexpr MessageText kConfirmFolders{
    L"RESTORE_CONFIRM_FOLDERS",
    L"In %s werden nur diese Ordner ersetzt, jeder als Ganzes durch seinen Inhalt in %s: %s. Alles andere darin "
    L"bleibt unver\u00e4ndert."};
inline constexpr MessageText kConfirmRegistryKept{
    L"RESTORE_CONFIRM_REGISTRY_KEPT", L"Die Registrydaten werden nicht eingetragen; die Registry bleibt unver\u00e4ndert."};
inline constexpr MessageText kConfirmInto{L"RESTORE_CONFIRM_INTO", L"Der Inhalt von %s kommt in den neuen Ordner %s."};
inline constexpr MessageText kConfirmIntoFolders{L"RESTORE_CONFIRM_INTO_FOLDERS",
                                                 L"Nur diese Ordner aus %s kommen in den neuen Ordner %s: %s."};
inline constexpr MessageText kConfirmRegistryCopy{
    L"RESTORE_CONFIRM_REGISTRY_COPY",
    L"Die Registrydaten aus %s werden als Datei %s abgelegt, nicht eingetragen."};
inline constexpr MessageText kConfirmIntoUntouched{
    L"RESTORE_CONFIRM_INTO_UNTOUCHED",
    L"Die Installation von The Bat! und die Registry bleiben unver\u00e4ndert; The Bat! wird nicht geschlossen."};
inline constexpr MessageText kConfirmQuestion{L"RESTORE_CONFIRM_QUESTION", L"Fortfahren?"};
inline constexpr MessageText kConfirmBlocked{
    L"RESTORE_CONFIRM_BLOCKED", L"Solange ein Ziel abgelehnt wird, wird nichts wiederhergestellt."};
// The progress window's title while a step is unpacked.
inline constexpr MessageText kStepOfSteps{L"RESTORE_STEP", L"Teil %s von %s: %s"};

// Why a target is refused.
inline constexpr MessageText kTargetRelative{L"RESTORE_TARGET_RELATIVE", L"kein vollst\u00e4ndiger Pfad"};
inline constexpr MessageText kTargetRoot{L"RESTORE_TARGET_ROOT", L"ein ganzes Laufwerk oder eine ganze Freigabe"};
inline constexpr MessageText kTargetSystem{L"RESTORE_TARGET_SYSTEM",
                                           L"ein Systemverzeichnis (%s) oder ein Verzeichnis dar\u00fcber"};
inline constexpr MessageText kTargetProgram{
    L"RESTORE_TARGET_PROGRAM",
    L"das Verzeichnis von Brimvault oder seiner Einstellungen (%s) oder ein Verzeichnis dar\u00fcber"};
inline constexpr MessageText kTargetHoldsSet{L"RESTORE_TARGET_SET",
                                             L"enth\u00e4lt das Backup oder liegt in dessen Verzeichnis"};
inline constexpr MessageText kTargetTwice{L"RESTORE_TARGET_TWICE", L"schon das Ziel von %s"};

// The registry export of the set.
inline constexpr MessageText kRegistryMissing{L"RESTORE_REG_MISSING", L"Keine Registrydaten: %s fehlt."};
inline constexpr MessageText kRegistryForeignKey{
    L"RESTORE_REG_FOREIGN",
    L"Die Registrydaten aus %s werden nicht eingetragen: Die Datei enth\u00e4lt den Schl\u00fcssel %s au\u00dferhalb "
    L"von HKEY_CURRENT_USER\\Software\\RIT."};
inline constexpr MessageText kRegistryNotExport{
    L"RESTORE_REG_NOT_EXPORT",
    L"Die Registrydaten aus %s werden nicht eingetragen: Die Datei ist kein Registry-Export (%s)."};
inline constexpr MessageText kRegistryUnreadable{
    L"RESTORE_REG_UNREADABLE", L"Die Registrydaten aus %s werden nicht eingetragen: %s"};
inline constexpr MessageText kRegistryFailed{L"RESTORE_REG_FAILED",
                                             L"Das Eintragen der Registrydaten ist fehlgeschlagen (Fehlercode %s)."};
inline constexpr MessageText kRegistryTimedOut{
    L"RESTORE_REG_TIMEOUT", L"Das Eintragen der Registrydaten dauerte zu lange und wurde abgebrochen."};
inline constexpr MessageText kRegistryNotStarted{L"RESTORE_REG_NOT_STARTED",
                                                 L"Das Programm reg.exe lie\u00df sich nicht starten."};
// Folders restored, registry not: replaces MSG_9 as the final message's first line.
inline constexpr MessageText kRestoredWithoutRegistry{
    L"RESTORE_REG_PARTIAL",
    L"Die Verzeichnisse wurden wiederhergestellt, die Registrydaten aber nicht:"};
// A damaged archive found by the full test before anything changes.
inline constexpr MessageText kArchiveDamaged{L"RESTORE_DAMAGED", L"%s: Das Archiv ist besch\u00e4digt (%s)."};

}  // namespace brv::catalogue
