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

}  // namespace brv::catalogue
