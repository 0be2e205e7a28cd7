#pragma once
// The settings window's and the daily run's messages: each id of the language files with its built-in German text.
#include <string_view>

#include "lang/message.hpp"

namespace brv::schedule {

inline constexpr lang::Message kScheduleMessages[] = {
    {L"MSG_13", L"Kein Backup-Verzeichnis angegeben!"},
    {L"MSG_14", L"Bitte sicherstellen, dass das Verzeichnis jederzeit verf\u00fcgbar und beschreibbar ist!"},
    {L"MSG_19", L"Autobackup beenden"},
    {L"MSG_20", L"Autobackup starten"},
    {L"KEEP_ALL", L"Aufbewahrung: alle Sets behalten"},
    {L"KEEP_NEWEST", L"Aufbewahrung: die neuesten %1 Sets"},
    {L"KEEP_NEWEST_ONE", L"Aufbewahrung: nur das neueste Set"},
    {L"KEEP_THIN", L"Aufbewahrung: ausd\u00fcnnen (%1 Tage, %2 Wochen, %3 Monate)"},
    {L"KEEP_BAD_NUMBER", L"Bitte bei \"%1\" eine ganze Zahl von %2 bis %3 eingeben."},
    {L"KEEP_REFUSED", L"Aufbewahrung: aus, %1 ist ung\u00fcltig"},
    {L"SCHED_UNSAFE_PLACE",
     L"Brimvault liegt an einem Ort, den auch Benutzer ohne Administratorrechte \u00e4ndern "
     L"k\u00f6nnen:\r\n\r\n%1\r\n\r\nDas automatische Backup startet Brimvault bei jeder Anmeldung mit "
     L"Administratorrechten, ohne zu fragen. Wer die Programmdatei dort austauscht, erhielte diese Rechte. "
     L"Brimvault sollte deshalb in einem gesch\u00fctzten Ordner wie \"Programme\" (C:\\Program Files) "
     L"liegen.\r\n\r\nDas automatische Backup trotzdem einschalten?"},
    {L"SCHED_TASK_ELSEWHERE",
     L"Der Start bei der Anmeldung ist f\u00fcr ein anderes Programm eingetragen:\r\n\r\n%1\r\n\r\nDieses "
     L"Brimvault ist:\r\n\r\n%2\r\n\r\nDer Eintrag bleibt, wie er ist. Um ihn auf dieses Programm "
     L"umzustellen, das automatische Backup aus- und wieder einschalten."},
    {L"SCHED_TASK_NOT_REGISTERED",
     L"Brimvault konnte nicht f\u00fcr den Start bei der Anmeldung eingetragen werden. Das t\u00e4gliche "
     L"Backup l\u00e4uft nur, solange Brimvault ge\u00f6ffnet ist."},
    {L"SCHED_TASK_NOT_DELETED", L"Der Start von Brimvault bei der Anmeldung lie\u00df sich nicht austragen."},
};

// The message `id` of this table; an id missing from it does not build.
consteval const lang::Message& Msg(std::wstring_view id) { return lang::In(kScheduleMessages, id); }

}  // namespace brv::schedule
