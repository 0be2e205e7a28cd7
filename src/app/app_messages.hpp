/*
 * Pairs each message id with a German text in one compile-time table and finds entries in it
 * through Msg. A caller names an id, gets a reference into the table, passes it to
 * lang::Messages::Text for the wording to show, and fills the placeholders with FillIn. The backup
 * operation does this for its retention texts, and the console listing takes its state words from
 * here. Because the lookup runs while compiling, an id can be renamed only together with its uses.
 * The table is constant and shared by all files that include it, so the references stay valid for
 * the whole run.
 */
#pragma once
// The messages of the main window's own commands, the history and the console: each id of the language files with its
// built-in German text.
#include <string_view>

#include "lang/message.hpp"

namespace brv {

inline constexpr lang::Message kAppMessages[] = {
    {L"MSG_17", L"Kein The Bat! Verzeichnis gefunden!\rEventuell manuell w\u00e4hlen..."},
    {L"MSG_18", L"Kein The Bat!-Mail Verzeichnis gefunden!\rEventuell manuell w\u00e4hlen..."},
    {L"MSG_21", L"Bitte Verzeichnis w\u00e4hlen"},
    {L"MSG_24", L"Backups verwalten"},
    {L"MSG_25", L"Liste ausblenden"},
    {L"HIST_LAST_RUN", L"Letzter Lauf: %1, %2 \u2013 %3"},
    {L"HIST_MANUAL", L"Backup"},
    {L"HIST_DAILY", L"t\u00e4gliches Backup"},
    {L"HIST_CATCH_UP", L"nachgeholtes Backup"},
    {L"HIST_RESTORE", L"Wiederherstellung"},
    {L"HIST_COMPLETED", L"abgeschlossen"},
    {L"HIST_FAILED", L"fehlgeschlagen"},
    {L"HIST_CANCELLED", L"abgebrochen"},
    {L"HIST_SKIPPED", L"ausgelassen"},
    {L"HIST_ALERT_TITLE", L"Automatisches Backup %1"},
    {L"HIST_ALERT_BOX", L"Das automatische Backup vom %1 ist nicht gelungen (%2):\r\n\r\n%3"},
    {L"TRAY_OPEN", L"\u00d6ffnen"},
    {L"TRAY_BACKUP", L"Jetzt sichern"},
    {L"TRAY_EXIT", L"Beenden"},
    {L"TRAY_EXIT_ASK",
     L"Wird Brimvault beendet, macht es keine t\u00e4glichen Backups mehr, bis es wieder gestartet "
     L"wird.\r\n\r\nTrotzdem beenden?"},
    {L"CATCHUP_ASK",
     L"Das t\u00e4gliche Backup von %1 wurde vers\u00e4umt. Jetzt nachholen?\r\n\r\nThe Bat! wird "
     L"daf\u00fcr geschlossen, falls es l\u00e4uft. \"Sp\u00e4ter heute\" fragt in einer Stunde wieder."},
    {L"CATCHUP_NOW", L"Jetzt sichern"},
    {L"CATCHUP_LATER", L"Sp\u00e4ter heute"},
    {L"CATCHUP_SKIP", L"Heute auslassen"},
    {L"CATCHUP_TITLE", L"Vers\u00e4umtes t\u00e4gliches Backup"},
    {L"CATCHUP_SOON",
     L"Das vers\u00e4umte Backup von %1 beginnt in %2 Sekunden.\r\nThe Bat! wird daf\u00fcr geschlossen, "
     L"falls es l\u00e4uft."},
    {L"CATCHUP_BEGINS",
     L"Das vers\u00e4umte Backup von %1 beginnt jetzt.\r\nThe Bat! wird daf\u00fcr geschlossen, falls es "
     L"l\u00e4uft."},
    {L"HIST_NO_STD_DIR_SET", L"Das Backup wurde nicht gestartet: Es ist kein Standard-Backup-Ordner festgelegt."},
    {L"HIST_WAITED",
     L"Das Backup wartete 30 Minuten auf das Ende eines anderen Vorgangs oder das Schlie\u00dfen eines "
     L"Fensters. Es l\u00e4uft, sobald es kann."},
    {L"HIST_NO_ANSWER",
     L"Die Frage nach dem vers\u00e4umten Backup blieb 30 Minuten unbeantwortet. Es l\u00e4uft jetzt."},
    {L"HIST_USER_SKIPPED", L"Auf Wunsch f\u00fcr heute ausgelassen."},
    {L"HIST_LAST_TODAY", L"Das letzte gelungene Backup war heute (%1)."},
    {L"HIST_LAST_ONE", L"Das letzte gelungene Backup liegt 1 Tag zur\u00fcck (%1)."},
    {L"HIST_LAST_DAYS", L"Das letzte gelungene Backup liegt %1 Tage zur\u00fcck (%2)."},
    {L"HIST_LAST_NONE", L"Es gibt noch kein gelungenes Backup."},
    {L"HIST_CHECK", L"Pr\u00fcfung"},
    {L"HIST_RETENTION", L"Aufbewahrungsregel"},
    {L"HIST_REMOVED", L"entfernt"},
    {L"BCK_RETENTION_REMOVED", L"Die Aufbewahrungsregel hat diese Backups endg\u00fcltig gel\u00f6scht:"},
    {L"BCK_RETENTION_FREED", L"%1 (%2 frei geworden)"},
    {L"HIST_INCOMPLETE", L"unvollst\u00e4ndig"},
    {L"CLI_NOTHING_TO_RECOVER", L"Keine Wiederherstellung wartet auf einen Abschluss."},
    {L"CLI_INTO_RELATIVE", L"/into braucht einen vollst\u00e4ndigen Pfad wie D:\\Wiederherstellung, nicht \"%1\"."},
    {L"CLI_INTO_DEVICE", L"%1 nennt ein Ger\u00e4t von Windows, keinen Ordner."},
    {L"CLI_INTO_UNREACHABLE", L"%1 ist nicht erreichbar: %2"},
    {L"CLI_INTO_NOT_MADE", L"Der Ordner %1 l\u00e4sst sich nicht anlegen: %2"},
    {L"BCK_RETENTION_OFF",
     L"Die Aufbewahrungsregel war bei diesem Backup ausgeschaltet, es wurde nichts entfernt: Der Wert %1 "
     L"in der Einstellungsdatei ist keine ganze Zahl im erlaubten Bereich. Bitte die Regel in den "
     L"Einstellungen neu w\u00e4hlen."},
    {L"HIST_ALERT_NOTE", L"Beim automatischen Backup vom %1 ist etwas zu beachten:\r\n\r\n%2"},
    {L"DAILY_CLOSE_SOON",
     L"Das t\u00e4gliche Backup schlie\u00dft The Bat! in %1 Sekunden. Bitte speichern Sie, was noch offen "
     L"ist. Sp\u00e4ter: in einer Stunde erneut."},
    {L"DAILY_CLOSE_NOW", L"Jetzt sichern"},
    {L"DAILY_CLOSE_LATER", L"Sp\u00e4ter"},
    {L"DAILY_CLOSE_SKIP", L"Heute auslassen"},
    {L"CLI_USAGE",
     L"Aufruf: brimvault BEFEHL\r\n  backup [/to ORDNER]  ein Backup in den Ordner (sonst in den "
     L"Standard-Backup-Ordner)\r\n  list                 die Backups mit Datum, Gr\u00f6\u00dfe und "
     L"Zustand\r\n  check BACKUP         ein Backup vollst\u00e4ndig pr\u00fcfen (Ordner oder Name im "
     L"Katalog)\r\n  restore BACKUP [/only mail,program,user,registry] [/folder "
     L"ORDNER-IM-MAIL-VERZEICHNIS]\r\n          [/into ORDNER | /here] [/yes]\r\n                       "
     L"wiederherstellen; ohne /yes nur zeigen, was gesch\u00e4he; /here: in die\r\n                       "
     L"Ordner von The Bat! auf diesem Computer\r\n  recover keep|undo    eine "
     L"unterbrochene Wiederherstellung abschlie\u00dfen (keep) oder den\r\n                       "
     L"vorherigen Inhalt zur\u00fccklegen (undo)\r\n  history [N]          die letzten N Zeilen des "
     L"Verlaufs (10)\r\n  help                 dieser Text\r\nEnde: 0 erledigt, 1 fehlgeschlagen, 2 "
     L"falscher Aufruf, 3 abgelehnt, 4 abgebrochen"},
    {L"CLI_WRONG_USE", L"Falscher Aufruf: %1"},
    {L"CLI_LIST_EMPTY", L"Der Katalog enth\u00e4lt keine Backups."},
    {L"CLI_HISTORY_EMPTY", L"Noch kein Lauf aufgezeichnet."},
    {L"CLI_HISTORY_UNREADABLE", L"Der Verlauf %1 l\u00e4sst sich nicht lesen: %2"},
    {L"CLI_NO_SET", L"Kein Backup \"%1\" gefunden."},
    {L"CLI_NO_FOLDER", L"Den Ordner %1 gibt es nicht."},
    {L"CLI_DRY_RUN", L"Nichts ge\u00e4ndert. Mit /yes wird so wiederhergestellt."},
    {L"CLI_NO_PARTS", L"Keiner der mit /only gew\u00e4hlten Teile ist in diesem Backup."},
    {L"CLI_NO_MAIL_FOLDER", L"Das Mail-Verzeichnis des Backups hat keinen Ordner %1."},
    {L"CLI_E_NO_COMMAND", L"kein Befehl angegeben"},
    {L"CLI_E_UNKNOWN_COMMAND", L"unbekannter Befehl \"%1\""},
    {L"CLI_E_NO_ARGUMENTS", L"%1 nimmt keine weiteren Angaben"},
    {L"CLI_E_COUNT", L"history erwartet eine Zahl von 1 bis 100000, nicht \"%1\""},
    {L"CLI_E_ONE_SET", L"%1 erwartet genau ein Backup"},
    {L"CLI_E_UNKNOWN_OPTION", L"unbekannte Option \"%1\""},
    {L"CLI_E_TWICE", L"%1 doppelt angegeben"},
    {L"CLI_E_VALUE", L"%1 erwartet einen Wert"},
    {L"CLI_E_UNKNOWN_PART", L"unbekannter Teil \"%1\" nach /only (mail, program, user, registry)"},
    {L"CLI_E_PART_TWICE", L"Teil \"%1\" doppelt nach /only"},
    {L"CLI_E_FOLDER_MAIL", L"/folder braucht den Teil mail"},
    {L"CLI_E_RECOVER", L"recover erwartet keep oder undo"},
    {L"CLI_E_HERE_INTO", L"/here und /into schlie\u00dfen einander aus"},
    {L"CLI_HERE_USER",
     L"Der Ort des frei w\u00e4hlbaren Verzeichnisses %1 auf diesem Computer ist nicht bekannt: Bitte \u00fcber das Fenster "
     L"wiederherstellen oder mit /only auslassen."},
    {L"CLI_COMPLETE", L"vollst\u00e4ndig"},
    {L"CLI_DAMAGED", L"besch\u00e4digt"},
    {L"CLI_HALF", L"halb geschrieben"},
    {L"CLI_UNAVAILABLE", L"nicht erreichbar"},
    {L"CLI_MISSING", L"verschwunden"},
    // The console companion's, when it cannot start brimvault.exe.
    {L"CLI_NEEDS_ADMIN",
     L"Dieser Befehl braucht Administratorrechte: bitte in einer Konsole \"Als Administrator\" ausf\u00fchren."},
    {L"CLI_CANNOT_START", L"brimvault.exe l\u00e4sst sich nicht starten: %1"},
    // What "/yes" answered to a question the console printed.
    {L"CLI_ANSWER_YES", L"Antwort: Ja (/yes)"},
    {L"CLI_ANSWER_NO", L"Antwort: Nein (ohne /yes)"},
    // The status at a glance: moments, ages and sizes in the program's words, the footer, the
    // tray icon's tooltip and menu, the notification of an unattended run.
    {L"STATUS_TODAY", L"heute %1"},
    {L"STATUS_YESTERDAY", L"gestern %1"},
    {L"STATUS_TOMORROW", L"morgen %1"},
    {L"STATUS_AGE_NOW", L"gerade eben"},
    {L"STATUS_AGE_MINUTES", L"vor %1 Min."},
    {L"STATUS_AGE_HOURS", L"vor %1 Std."},
    {L"STATUS_AGE_DAY", L"vor 1 Tag"},
    {L"STATUS_AGE_DAYS", L"vor %1 Tagen"},
    {L"STATUS_LAST_BACKUP", L"Letztes Backup: %1"},
    {L"STATUS_NO_BACKUP", L"Letztes Backup: noch keines"},
    {L"STATUS_NEXT_RUN", L"N\u00e4chstes t\u00e4gliches Backup: %1"},
    {L"STATUS_FOOTER", L"Letztes Backup: %1 (%2) \u2013 %3"},
    {L"STATUS_FOOTER_GOOD", L"; zuletzt gelungen: %1"},
    {L"STATUS_FOOTER_NO_GOOD", L"; noch keines gelungen"},
    {L"STATUS_NEXT_STEP", L"Ein Klick auf das Symbol \u00f6ffnet Brimvault; dort steht, was zu tun ist."},
};

// The message `id` of this table; an id missing from it does not build.
consteval const lang::Message& Msg(std::wstring_view id) { return lang::In(kAppMessages, id); }

}  // namespace brv
