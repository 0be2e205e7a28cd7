#!/usr/bin/env python3
"""Writes the two built-in language files german.lng and english.lng next to this script.

The files are Windows-1252 text with CR LF line ends and no line end after the last line.
Run it again after changing a text here; the generated files are committed. A new message also
gets its row, with the same German text, in its subsystem's table in the code (app/message_tables.hpp
lists the tables); the app tests check every row against both files.
"""
import os

# (section, key, German, English), in file order.
WINDOW_TEXTS = [
    ("tb_form", "close_label.Hint", "Beenden", "Close"),
    ("tb_form", "CloseButton.Caption", "Beenden", "Close"),
    ("tb_form", "mini_label.Hint", "Fenster minimieren", "Minimize Window"),
    ("tb_form", "bck_save.Caption", "Backup starten", "Start Backup"),
    ("tb_form", "bck_restore.Caption", "Backups verwalten", "Manage Backups"),
    ("tb_form", "update_label.Caption", "Update check", "Update Check"),
    ("tb_form", "k9_dir_label.Caption", "K9 nicht gefunden", "K9 not found"),
    ("tb_form", "variable_dir_label.Caption", "Bitte Verzeichnis wählen", "Choose Directory..."),
    ("tb_form", "menu_img.Hint", "Einstellungen", "Settings"),
    ("tb_form", "ProgramDir_titel.Caption", "Pfad zur The Bat! Installation:", "TheBat! Program Directory:"),
    ("tb_form", "WorkingDirectory_titel.Caption", "Pfad zum Daten-Verzeichnis:", "Mail Directory:"),
    ("tb_form", "variable_titel.Caption", "Frei wählbares Verzeichnis (zb.: Anti-Spam Plugins):",
     "User-Defined Directory (e.g.: Anti-Spam-Plugins):"),
    ("tb_form", "JvLabel1.Caption", "Verfügbare Backups:", "Available Backups:"),
    ("tb_form", "restore_bck_button.Caption", "Ausführen", "Execute"),
    ("tb_form", "restore_bck_label.Caption", "Markiertes Backup wiederherstellen", "Restore selected Backup"),
    ("tb_form", "check_backup_button.Caption", "Prüfen", "Check"),
    ("tb_form", "check_backup_label.Caption", "Markiertes Backup prüfen", "Check selected Backup"),
    ("tb_form", "keep_backup_button.Caption", "Behalten", "Keep"),
    ("tb_form", "keep_backup_label.Caption", "Markiertes Backup behalten", "Keep selected Backup"),
    ("tb_form", "del_backup_button.Caption", "Ausführen", "Execute"),
    ("tb_form", "del_backup_label.Caption", "Markiertes Backup löschen", "Delete Backup"),
    ("tb_form", "search_backup.Caption", "Suchen", "Search"),
    ("tb_form", "search_backup_label.Caption", "Fehlende Backups in die Liste einfügen",
     "Search for Backup that is not in the List"),
    ("tb_form", "RegBckButton.Caption", "Registry sichern", "Registry backup"),
    ("ext_form", "JvLabel3.Caption", "Auto-Backup jeden Tag um:", "Auto-Backup every Day at:"),
    ("ext_form", "auto_button.Caption", "Autobackup starten", "Activate"),
    ("ext_form", "titel_label.Caption", "Einstellungen", "Settings"),
    ("ext_form", "std_dir_checked.Caption", "Standard-Verzeichnis für Backups verwenden:",
     "Use this Standard-Directory for Backups:"),
    ("ext_form", "autoDir_label.Caption", "Bitte Verzeichnis wählen", "Choose Directory"),
    ("ext_form", "no_msg_check.Caption", "Manuelle Backups ohne Statusmeldung",
     "Create manual Backups without Status Message "),
    ("ext_form", "close_tb_bck_check.Caption", "Brimvault nach manuell erstelltem Backup schließen",
     "Close Brimvault after creating a Backup manually"),
    ("frmProgress", "JvSpeedButton4.Caption", "Abbrechen", "Cancel"),
    # The retention rule's dialog behind the settings window's link.
    ("keep_form", "keep_title.Caption", "Aufbewahrung der Backups", "Keeping backups"),
    ("keep_form", "keep_note.Caption",
     "Nach jedem gelungenen Backup werden ältere Sets im Standard-Verzeichnis endgültig gelöscht, wie hier "
     "gewählt. Das neue Set und das vorige bleiben immer.",
     "After every completed backup, older sets in the standard folder are deleted for good as chosen here. "
     "The new set and the one before it always stay."),
    ("keep_form", "keep_all.Caption", "Alle Sets behalten", "Keep all sets"),
    ("keep_form", "keep_newest.Caption", "Die neuesten N Sets behalten", "Keep the newest N sets"),
    ("keep_form", "keep_last_label.Caption", "N:", "N:"),
    ("keep_form", "keep_thin.Caption", "Ausdünnen", "Thin out"),
    ("keep_form", "keep_days_label.Caption", "Jedes Set der letzten D Tage, D:", "Every set of the last D days, D:"),
    ("keep_form", "keep_weeks_label.Caption", "Danach das neueste jeder Woche für W Wochen, W:",
     "Then the newest of each week for W weeks, W:"),
    ("keep_form", "keep_months_label.Caption", "Danach das neueste jedes Monats für M Monate, M:",
     "Then the newest of each month for M months, M:"),
    ("keep_form", "keep_ok.Caption", "OK", "OK"),
    ("keep_form", "keep_cancel.Caption", "Abbrechen", "Cancel"),
]

# (id, German, English), in file order.
MESSAGES = [
    ("MSG_1", 'Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!',
     "If TheBat! is currently running, it will be close now!"),
    ("MSG_2", "The Bat!-Mail Verzeichnis nicht vorhanden! Abbruch!", "TheBat! Mail Directory is not available! Abort!"),
    ("MSG_3", "The Bat! Verzeichnis nicht vorhanden! Abbruch!", "TheBat! Program Directory is not available! Abort!"),
    ("MSG_4", "K9 Verzeichnis nicht vorhanden! Abbruch!", "K9 Program Directory is not available! Abort!"),
    ("MSG_5", '"Frei wählbares Verzeichnis" nicht vorhanden! Abbruch!', '"User-Defined Folder" is not available! Abort!'),
    ("MSG_6", "Vorgang abgebrochen", "Procedure aborted"),
    ("MSG_7", "Backup erfolgreich!", "Backup successfull!"),
    ("MSG_8", 'Sollte "K9" noch gestarte sein, so wird es jetzt geschlossen!',
     'If "K9" is currently running, it will be close now!'),
    ("MSG_9", "Backup wiederhergestellt.", "Backup restored."),
    ("MSG_10", "Diese Version ist die aktuellste!", "You got the newest Version!"),
    ("MSG_11", "Eine neue Version ist verfügbar! Weiter?", "New Version is available! Continue?"),
    ("MSG_12",
     "Bitte sicherstellen, dass Programme keinen Zugriff mehr auf Dateien in dem gewählten Verzeichnis haben."
     "~~Da es sonst zu einem Abbruch des Backups kommt!",
     "Guarantee please, that other Programs have no more Access to Files in the selected Directory."
     "~~Otherwise the Backup will be aborted!"),
    ("MSG_13", "Kein Backup-Verzeichnis angegeben!", "No Backup Directory selected!"),
    ("MSG_14", "Bitte sicherstellen, dass das Verzeichnis jederzeit verfügbar und beschreibbar ist!",
     "Guarantee please, that the Directory is available and recordable anytime!"),
    ("MSG_15", "Verzeichnis wählen in dem das Backup gespeichert ist!", "Choose the Directory of the stored Backup!"),
    ("MSG_16", "Verzeichnis wählen in dem das Backup gespeichert werden soll!",
     "Choose the Directory where the Backup will be stored!"),
    ("MSG_17", "Kein The Bat! Verzeichnis gefunden!~~Eventuell manuell wählen...",
     "TheBat! Program Directory not found!~~Please choose manually..."),
    ("MSG_18", "Kein The Bat!-Mail Verzeichnis gefunden!~~Eventuell manuell wählen...",
     "TheBat! Mail Directory not found!~~Please choose manually..."),
    ("MSG_19", "Autobackup deaktivieren", "Deactivate Auto-Backup"),
    ("MSG_20", "Autobackup aktivieren", "Activate Auto-Backup"),
    ("MSG_21", "Bitte Verzeichnis wählen", "Please choose Directory"),
    ("MSG_22", "Soll das Backup wirklich gelöscht werden?", "Do you really want to delete the Backup?"),
    ("MSG_23",
     'Das angegebene Verzeichnis ist im Pfad von "The Bat! Programm-Verzeichnis" welches schon gesichert wird '
     "und somit das angegeben Verzeichnis mit einschließt. Option wird deaktiviert",
     "The selected Directory is inside of the TheBat! Program Directory which becomes already secured. "
     "Option is deactivated"),
    ("MSG_24", "Backups verwalten", "Manage Backups"),
    ("MSG_25", "Liste ausblenden", "Hide Backup List"),
    ("MSG_26", 'Das Backup "%s" ist Fehlerhaft - soll es gelöscht werden?', 'The Backup "%s" is damaged - delete this Backup?'),
    ("MSG_27", "Backup steht schon in der Liste!", "The Backup already exists in the List!"),
    ("MSG_28", '"The Bat! RegistryDaten" in die Registry eintragen?',
     '"The Bat! Registry-Informationen" on the Registry put down?'),
    ("MSG_29", "Backup ist fehlgeschlagen!", "Backup failed! "),
    ("MSG_30", "TheBat.exe wurde nicht gefunden. Bitte erneut versuchen.", "TheBat.exe was not found. Please try again."),
    ("MSG_31", "Files die auf das Data Verzeichnis deuten - konnten nicht gefunden werden.",
     "Files pointing to the data directory - could not be found."),
    ("MSG_32", "Konnte keine Installation von TheBat! finden!", "Could not find installation of TheBat!"),
    ("BCK_INSIDE_SOURCE",
     "Der Backup-Ordner %1 liegt im gesicherten Ordner %2. Jedes Backup würde die früheren mit einpacken. "
     "Bitte einen anderen Backup-Ordner wählen. Abbruch!",
     "The backup folder %1 lies inside %2, a folder being backed up. Every backup would pack the earlier ones "
     "again. Please choose another backup folder. Cancelled!"),
    ("BCK_LEFT_OUT", "Diese Ordner sind nicht im Backup enthalten:", "These folders are not in the backup:"),
    ("BCK_LINK_NOT_FOLLOWED", "Verknüpfung, nicht gefolgt", "link, not followed"),
    ("BCK_FOLDER_SKIPPED", "nicht lesbar, ausgelassen", "could not be read, left out"),
    ("BCK_GROWN", "Diese Dateien wuchsen während des Backups; gesichert ist ihr Stand beim Öffnen:",
     "These files grew during the backup; it holds them as they were when opened:"),
    ("BCK_REUSE_REFUSED", "Das vorige Backup hielt für diese Dateien andere Daten als die Dateien; sie wurden neu gepackt:",
     "The previous backup held other data for these files than the files themselves; they were packed anew:"),
    ("BCK_RECYCLED", "Der unvollständige Backup-Ordner %1 wurde in den Papierkorb verschoben.",
     "The incomplete backup folder %1 was moved to the recycle bin."),
    ("LIST_1", "Vom:", "Date:"),
    ("LIST_2", "Größe kb:", "Size KB:"),
    # The restore's own messages: why a set cannot be restored and what became of the folders.
    ("RESTORE_1", "Das Backup kann nicht wiederhergestellt werden.~~%s~~Es wurde nichts verändert.",
     "The Backup cannot be restored.~~%s~~Nothing has been changed."),
    ("RESTORE_2", "%s: Das Archiv lässt sich nicht öffnen (%s).", "%s: the archive cannot be opened (%s)."),
    ("RESTORE_3", '%s: Das Archiv enthält den unzulässigen Namen "%s".',
     '%s: the archive holds the unacceptable name "%s".'),
    ("RESTORE_4", "%s: Auf dem Ziellaufwerk fehlt Platz (%s MB nötig, %s MB frei).",
     "%s: not enough room on the target drive (%s MB needed, %s MB free)."),
    ("RESTORE_5", "%s: Das Zielverzeichnis kann nicht ersetzt werden.", "%s: the target folder cannot be replaced."),
    ("RESTORE_6", "Die Wiederherstellung ist fehlgeschlagen.~~%s: %s~~Die vorhandenen Verzeichnisse sind unverändert.",
     "The restore failed.~~%s: %s~~The present folders are unchanged."),
    ("RESTORE_7", "Die Verzeichnisse konnten nicht ausgetauscht werden (%s).~~Der vorherige Stand wurde wiederhergestellt.",
     "The folders could not be swapped (%s).~~The previous state has been put back."),
    ("RESTORE_8",
     "Die Verzeichnisse konnten nicht ausgetauscht werden (%s), und der vorherige Stand ließ sich nicht "
     "vollständig zurücklegen. Bitte prüfen:~~%s",
     "The folders could not be swapped (%s), and the previous state could not be put back completely. "
     "Please check:~~%s"),
    ("RESTORE_9", "Der vorherige Inhalt von %s liegt in %s", "The previous content of %s is in %s"),
    ("RESTORE_10", "Nicht wiederhergestellt, da das Archiv fehlt: %s", "Not restored, since its archive is missing: %s"),
    ("RESTORE_11", "Das Verzeichnis %s lässt sich nicht anlegen.", "The folder %s cannot be created."),
    ("RESTORE_12", "%s lässt sich nicht nach %s verschieben", "%s cannot be moved to %s"),
    # The restore's confirmation, its refused targets, the set's registry export and the step
    # shown in the progress window.
    ("RESTORE_CONFIRM_HEAD", "Die Wiederherstellung aus %s wird Folgendes tun:", "The restore from %s will do the following:"),
    ("RESTORE_CONFIRM_REPLACE", "%s wird ersetzt durch den Inhalt von %s.", "%s will be replaced by the content of %s."),
    ("RESTORE_CONFIRM_MERGE",
     "Der Inhalt von %s wird in %s übernommen; vorhandene Dateien gleichen Namens werden ersetzt.",
     "The content of %s will be merged into %s; present files of the same name are replaced."),
    ("RESTORE_CONFIRM_REFUSED", "ABGELEHNT: %s: %s", "REFUSED: %s: %s"),
    ("RESTORE_CONFIRM_REGISTRY", "Danach wird gefragt, ob die Registrydaten aus %s eingetragen werden sollen.",
     "Afterwards you will be asked whether to import the registry data from %s."),
    ("RESTORE_CONFIRM_QUESTION", "Fortfahren?", "Continue?"),
    ("RESTORE_CONFIRM_BLOCKED", "Solange ein Ziel abgelehnt wird, wird nichts wiederhergestellt.",
     "As long as a target is refused, nothing is restored."),
    ("RESTORE_STEP", "Teil %s von %s: %s", "Part %s of %s: %s"),
    ("RESTORE_TARGET_RELATIVE", "kein vollständiger Pfad", "not a complete path"),
    ("RESTORE_TARGET_ROOT", "ein ganzes Laufwerk oder eine ganze Freigabe", "a whole drive or share"),
    ("RESTORE_TARGET_SYSTEM", "ein Systemverzeichnis (%s) oder ein Verzeichnis darüber",
     "a system folder (%s) or a folder above it"),
    ("RESTORE_TARGET_PROGRAM", "das Verzeichnis von Brimvault oder seiner Einstellungen (%s) oder ein Verzeichnis darüber",
     "the folder of Brimvault or of its settings (%s) or a folder above it"),
    ("RESTORE_TARGET_SET", "enthält das Backup oder liegt in dessen Verzeichnis",
     "holds the backup or lies inside its folder"),
    ("RESTORE_TARGET_TWICE", "schon das Ziel von %s", "already the target of %s"),
    ("RESTORE_REG_MISSING", "Keine Registrydaten: %s fehlt.", "No registry data: %s is missing."),
    ("RESTORE_REG_FOREIGN",
     "Die Registrydaten aus %s werden nicht eingetragen: Die Datei enthält den Schlüssel %s außerhalb von "
     "HKEY_CURRENT_USER\\Software\\RIT.",
     "The registry data from %s will not be imported: the file holds the key %s outside "
     "HKEY_CURRENT_USER\\Software\\RIT."),
    ("RESTORE_REG_NOT_EXPORT", "Die Registrydaten aus %s werden nicht eingetragen: Die Datei ist kein Registry-Export (%s).",
     "The registry data from %s will not be imported: the file is not a registry export (%s)."),
    ("RESTORE_REG_UNREADABLE", "Die Registrydaten aus %s werden nicht eingetragen: %s",
     "The registry data from %s will not be imported: %s"),
    ("RESTORE_REG_FAILED", "Das Eintragen der Registrydaten ist fehlgeschlagen (Fehlercode %s).",
     "Importing the registry data failed (error code %s)."),
    ("RESTORE_REG_TIMEOUT", "Das Eintragen der Registrydaten dauerte zu lange und wurde abgebrochen.",
     "Importing the registry data took too long and was stopped."),
    ("RESTORE_REG_NOT_STARTED", "Das Programm reg.exe ließ sich nicht starten.", "The program reg.exe could not be started."),
    ("RESTORE_REG_PARTIAL", "Die Verzeichnisse wurden wiederhergestellt, die Registrydaten aber nicht:",
     "The folders have been restored, but not the registry data:"),
    ("RESTORE_DAMAGED", "%s: Das Archiv ist beschädigt (%s).", "%s: the archive is damaged (%s)."),
    ("RECOVER_1", "Eine Wiederherstellung wurde unterbrochen, während sie diese Verzeichnisse austauschte:~~%s~~~~"
     "Ja: den wiederhergestellten Inhalt behalten und den Rest entfernen.~~Nein: den vorherigen Inhalt zurücklegen.",
     "A restore was interrupted while it replaced these folders:~~%s~~~~"
     "Yes: keep the restored content and remove the rest.~~No: put the previous content back."),
    ("RECOVER_2", "Eine Wiederherstellung wurde beim Auspacken unterbrochen. Diese Verzeichnisse sind unverändert, "
     "die unfertigen Kopien wurden entfernt:~~%s",
     "A restore was interrupted while unpacking. These folders are unchanged, its unfinished copies have been "
     "removed:~~%s"),
    ("RECOVER_3", "Die unterbrochene Wiederherstellung wurde abgeschlossen.", "The interrupted restore has been completed."),
    ("RECOVER_4", "Der vorherige Inhalt wurde zurückgelegt.", "The previous content has been put back."),
    ("RECOVER_5", "Die unterbrochene Wiederherstellung ließ sich nicht vollständig auflösen; beim nächsten Start wird "
     "erneut gefragt. Bitte prüfen:~~%s",
     "The interrupted restore could not be resolved completely; you will be asked again at the next start. "
     "Please check:~~%s"),
    ("RECOVER_6", "Das Protokoll einer unterbrochenen Wiederherstellung ist unlesbar und wurde entfernt. Bitte prüfen "
     "Sie Verzeichnisse mit der Endung .brv-restore oder .brv-previous.",
     "The journal of an interrupted restore cannot be read and has been removed. Please check folders ending in "
     ".brv-restore or .brv-previous."),
    ("RECOVER_7", "Der vorherige Inhalt von %s liegt bereits im Papierkorb", "The previous content of %s is in the recycle bin already"),
    ("RESTORE_JOURNAL", "Das Protokoll der Wiederherstellung lässt sich nicht schreiben",
     "The restore's journal cannot be written"),
    ("RESTORE_ACCESS", "Die Zugriffsrechte von %s lassen sich nicht setzen", "The access rights of %s cannot be set"),
    ("SEARCH_1", 'Das Backup "%s" ist unvollständig und wird nicht in die Liste aufgenommen.',
     'The Backup "%s" is incomplete and is not taken into the List.'),
    # The run history: the footer line, the kinds and outcomes of runs, and the alert of an
    # unattended run that did not succeed.
    ("HIST_LAST_RUN", "Letzter Lauf: %1, %2 – %3", "Last run: %1, %2 – %3"),
    ("HIST_MANUAL", "Backup", "backup"),
    ("HIST_DAILY", "tägliches Backup", "daily backup"),
    ("HIST_CATCH_UP", "nachgeholtes Backup", "catch-up backup"),
    ("HIST_RESTORE", "Wiederherstellung", "restore"),
    ("HIST_COMPLETED", "abgeschlossen", "completed"),
    ("HIST_FAILED", "fehlgeschlagen", "failed"),
    ("HIST_CANCELLED", "abgebrochen", "cancelled"),
    ("HIST_SKIPPED", "ausgelassen", "skipped"),
    ("HIST_NO_STD_DIR", "Das Backup wurde nicht gestartet: Der Standard-Backup-Ordner %1 ist nicht vorhanden.",
     "The backup did not start: the standard backup folder %1 does not exist."),
    ("HIST_ALERT_TITLE", "Automatisches Backup %1", "Automatic backup %1"),
    ("HIST_ALERT_BOX", "Das automatische Backup vom %1 ist nicht gelungen (%2):~~~~%3",
     "The automatic backup of %1 did not succeed (%2):~~~~%3"),
    # The tray icon's menu, the log-on task's failures, and the elevated start's safety: where
    # the program lies and which program the task starts.
    ("TRAY_OPEN", "Öffnen", "Open"),
    ("TRAY_BACKUP", "Jetzt sichern", "Back up now"),
    ("TRAY_EXIT", "Beenden", "Exit"),
    ("TRAY_EXIT_ASK", "Wird Brimvault beendet, macht es keine täglichen Backups mehr, bis es wieder gestartet wird."
     "~~~~Trotzdem beenden?",
     "Once Brimvault has ended, it makes no daily backups until it is started again.~~~~Exit anyway?"),
    ("SCHED_TASK_NOT_REGISTERED", "Brimvault konnte nicht für den Start bei der Anmeldung eingetragen werden. "
     "Das tägliche Backup läuft nur, solange Brimvault geöffnet ist.",
     "Brimvault could not be set up to start at log-on. The daily backup runs only while Brimvault is open."),
    ("SCHED_TASK_NOT_DELETED", "Der Start von Brimvault bei der Anmeldung ließ sich nicht austragen.",
     "Brimvault's start at log-on could not be removed."),
    ("SCHED_UNSAFE_PLACE", "Brimvault liegt an einem Ort, den auch Benutzer ohne Administratorrechte ändern können:"
     "~~~~%1~~~~Das automatische Backup startet Brimvault bei jeder Anmeldung mit Administratorrechten, ohne zu fragen. "
     "Wer die Programmdatei dort austauscht, erhielte diese Rechte. Brimvault sollte deshalb in einem geschützten "
     'Ordner wie "Programme" (C:\\Program Files) liegen.~~~~Das automatische Backup trotzdem einschalten?',
     "Brimvault lies in a place that users without administrator rights can change:~~~~%1~~~~The automatic backup "
     "starts Brimvault at every log-on with administrator rights, without asking. Whoever replaced the program file "
     "there would gain these rights. Brimvault should therefore live in a protected folder such as "
     '"Program Files" (C:\\Program Files).~~~~Turn the automatic backup on anyway?'),
    ("SCHED_TASK_ELSEWHERE", "Der Start bei der Anmeldung ist für ein anderes Programm eingetragen:~~~~%1~~~~"
     "Dieses Brimvault ist:~~~~%2~~~~Der Eintrag bleibt, wie er ist. Um ihn auf dieses Programm umzustellen, das "
     "automatische Backup aus- und wieder einschalten.",
     "The start at log-on is set up for another program:~~~~%1~~~~This Brimvault is:~~~~%2~~~~The entry is left as "
     "it is. To move it to this program, turn the automatic backup off and on again."),
    # Catalogue entries that cannot be trusted: deleting only what is a set, sets on a drive or
    # share that is not there, and a tested backup whose catalogue entry could not be written.
    ("SET_FOLDER_LINE", "%s (%s KB)", "%s (%s KB)"),
    ("SET_KEPT", "Das Verzeichnis %s wurde nicht gelöscht, denn %s. Nur sein Eintrag wurde aus der Liste entfernt.",
     "The folder %s has not been deleted because %s. Only its entry has been removed from the List."),
    ("SET_KEPT_ROOT", "es ist ein Laufwerk, eine Freigabe oder kein vollständiger Pfad",
     "it is a drive, a share or no full path"),
    ("SET_KEPT_NAME", 'sein Name ist nicht der Name des Backups "%s"', 'its name is not the name of the Backup "%s"'),
    ("SET_KEPT_FOREIGN", 'es enthält "%s", das zu keinem Backup gehört', 'it holds "%s", which is no part of a Backup'),
    ("SET_UNAVAILABLE", "Das Backup %s liegt auf %s, das gerade nicht erreichbar ist. Bitte das Laufwerk anschließen "
     "oder die Verbindung herstellen und die Liste neu öffnen.",
     "The Backup %s lies on %s, which cannot be reached now. Please connect the drive or the network and open the "
     "List again."),
    ("LIST_UNAVAILABLE", "offline", "offline"),
    ("BCK_NOT_RECORDED", "Das Backup %1 ist vollständig und geprüft, ließ sich aber nicht in die Liste eintragen:~~%2"
     '~~~~Sobald die Einstellungsdatei wieder beschreibbar ist, lässt es sich unter "Backups verwalten" mit "Suchen" '
     "(Fehlende Backups in die Liste einfügen) aufnehmen.",
     "The Backup %1 is complete and tested, but it could not be recorded in the List:~~%2~~~~As soon as the settings "
     'file can be written again, take it up under "Manage Backups" with "Search" (Search for Backup that is not in '
     "the List)."),
    # The daily backup's catch-up: the question while the window is shown, the notification when
    # it runs unattended, why a run was skipped, and how old the last completed backup is.
    ("CATCHUP_ASK", "Das tägliche Backup von %1 wurde versäumt. Jetzt nachholen?~~~~The Bat! wird dafür geschlossen, "
     "falls es läuft. \"Später heute\" fragt in einer Stunde wieder.",
     "The daily backup of %1 was missed. Make up for it now?~~~~The Bat! is closed for it if it is running. "
     "\"Later today\" asks again in an hour."),
    ("CATCHUP_NOW", "Jetzt sichern", "Back up now"),
    ("CATCHUP_LATER", "Später heute", "Later today"),
    ("CATCHUP_SKIP", "Heute auslassen", "Skip today"),
    ("CATCHUP_TITLE", "Versäumtes tägliches Backup", "Missed daily backup"),
    ("CATCHUP_SOON", "Das versäumte Backup von %1 beginnt in %2 Sekunden.~~The Bat! wird dafür geschlossen, falls es läuft.",
     "The missed backup of %1 begins in %2 seconds.~~The Bat! is closed for it if it is running."),
    ("CATCHUP_BEGINS", "Das versäumte Backup von %1 beginnt jetzt.~~The Bat! wird dafür geschlossen, falls es läuft.",
     "The missed backup of %1 begins now.~~The Bat! is closed for it if it is running."),
    ("HIST_NO_STD_DIR_SET", "Das Backup wurde nicht gestartet: Es ist kein Standard-Backup-Ordner festgelegt.",
     "The backup did not start: no standard backup folder is set."),
    ("HIST_WAITED", "Das Backup wartete 30 Minuten auf das Ende eines anderen Vorgangs oder das Schließen eines Fensters. "
     "Es läuft, sobald es kann.",
     "The backup waited 30 minutes for another operation to end or a window to be closed. It runs as soon as it can."),
    ("HIST_NO_ANSWER", "Die Frage nach dem versäumten Backup blieb 30 Minuten unbeantwortet. Es läuft jetzt.",
     "The question about the missed backup stayed unanswered for 30 minutes. It runs now."),
    ("HIST_USER_SKIPPED", "Auf Wunsch für heute ausgelassen.", "Skipped for today on request."),
    ("HIST_LAST_TODAY", "Das letzte gelungene Backup war heute (%1).", "The last completed backup was today (%1)."),
    ("HIST_LAST_ONE", "Das letzte gelungene Backup liegt 1 Tag zurück (%1).", "The last completed backup was 1 day ago (%1)."),
    ("HIST_LAST_DAYS", "Das letzte gelungene Backup liegt %1 Tage zurück (%2).",
     "The last completed backup was %1 days ago (%2)."),
    ("HIST_LAST_NONE", "Es gibt noch kein gelungenes Backup.", "There is no completed backup yet."),
    # Checking a stored set, and the parts of a restore.
    ("HIST_CHECK", "Prüfung", "check"),
    ("CHECK_STEP", "Prüfung, Teil %s von %s: %s", "Check, part %s of %s: %s"),
    ("CHECK_NO_SET", "Das Backup in %s lässt sich nicht prüfen: %s fehlt.",
     "The backup in %s cannot be checked: %s is missing."),
    ("CHECK_GOOD", "Das Backup %s ist in Ordnung: Jede Datei der Archive wurde gelesen und geprüft, die Registrydaten "
     "sind lesbar.", "The backup %s is fine: every file of its archives has been read and checked, and its registry "
     "data can be read."),
    ("CHECK_DAMAGED", "Das Backup %s ist beschädigt:", "The backup %s is damaged:"),
    ("CHECK_MEMBERS", "%s: beschädigte Dateien: %s", "%s: damaged files: %s"),
    ("CHECK_MORE", "und %s weitere", "and %s more"),
    ("CHECK_UNREADABLE", "%s: Das Archiv lässt sich nicht öffnen (%s).", "%s: the archive cannot be opened (%s)."),
    ("CHECK_MISSING", "%s: Das Archiv fehlt.", "%s: the archive is missing."),
    ("CHECK_STILL", "Ohne die beschädigten Teile lassen sich weiterhin wiederherstellen: %s.",
     "Without the damaged parts, these can still be restored: %s."),
    ("CHECK_NOTHING", "Kein Teil dieses Backups lässt sich wiederherstellen.", "No part of this backup can be restored."),
    ("LIST_DAMAGED", "(beschädigt)", "(damaged)"),
    ("PART_MAIL", "Mail-Verzeichnis", "mail folder"),
    ("PART_PROG", "Programmverzeichnis", "program folder"),
    ("PART_USER", "Frei wählbares Verzeichnis", "user-defined folder"),
    ("PART_REG", "Registrydaten", "registry data"),
    ("PARTS_LEFT_OUT", "Auf Wunsch nicht wiederhergestellt: %s", "Left out as chosen: %s"),
    ("PARTS_TITLE", "Wiederherstellung", "Restore"),
    ("PARTS_HEADING", "Diese Teile wiederherstellen:", "Restore these parts:"),
    ("PARTS_OK", "Wiederherstellen", "Restore"),
    ("PARTS_CANCEL", "Abbrechen", "Cancel"),
    ("PARTS_ELSEWHERE", "In anderen Ordner …", "Into another folder …"),
    ("ELSEWHERE_CHOOSE", "Einen leeren Ordner wählen, in den das Backup wiederhergestellt wird",
     "Choose an empty folder to restore the backup into"),
    ("ELSEWHERE_NOT_EMPTY", "Der Ordner %s ist nicht leer. Bitte einen leeren Ordner wählen.",
     "The folder %s is not empty. Please choose an empty folder."),
    ("ELSEWHERE_DONE", "Das Backup wurde in %s wiederhergestellt. Die Installation von The Bat! und die Registry sind "
     "unverändert.", "The backup has been restored into %s. The Bat!'s installation and the registry are unchanged."),
    ("ELSEWHERE_REG_FAILED", "Die Registrydaten ließen sich nicht nach %s kopieren.",
     "The registry data could not be copied to %s."),
    ("ELSEWHERE_OPEN", "Den Ordner im Explorer öffnen?", "Open the folder in Explorer?"),
    # The retention rule: the run history's names for a set it removed.
    ("HIST_RETENTION", "Aufbewahrungsregel", "retention rule"),
    ("HIST_REMOVED", "entfernt", "removed"),
    # Restore of some folders of the mail archive: the button, its line and the tree window.
    ("PARTS_FOLDERS", "Ordner wählen …", "Choose folders …"),
    ("PARTS_MAIL_ONLY", "Nur diese Ordner: %s", "Only these folders: %s"),
    ("FOLDERS_TITLE", "Ordner des Mail-Verzeichnisses", "Folders of the mail folder"),
    ("FOLDERS_HINT", "Nur die angehakten Ordner werden ersetzt, jeder als Ganzes; alles andere im Mail-Verzeichnis "
     "bleibt, wie es ist.",
     "Only the ticked folders are replaced, each as a whole; everything else in the mail folder stays as it is."),
    ("FOLDERS_OK", "Übernehmen", "Apply"),
    ("FOLDERS_CANCEL", "Abbrechen", "Cancel"),
    # The retention rule in the settings window: the link's words and a refused number.
    ("KEEP_ALL", "Aufbewahrung: alle Sets behalten", "Keep: all sets"),
    ("KEEP_NEWEST", "Aufbewahrung: die neuesten %1 Sets", "Keep: the newest %1 sets"),
    ("KEEP_NEWEST_ONE", "Aufbewahrung: nur das neueste Set", "Keep: the newest set only"),
    ("KEEP_THIN", "Aufbewahrung: ausdünnen (%1 Tage, %2 Wochen, %3 Monate)",
     "Keep: thin out (%1 days, %2 weeks, %3 months)"),
    ("KEEP_BAD_NUMBER", 'Bitte bei "%1" eine ganze Zahl von %2 bis %3 eingeben.',
     'Please enter a whole number from %2 to %3 for "%1".'),
    # The restore's confirmation as the ticks and the picked folders make it.
    ("RESTORE_CONFIRM_KEPT", "%s bleibt unverändert.", "%s stays as it is."),
    ("RESTORE_CONFIRM_FOLDERS", "In %s werden nur diese Ordner ersetzt, jeder als Ganzes durch seinen Inhalt in %s: "
     "%s. Alles andere darin bleibt unverändert.", "In %s only these folders will be replaced, each as a whole by its "
     "content in %s: %s. Everything else in it stays as it is."),
    ("RESTORE_CONFIRM_REGISTRY_KEPT", "Die Registrydaten werden nicht eingetragen; die Registry bleibt unverändert.",
     "The registry data will not be imported; the registry stays as it is."),
    ("RESTORE_CONFIRM_INTO", "Der Inhalt von %s kommt in den neuen Ordner %s.",
     "The content of %s goes into the new folder %s."),
    ("RESTORE_CONFIRM_INTO_FOLDERS", "Nur diese Ordner aus %s kommen in den neuen Ordner %s: %s.",
     "Only these folders of %s go into the new folder %s: %s."),
    ("RESTORE_CONFIRM_REGISTRY_COPY", "Die Registrydaten aus %s werden als Datei %s abgelegt, nicht eingetragen.",
     "The registry data from %s will be saved as the file %s, not imported."),
    ("RESTORE_CONFIRM_INTO_UNTOUCHED", "Die Installation von The Bat! und die Registry bleiben unverändert; The Bat! "
     "wird nicht geschlossen.", "The Bat!'s installation and the registry stay as they are; The Bat! is not closed."),
    # Keep marks, the retention preview in the list, and the free-space check before a backup.
    ("LIST_KEPT", "(behalten)", "(kept)"),
    ("LIST_TO_BE_REMOVED", "(entfällt)", "(will go)"),
    ("LIST_UNDATED", "(undatiert)", "(undated)"),
    ("BCK_NO_ROOM", "Das Backup wurde nicht gestartet: Es braucht voraussichtlich %1, in %2 sind nur %3 frei.",
     "The backup was not started: it will probably need %1, and only %3 are free in %2."),
    ("BCK_NO_ROOM_ASK", "Das Backup braucht voraussichtlich %1, in %2 sind aber nur %3 frei.~~~~Trotzdem starten?",
     "The backup will probably need %1, but only %3 are free in %2.~~~~Start it anyway?"),
    # The command line: the usage, its errors, the list's states and the console companion.
    ("CLI_USAGE", "Aufruf: brimvault BEFEHL~~"
     "  backup [/to ORDNER]  ein Backup in den Ordner (sonst in den Standard-Backup-Ordner)~~"
     "  list                 die Backups mit Datum, Größe und Zustand~~"
     "  check BACKUP         ein Backup vollständig prüfen (Ordner oder Name im Katalog)~~"
     "  restore BACKUP [/only mail,program,user,registry] [/folder ORDNER-IM-MAIL-VERZEICHNIS]~~"
     "          [/into ORDNER | /here] [/yes]~~"
     "                       wiederherstellen; ohne /yes nur zeigen, was geschähe; /here: in die~~"
     "                       Ordner von The Bat! auf diesem Computer~~"
     "  recover keep|undo    eine unterbrochene Wiederherstellung abschließen (keep) oder den~~"
     "                       vorherigen Inhalt zurücklegen (undo)~~"
     "  history [N]          die letzten N Zeilen des Verlaufs (10)~~"
     "  help                 dieser Text~~"
     "Ende: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf, 3 abgelehnt, 4 abgebrochen",
     "Usage: brimvault COMMAND~~"
     "  backup [/to FOLDER]  make a backup in the folder (else in the standard backup folder)~~"
     "  list                 the backups with date, size and state~~"
     "  check BACKUP         test a backup in full (its folder or its name in the catalogue)~~"
     "  restore BACKUP [/only mail,program,user,registry] [/folder FOLDER-IN-MAIL]~~"
     "          [/into FOLDER | /here] [/yes]~~"
     "                       restore; without /yes only show what would be done; /here: into~~"
     "                       The Bat!'s folders on this computer~~"
     "  recover keep|undo    settle an interrupted restore: keep the restored content (keep) or~~"
     "                       put the previous content back (undo)~~"
     "  history [N]          the last N lines of the run history (10)~~"
     "  help                 this text~~"
     "Exit: 0 done, 1 failed, 2 wrong use, 3 refused, 4 cancelled"),
    ("CLI_WRONG_USE", "Falscher Aufruf: %1", "Wrong use: %1"),
    ("CLI_E_NO_COMMAND", "kein Befehl angegeben", "no command given"),
    ("CLI_E_UNKNOWN_COMMAND", "unbekannter Befehl \"%1\"", "unknown command \"%1\""),
    ("CLI_E_NO_ARGUMENTS", "%1 nimmt keine weiteren Angaben", "%1 takes no arguments"),
    ("CLI_E_COUNT", "history erwartet eine Zahl von 1 bis 100000, nicht \"%1\"",
     "history wants a number from 1 to 100000, not \"%1\""),
    ("CLI_E_ONE_SET", "%1 erwartet genau ein Backup", "%1 wants exactly one backup"),
    ("CLI_E_UNKNOWN_OPTION", "unbekannte Option \"%1\"", "unknown option \"%1\""),
    ("CLI_E_TWICE", "%1 doppelt angegeben", "%1 given twice"),
    ("CLI_E_VALUE", "%1 erwartet einen Wert", "%1 wants a value"),
    ("CLI_E_UNKNOWN_PART", "unbekannter Teil \"%1\" nach /only (mail, program, user, registry)",
     "unknown part \"%1\" after /only (mail, program, user, registry)"),
    ("CLI_E_PART_TWICE", "Teil \"%1\" doppelt nach /only", "part \"%1\" named twice after /only"),
    ("CLI_E_FOLDER_MAIL", "/folder braucht den Teil mail", "/folder needs the part mail"),
    ("CLI_NO_SET", "Kein Backup \"%1\" gefunden.", "No backup \"%1\" found."),
    ("CLI_LIST_EMPTY", "Der Katalog enthält keine Backups.", "The catalogue holds no backups."),
    ("CLI_HISTORY_EMPTY", "Noch kein Lauf aufgezeichnet.", "No run recorded yet."),
    ("CLI_HISTORY_UNREADABLE", "Der Verlauf %1 lässt sich nicht lesen: %2", "The run history %1 cannot be read: %2"),
    ("CLI_COMPLETE", "vollständig", "complete"),
    ("CLI_DAMAGED", "beschädigt", "damaged"),
    ("CLI_HALF", "halb geschrieben", "half"),
    ("CLI_UNAVAILABLE", "nicht erreichbar", "unavailable"),
    ("CLI_MISSING", "verschwunden", "missing"),
    ("CLI_NEEDS_ADMIN", "Dieser Befehl braucht Administratorrechte: bitte in einer Konsole \"Als Administrator\" "
     "ausführen.", "This command needs administrator rights: please run it in a console started \"as "
     "administrator\"."),
    ("CLI_NO_FOLDER", "Den Ordner %1 gibt es nicht.", "There is no folder %1."),
    ("CLI_DRY_RUN", "Nichts geändert. Mit /yes wird so wiederhergestellt.",
     "Nothing changed. With /yes the backup is restored like this."),
    ("CLI_NO_PARTS", "Keiner der mit /only gewählten Teile ist in diesem Backup.",
     "None of the parts chosen with /only is in this backup."),
    ("CLI_NO_MAIL_FOLDER", "Das Mail-Verzeichnis des Backups hat keinen Ordner %1.",
     "The backup's mail folder has no folder %1."),
    ("CLI_CANNOT_START", "brimvault.exe lässt sich nicht starten: %1", "brimvault.exe cannot be started: %1"),
    # A backup that lacks a part that was asked for, and what the retention rule removed.
    ("BCK_INCOMPLETE", "Das Backup %1 ist unvollständig. Nicht gesichert:",
     "The backup %1 is incomplete. Not backed up:"),
    ("BCK_INCOMPLETE_KEPT", "Ältere Backups werden deshalb nicht entfernt.",
     "Older backups are therefore not removed."),
    ("BCK_LEFT_OUT_MAIL", "Mail-Verzeichnis", "Mail folder"),
    ("BCK_LEFT_OUT_PROGRAM", "Programmverzeichnis", "Program folder"),
    ("BCK_LEFT_OUT_VARIABLE", "Frei wählbares Verzeichnis", "User-defined folder"),
    ("BCK_LEFT_OUT_REGISTRY", "Registry-Zweig HKEY_CURRENT_USER\\Software\\RIT",
     "Registry branch HKEY_CURRENT_USER\\Software\\RIT"),
    ("BCK_RETENTION_REMOVED", "Die Aufbewahrungsregel hat diese Backups endgültig gelöscht:",
     "The retention rule has deleted these backups for good:"),
    ("BCK_RETENTION_FREED", "%1 (%2 frei geworden)", "%1 (%2 freed)"),
    ("HIST_INCOMPLETE", "unvollständig", "incomplete"),
    # A restore cut short before the next backup, restore or check.
    ("RECOVER_PENDING", "Eine Wiederherstellung wurde unterbrochen und ist noch nicht abgeschlossen; bis dahin wird "
     "nichts gesichert oder wiederhergestellt. Betroffen sind:~~%s~~~~%s",
     "A restore was interrupted and has not been settled yet; until then nothing is backed up or restored. "
     "It concerns:~~%s~~~~%s"),
    ("RECOVER_HOW_CONSOLE", "\"brimvault recover keep\" behält den wiederhergestellten Inhalt, \"brimvault recover "
     "undo\" legt den vorherigen zurück. Brimvault fragt beim nächsten Öffnen auch selbst danach.",
     "\"brimvault recover keep\" keeps the restored content, \"brimvault recover undo\" puts the previous content "
     "back. Brimvault also asks when its window next opens."),
    ("RECOVER_HOW_WINDOW", "Beim nächsten Start und vor jedem Backup, das im Fenster beginnt, fragt Brimvault, ob der "
     "wiederhergestellte Inhalt bleibt oder der vorherige zurückkommt.",
     "At its next start, and before every backup started in its window, Brimvault asks whether the restored "
     "content stays or the previous content comes back."),
    ("RECOVER_NOT_SETTLED", "Eine frühere Wiederherstellung wurde unterbrochen und ist noch nicht abgeschlossen. Bitte "
     "zuerst entscheiden, welcher Inhalt bleibt; bis dahin wird nichts wiederhergestellt.",
     "An earlier restore was interrupted and has not been settled yet. Please decide first which content stays; "
     "until then nothing is restored."),
    ("CLI_E_RECOVER", "recover erwartet keep oder undo", "recover wants keep or undo"),
    ("CLI_NOTHING_TO_RECOVER", "Keine Wiederherstellung wartet auf einen Abschluss.",
     "No restore is waiting to be settled."),
    ("CLI_INTO_RELATIVE", "/into braucht einen vollständigen Pfad wie D:\\Wiederherstellung, nicht \"%1\".",
     "/into needs a full path such as D:\\Restored, not \"%1\"."),
    ("CLI_INTO_DEVICE", "%1 nennt ein Gerät von Windows, keinen Ordner.", "%1 names a Windows device, not a folder."),
    ("CLI_INTO_UNREACHABLE", "%1 ist nicht erreichbar: %2", "%1 cannot be reached: %2"),
    ("CLI_INTO_NOT_MADE", "Der Ordner %1 lässt sich nicht anlegen: %2", "The folder %1 cannot be made: %2"),
    ("BCK_RETENTION_OFF", "Die Aufbewahrungsregel war bei diesem Backup ausgeschaltet, es wurde nichts entfernt: Der "
     "Wert %1 in der Einstellungsdatei ist keine ganze Zahl im erlaubten Bereich. Bitte die Regel in den "
     "Einstellungen neu wählen.",
     "The retention rule was off for this backup and nothing was removed: the value %1 in the settings file is no "
     "whole number in its range. Please choose the rule again in the settings."),
    ("HIST_ALERT_NOTE", "Beim automatischen Backup vom %1 ist etwas zu beachten:~~~~%2",
     "The automatic backup of %1 needs your attention:~~~~%2"),
    ("KEEP_REFUSED", "Aufbewahrung: aus, %1 ist ungültig", "Keep: off, %1 is not valid"),
    # The folder window's way back from a choice of folders to the whole mail folder.
    ("FOLDERS_WHOLE", "Ganzes Mail-Verzeichnis", "Whole mail folder"),
    # One operation at a time across the window, the daily run and the command line: what runs
    # in another copy, and since when.
    ("OP_BUSY", "Brimvault führt schon einen Vorgang aus: %1, seit %2. Bitte dessen Ende abwarten und dann "
     "wiederholen.", "Brimvault is already running an operation: %1, since %2. Please wait for it to end, then "
     "try again."),
    ("OP_BUSY_UNKNOWN", "Brimvault führt in einem anderen Fenster oder Befehl schon einen Vorgang aus. Bitte dessen "
     "Ende abwarten und dann wiederholen.", "Brimvault is already running an operation in another window or "
     "command. Please wait for it to end, then try again."),
    ("OP_KIND_BACKUP", "ein Backup", "a backup"),
    ("OP_KIND_RESTORE", "eine Wiederherstellung", "a restore"),
    ("OP_KIND_CHECK", "eine Prüfung", "a check"),
    ("OP_KIND_RECOVERY", "der Abschluss einer unterbrochenen Wiederherstellung", "the settling of an interrupted restore"),
    ("MAILCLIENT_QUESTION_OPEN", "The Bat! wartet auf eine Antwort: Eine eigene Frage ist offen",
     "The Bat! is waiting for an answer: a question of its own is open"),
    ("MAILCLIENT_NOT_RESPONDING", "The Bat! reagiert nicht", "The Bat! is not responding"),
    ("MAILCLIENT_DID_NOT_CLOSE", "The Bat! hat sich auf die Bitte hin nicht beendet", "The Bat! did not close when asked"),
    ("MAILCLIENT_SKIPPED", "Das Backup wurde ausgelassen: The Bat! war nach 10 Minuten noch geöffnet (%1).",
     "The backup was skipped: The Bat! was still open after 10 minutes (%1)."),
    ("MAILCLIENT_STILL_OPEN", "The Bat! ist noch geöffnet, deshalb wurde nichts geschrieben: %1.",
     "The Bat! is still open, so nothing was written: %1."),
    ("MAILCLIENT_RETRY", "Wiederholen", "Retry"),
    ("MAILCLIENT_CANCEL", "Abbrechen", "Cancel"),
    ("MAILCLIENT_NO_PROGRAM", "das System nannte seine Programmdatei nicht", "the system did not name its program file"),
    ("MAILCLIENT_NO_SHELL", "es gibt keinen Desktop, der es mit Ihren normalen Rechten starten könnte",
     "there is no desktop to start it with your normal rights"),
    ("MAILCLIENT_NOT_RESTARTED", "The Bat! wurde dafür geschlossen und ließ sich nicht wieder starten (%1). "
     "Bitte starten Sie es selbst.",
     "The Bat! was closed for this and could not be started again (%1). Please start it yourself."),
    ("MAILCLIENT_LEFT_CLOSED", "The Bat! bleibt geschlossen, bis die genannten Verzeichnisse geprüft sind.",
     "The Bat! stays closed until the folders named have been checked."),
    ("DAILY_CLOSE_SOON", "Das tägliche Backup schließt The Bat! in %1 Sekunden. Bitte speichern Sie, was noch offen "
     "ist. Später: in einer Stunde erneut.",
     "The daily backup closes The Bat! in %1 seconds. Please save what is still open. Later: again in an hour."),
    ("DAILY_CLOSE_NOW", "Jetzt sichern", "Back up now"),
    ("DAILY_CLOSE_LATER", "Später", "Later"),
    ("DAILY_CLOSE_SKIP", "Heute auslassen", "Skip today"),
    # The status at a glance: moments, ages and sizes in the program's words, the footer, the
    # tray icon's tooltip and menu, the notification of an unattended run, the steps of progress.
    ("STATUS_TODAY", "heute %1", "today %1"),
    ("STATUS_YESTERDAY", "gestern %1", "yesterday %1"),
    ("STATUS_TOMORROW", "morgen %1", "tomorrow %1"),
    ("STATUS_AGE_NOW", "gerade eben", "just now"),
    ("STATUS_AGE_MINUTES", "vor %1 Min.", "%1 min ago"),
    ("STATUS_AGE_HOURS", "vor %1 Std.", "%1 h ago"),
    ("STATUS_AGE_DAY", "vor 1 Tag", "1 day ago"),
    ("STATUS_AGE_DAYS", "vor %1 Tagen", "%1 days ago"),
    ("NUM_THOUSANDS", ".", ","),
    ("NUM_DECIMAL", ",", "."),
    ("STATUS_LAST_BACKUP", "Letztes Backup: %1", "Last backup: %1"),
    ("STATUS_NO_BACKUP", "Letztes Backup: noch keines", "Last backup: none yet"),
    ("STATUS_NEXT_RUN", "Nächstes tägliches Backup: %1", "Next daily backup: %1"),
    ("STATUS_FOOTER", "Letztes Backup: %1 (%2) – %3", "Last backup: %1 (%2) – %3"),
    ("STATUS_FOOTER_GOOD", "; zuletzt gelungen: %1", "; last good one: %1"),
    ("STATUS_FOOTER_NO_GOOD", "; noch keines gelungen", "; none has succeeded yet"),
    ("STATUS_NEXT_STEP", "Ein Klick auf das Symbol öffnet Brimvault; dort steht, was zu tun ist.",
     "Click the icon to open Brimvault; it says what to do."),
    ("STEP_OF", "Teil %1 von %2: %3", "Part %1 of %2: %3"),
    ("STEP_TEST", "%1 (Test)", "%1 (test)"),
    ("CHECK_HOW_WINDOW", "Dazu in der Bestätigung der Wiederherstellung nur diese ankreuzen.",
     "To restore them, tick only these in the restore's confirmation."),
    ("CHECK_HOW_CONSOLE", "Dazu: brimvault restore %s /only mit diesen Teilen (mail, program, user, registry).",
     "To restore them: brimvault restore %s /only with these parts (mail, program, user, registry)."),
    ("CHECK_MAIL_SOUND", "Im Mail-Verzeichnis sind %s von %s Ordnern unbeschädigt: %s.",
     "In the mail folder, %s of %s folders are sound: %s."),
    ("CHECK_MAIL_HOW_WINDOW", "Sie lassen sich einzeln wiederherstellen: in der Bestätigung „Ordner wählen …“ und "
     "dort nur diese ankreuzen.",
     "They can be restored on their own: click “Choose folders …” in the restore's confirmation and tick only these."),
    ("CHECK_MAIL_HOW_CONSOLE", "Sie lassen sich einzeln wiederherstellen: brimvault restore %s /only mail /folder ORDNER.",
     "They can be restored on their own: brimvault restore %s /only mail /folder FOLDER."),
    ("CLI_ANSWER_YES", "Antwort: Ja (/yes)", "Answer: yes (/yes)"),
    ("CLI_ANSWER_NO", "Antwort: Nein (ohne /yes)", "Answer: no (without /yes)"),
    ("BCK_DONE_DETAILS", "Gespeichert in %1: %2 in %3.", "Saved in %1: %2 in %3."),
    # A set from another computer, restored into this computer's folders.
    ("HERE_ELSEWHERE", "Dieses Backup stammt von einem anderen Computer oder einer früheren Windows-Installation: "
     "Seine Teile können in die Ordner dieses Computers kommen.",
     "This backup comes from another computer or an earlier Windows installation: its parts can go into this "
     "computer's folders."),
    ("HERE_STEP", "%s kommt in den Ordner dieses Computers: %s", "%s goes into this computer's folder: %s"),
    ("HERE_REG_VALUES", "Diese Registrywerte werden auf die neuen Ordner gesetzt:",
     "These registry values are set to the new folders:"),
    ("HERE_REG_NONE", "Kein Registrywert nennt einen der verschobenen Ordner.",
     "No registry value names one of the folders that move."),
    ("HERE_REG_CODEPAGE", "die alte Exportdatei kann die neuen Ordnernamen nicht schreiben",
     "the old export file cannot hold the new folder names"),
    ("HERE_REG_CHECK", "die umgeschriebene Datei besteht die Prüfung vor dem Eintragen nicht",
     "the rewritten file does not pass the check before the import"),
    ("HERE_REG_FAILED", "Die Registrydaten lassen sich nicht auf die neuen Ordner umschreiben (%s); sie werden nicht "
     "eingetragen.",
     "The registry data cannot be pointed at the new folders (%s); they are not imported."),
    ("HERE_USER_CHOOSE", "Den Ordner wählen, in den das frei wählbare Verzeichnis wiederhergestellt wird",
     "Choose the folder to restore the user-defined folder into"),
    ("PARTS_HERE", "In den Ordner dieses Computers: %s", "Into this computer's folder: %s"),
    ("PARTS_HERE_CHOOSE", "An einen Ort dieses Computers …", "To a place on this computer …"),
    ("CLI_E_HERE_INTO", "/here und /into schließen einander aus", "/here and /into exclude each other"),
    ("CLI_HERE_USER", "Der Ort des frei wählbaren Verzeichnisses %1 auf diesem Computer ist nicht bekannt: Bitte über das "
     "Fenster wiederherstellen oder mit /only auslassen.",
     "The place of the user-defined folder %1 on this computer is not known: please restore it through the window, "
     "or leave it out with /only."),
]


def build(column):
    lines = []
    def window(section):
        lines.append("[%s]" % section)
        lines.extend("%s=%s" % (key, texts[column]) for sec, key, *texts in WINDOW_TEXTS if sec == section)
    for section in ("tb_form", "ext_form", "frmProgress"):
        window(section)
    lines.append("[misc]")
    lines += ["%s=%s" % (key, texts[column]) for key, *texts in MESSAGES]
    # Windows added later follow the messages, so the older sections keep their order.
    window("keep_form")
    return "\r\n".join(lines).encode("cp1252")


here = os.path.dirname(os.path.abspath(__file__))
for name, column in (("german.lng", 0), ("english.lng", 1)):
    with open(os.path.join(here, name), "wb") as f:
        f.write(build(column))
