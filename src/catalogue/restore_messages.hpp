/*
 * Pairs each message id with the text used when it is looked up, so a caller hands both to the
 * message source and then fills in the "%s" marks. The number and order of those marks are a
 * contract with the callers' argument lists, and a changed text has to keep them. Several texts
 * are fragments that callers nest into another message.
 */
#pragma once
// The restore's messages: the ids of the language files with their built-in German texts.
namespace brv::catalogue {

// Both pointers refer to string literals, which live as long as the program, so copies of the
// struct are harmless and nothing is to be freed.
struct MessageText {
  const wchar_t* id;
  const wchar_t* builtIn;
};

inline constexpr MessageText kChooseSetFolder{L"MSG_15", L"Verzeichnis w\u00e4hlen in dem das Backup gespeichert ist!"};
// Shown before the mail client is closed, so that the user has read it by then.
inline constexpr MessageText kMailClientClosing{
    L"MSG_1", L"Sollte \"The Bat!\" noch gestartet sein, so wird es jetzt geschlossen!"};
inline constexpr MessageText kImportRegistryQuestion{L"MSG_28", L"The Bat! Registrydaten in die Registry eintragen?"};
// Serves twice: shown to the user and stored as the reason in the report.
inline constexpr MessageText kCancelled{L"MSG_6", L"Vorgang abgebrochen"};
// Opens the closing message; skipped steps and left-over folders follow on lines of their own, and
// those lines alone become the report's reason.
inline constexpr MessageText kRestored{L"MSG_9", L"Backup wiederhergestellt."};

// Nothing changed: a step cannot run. "%s" is one of the four reasons below.
inline constexpr MessageText kCannotRestore{
    L"RESTORE_1", L"Das Backup kann nicht wiederhergestellt werden.\r\n%s\r\nEs wurde nichts ver\u00e4ndert."};
// Takes the step's label and the reason from the archive error, in that order.
inline constexpr MessageText kArchiveUnreadable{L"RESTORE_2", L"%s: Das Archiv l\u00e4sst sich nicht \u00f6ffnen (%s)."};
inline constexpr MessageText kArchiveBadName{L"RESTORE_3",
                                             L"%s: Das Archiv enth\u00e4lt den unzul\u00e4ssigen Namen \"%s\"."};
// Takes the label, the needed and the free megabytes. The needed figure is the sum of the steps so
// far on that volume, so it can exceed the size of the named archive.
inline constexpr MessageText kNoRoom{
    L"RESTORE_4", L"%s: Auf dem Ziellaufwerk fehlt Platz (%s MB n\u00f6tig, %s MB frei)."};
// For a target without a parent folder, such as a drive root, which leaves no place beside it for
// the staged copy.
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
// Takes the original place first and the present place second. It names a single file or folder
// after a failed undo, and a whole previous folder when the recycle bin refused it.
inline constexpr MessageText kPreviousContentAt{L"RESTORE_9", L"Der vorherige Inhalt von %s liegt in %s"};
inline constexpr MessageText kStepSkipped{L"RESTORE_10",
                                          L"Nicht wiederhergestellt, da das Archiv fehlt: %s"};
// Nested into the unpacking message while staging, and into a swap message when a folder for the
// old content cannot be made.
inline constexpr MessageText kCannotStage{L"RESTORE_11", L"Das Verzeichnis %s l\u00e4sst sich nicht anlegen."};
// Takes source and destination. It has no full stop because the swap messages set it in brackets.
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
// The two folder endings are written out in the text and not filled in, so they have to be kept in
// step by hand with the suffixes the folders really get.
inline constexpr MessageText kJournalUnreadable{
    L"RECOVER_6",
    L"Das Protokoll einer unterbrochenen Wiederherstellung ist unlesbar und wurde entfernt. Bitte pr\u00fcfen Sie "
    L"Verzeichnisse mit der Endung .brv-restore oder .brv-previous."};
inline constexpr MessageText kPreviousInRecycleBin{L"RECOVER_7",
                                                   L"Der vorherige Inhalt von %s liegt bereits im Papierkorb"};
inline constexpr MessageText kCannotGiveAccess{L"RESTORE_ACCESS",
                                               L"Die Zugriffsrechte von %s lassen sich nicht setzen"};

}  // namespace brv::catalogue
