#pragma once
// The backup's messages: each id of the language files with its built-in German text.
#include <string_view>

#include "lang/message.hpp"

namespace brv::backup {

inline constexpr lang::Message kBackupMessages[] = {
    {L"MSG_1", L"Sollte \"The Bat!\" noch gestartet sein, so wird es jetzt geschlossen!"},
    {L"MSG_6", L"Vorgang abgebrochen"},
    {L"MSG_7", L"Backup erfolgreich!"},
    {L"MSG_16", L"Verzeichnis w\u00e4hlen in dem das Backup gespeichert werden soll!"},
    {L"MSG_29", L"Backup ist fehlgeschlagen!"},
    {L"MSG_32", L"Konnte keine Installation von TheBat! finden!"},
    {L"BCK_INSIDE_SOURCE",
     L"Der Backup-Ordner %1 liegt im gesicherten Ordner %2. Jedes Backup w\u00fcrde die fr\u00fcheren mit "
     L"einpacken. Bitte einen anderen Backup-Ordner w\u00e4hlen. Abbruch!"},
    {L"BCK_LEFT_OUT", L"Diese Ordner sind nicht im Backup enthalten:"},
    {L"BCK_LINK_NOT_FOLLOWED", L"Verkn\u00fcpfung, nicht gefolgt"},
    {L"BCK_FOLDER_SKIPPED", L"nicht lesbar, ausgelassen"},
    {L"BCK_GROWN", L"Diese Dateien wuchsen w\u00e4hrend des Backups; gesichert ist ihr Stand beim \u00d6ffnen:"},
    {L"BCK_REUSE_REFUSED",
     L"Das vorige Backup hielt f\u00fcr diese Dateien andere Daten als die Dateien; sie wurden neu gepackt:"},
    {L"BCK_RECYCLED", L"Der unvollst\u00e4ndige Backup-Ordner %1 wurde in den Papierkorb verschoben."},
    {L"HIST_NO_STD_DIR", L"Das Backup wurde nicht gestartet: Der Standard-Backup-Ordner %1 ist nicht vorhanden."},
    {L"BCK_NOT_RECORDED",
     L"Das Backup %1 ist vollst\u00e4ndig und gepr\u00fcft, lie\u00df sich aber nicht in die Liste "
     L"eintragen:\r\n%2\r\n\r\nSobald die Einstellungsdatei wieder beschreibbar ist, l\u00e4sst es sich "
     L"unter \"Backups verwalten\" mit \"Suchen\" (Fehlende Backups in die Liste einf\u00fcgen) aufnehmen."},
    {L"BCK_NO_ROOM", L"Das Backup wurde nicht gestartet: Es braucht voraussichtlich %1, in %2 sind nur %3 frei."},
    {L"BCK_NO_ROOM_ASK",
     L"Das Backup braucht voraussichtlich %1, in %2 sind aber nur %3 frei.\r\n\r\nTrotzdem starten?"},
    {L"BCK_INCOMPLETE", L"Das Backup %1 ist unvollst\u00e4ndig. Nicht gesichert:"},
    {L"BCK_INCOMPLETE_KEPT", L"\u00c4ltere Backups werden deshalb nicht entfernt."},
    {L"MAILCLIENT_RETRY", L"Wiederholen"},
    {L"MAILCLIENT_CANCEL", L"Abbrechen"},
    {L"MAILCLIENT_QUESTION_OPEN", L"The Bat! wartet auf eine Antwort: Eine eigene Frage ist offen"},
    {L"MAILCLIENT_NOT_RESPONDING", L"The Bat! reagiert nicht"},
    {L"MAILCLIENT_DID_NOT_CLOSE", L"The Bat! hat sich auf die Bitte hin nicht beendet"},
    {L"MAILCLIENT_SKIPPED", L"Das Backup wurde ausgelassen: The Bat! war nach 10 Minuten noch ge\u00f6ffnet (%1)."},
    {L"MAILCLIENT_STILL_OPEN", L"The Bat! ist noch ge\u00f6ffnet, deshalb wurde nichts geschrieben: %1."},
    {L"MAILCLIENT_NO_PROGRAM", L"das System nannte seine Programmdatei nicht"},
    {L"MAILCLIENT_NO_SHELL", L"es gibt keinen Desktop, der es mit Ihren normalen Rechten starten k\u00f6nnte"},
    {L"MAILCLIENT_NOT_RESTARTED",
     L"The Bat! wurde daf\u00fcr geschlossen und lie\u00df sich nicht wieder starten (%1). Bitte starten "
     L"Sie es selbst."},
    {L"MAILCLIENT_LEFT_CLOSED", L"The Bat! bleibt geschlossen, bis die genannten Verzeichnisse gepr\u00fcft sind."},
    {L"OP_BUSY_UNKNOWN",
     L"Brimvault f\u00fchrt in einem anderen Fenster oder Befehl schon einen Vorgang aus. Bitte dessen "
     L"Ende abwarten und dann wiederholen."},
    {L"OP_BUSY",
     L"Brimvault f\u00fchrt schon einen Vorgang aus: %1, seit %2. Bitte dessen Ende abwarten und dann "
     L"wiederholen."},
    {L"OP_KIND_BACKUP", L"ein Backup"},
    {L"OP_KIND_RESTORE", L"eine Wiederherstellung"},
    {L"OP_KIND_CHECK", L"eine Pr\u00fcfung"},
    {L"OP_KIND_RECOVERY", L"der Abschluss einer unterbrochenen Wiederherstellung"},
    {L"MSG_2", L"The Bat!-Mail Verzeichnis nicht vorhanden! Abbruch!"},
    {L"BCK_LEFT_OUT_MAIL", L"Mail-Verzeichnis"},
    {L"MSG_3", L"The Bat! Verzeichnis nicht vorhanden! Abbruch!"},
    {L"BCK_LEFT_OUT_PROGRAM", L"Programmverzeichnis"},
    {L"MSG_5", L"\"Frei w\u00e4hlbares Verzeichnis\" nicht vorhanden! Abbruch!"},
    {L"BCK_LEFT_OUT_VARIABLE", L"Frei w\u00e4hlbares Verzeichnis"},
    {L"BCK_LEFT_OUT_REGISTRY", L"Registry-Zweig HKEY_CURRENT_USER\\Software\\RIT"},
    // The steps of progress, with the sources named as the restore names them.
    {L"STEP_OF", L"Teil %1 von %2: %3"},
    {L"STEP_TEST", L"%1 (Test)"},
    {L"PART_MAIL", L"Mail-Verzeichnis"},
    {L"PART_PROG", L"Programmverzeichnis"},
    {L"PART_USER", L"Frei w\u00e4hlbares Verzeichnis"},
    // Below the completion notice: where the set is, its size and how long it took.
    {L"BCK_DONE_DETAILS", L"Gespeichert in %1: %2 in %3."},
    {L"NUM_THOUSANDS", L"."},
    {L"NUM_DECIMAL", L","},
};

// The message `id` of this table; an id missing from it does not build.
consteval const lang::Message& Msg(std::wstring_view id) { return lang::In(kBackupMessages, id); }

}  // namespace brv::backup
