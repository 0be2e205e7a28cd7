#!/usr/bin/env bash
# GUI tests of the settings window and the daily backup: brimvault.exe under Wine with a
# stand-in The Bat! installation, operated through brvdriver.exe, in German and English.
# Usage: schedule_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process, shortcut or task of
# its own behind.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  [ -n "${task:-}" ] && drv task-delete "$task" >/dev/null
  wine reg delete 'HKCU\Software\Wine\AppDefaults\brimvault_w7.exe' /f >/dev/null 2>&1
}
source "$here/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

root="$WINEPREFIX/drive_c/brv-schedule-gui"
root_win='C:\brv-schedule-gui'
rm -rf "$work" "$root"
mkdir -p "$work/screenshots" "$root"
gui_startup_folder
task="Brimvault Autostart $(drv user-sid)"
drv task-delete "$task"
msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'

configure() {  # configure NAME [lang=N] [KEY=VALUE...]: also a standard folder of its own
  mkdir -p "$root/$1"
  write_settings "$@"
}
start() { start_program "$@"; }
panel_width() { drv rect ext_form | cut -d' ' -f3; }
open_panel() {
  click tb_form menu_img
  check_soon "panel open" "450" panel_width
}
close_panel() {
  click tb_form menu_img
  check_soon "panel closed" "0" drv visible ext_form
}
key() { settings "$1" | grep "^$2=" ; }
last_run_day() { key "$1" Last_Auto_Run | cut -d= -f2 | cut -d' ' -f1; }
catalogued() {  # the set names in section BCK, once there are at least $2 of them (up to 120 s)
  local names
  for _ in $(seq 1 240); do
    names="$(settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | cut -d= -f1)"
    [ "$(printf '%s' "$names" | grep -c .)" -ge "$2" ] && { echo "$names"; return 0; }
    sleep 0.5
  done
  return 1
}
# Wine's tray may hold icons of others, a completion notice's among them, which come and go on
# their own (a notice's icon goes when its balloon times out, or when the pointer passes over
# it after its program has ended). The program's own icons are those that were not in the
# tray before it came.
own_icons() { comm -13 <(printf '%s\n' "$tray_before" | sort) <(drv tray-list | sort); }
tray_state() { [ -n "$(own_icons)" ] && echo shown || echo none; }
own_icon() { own_icons | grep -m1 . || echo none; }
# Every timer of the program that fell due by a second ago has had its turn: the panel slides on
# a timer set only now, and timers come in the order they fall due.
timers_had_turn() {
  sleep 1
  open_panel
  close_panel
}
program_win() { winepath -w "$work/$1/brimvault.exe" 2>/dev/null | tr -d '\r'; }

echo "# stored settings shown in the settings window, German and English"
configure shown "Auto_dir=$root_win\\shown\\" STD_DIR_Checked=1 no_msg_check=0 close_tb_bck_check=1 Auto_Time=23:05:00
start shown
open_panel
check "std_dir_checked from the file" "1" "$(drv checked ext_form std_dir_checked)"
check "no_msg_check from the file" "0" "$(drv checked ext_form no_msg_check)"
check "close_tb_bck_check from the file" "1" "$(drv checked ext_form close_tb_bck_check)"
check "standard folder shown" "$root_win\\shown\\" "$(drv text ext_form autoDir_label)"
check "daily time shown" "23:05:00" "$(drv time ext_form auto_bck_time)"
check "switch caption, German" "Autobackup aktivieren" "$(drv text ext_form auto_button)"
shot settings_stored_de tb_form ext_form
click tb_form en_lang
check_soon "switch caption, English" "Activate Auto-Backup" drv text ext_form auto_button
check "boxes kept in English" "1 0 1" "$(drv checked ext_form std_dir_checked) $(drv checked ext_form no_msg_check) $(drv checked ext_form close_tb_bck_check)"
shot settings_stored_en tb_form ext_form
click tb_form de_lang
check_soon "German again" "Autobackup aktivieren" drv text ext_form auto_button
close_panel
stop

echo "# every control writes its key and flag, and the next manual backup obeys"
configure controls "Auto_dir=$root_win\\controls\\" STD_DIR_Checked=1 close_tb_bck_check=1 Auto_Time=09:11:12
mkdir -p "$root/chosen"
start controls
open_panel
click ext_form close_tb_bck_check
check_soon "close box unticked writes 0" "close_tb_bck_check=0" key controls close_tb_bck_check
click ext_form std_dir_checked
check_soon "standard folder box unticked writes 0" "STD_DIR_Checked=0" key controls STD_DIR_Checked
click ext_form no_msg_check
check_soon "no-message box ticked writes 1" "no_msg_check=1" key controls no_msg_check
drv set-time ext_form auto_bck_time 23:05:00 || fail "time picker set"
check_soon "time picker writes Auto_Time" "Auto_Time=23:05:00" key controls Auto_Time
close_panel
click tb_form bck_save
check_soon "without the standard folder the backup asks for a folder" "folder" drv dialogs
drv dialog-cancel
check_soon "folder dialog cancelled" "none" drv dialogs
open_panel
click ext_form std_dir_checked
check_soon "standard folder box ticked writes 1" "STD_DIR_Checked=1" key controls STD_DIR_Checked
click ext_form autoDir_label
box_is "MSG_14 before the folder dialog" "Bitte sicherstellen, dass das Verzeichnis jederzeit verfügbar und beschreibbar ist!"
drv folder-dialog "$root_win\\chosen" || fail "folder dialog for the standard folder"
check_soon "chosen folder stored with a backslash" "Auto_dir=$root_win\\chosen\\" key controls Auto_dir
check "chosen folder shown" "$root_win\\chosen\\" "$(drv text ext_form autoDir_label)"
close_panel
click tb_form bck_save
box_is "with the standard folder the backup starts at once" "$msg1"
name="$(catalogued controls 1)" || fail "manual backup catalogued"
check "set written into the chosen standard folder" "1" "$(ls "$root/chosen" | grep -c "^${name:-none}$")"
check "program still running with the close box unticked" "1" "$(drv visible tb_form)"
open_panel
click ext_form close_tb_bck_check
check_soon "close box ticked writes 1" "close_tb_bck_check=1" key controls close_tb_bck_check
close_panel
click tb_form bck_save
box_is "second backup starts" "$msg1"
catalogued controls 2 >/dev/null || fail "second backup catalogued"
until_true ended && pass "the program ends after the backup with the close box ticked" || fail "the program ends after the backup with the close box ticked"

echo "# the no-message box on a system without notifications"
# Named for its own version setting: Windows 7 shows the completion as a message box.
wine reg add 'HKCU\Software\Wine\AppDefaults\brimvault_w7.exe' /v Version /t REG_SZ /d win7 /f >/dev/null 2>&1
configure quiet "Auto_dir=$root_win\\quiet\\" STD_DIR_Checked=1
mv "$work/quiet/brimvault.exe" "$work/quiet/brimvault_w7.exe"
program_file=brimvault_w7.exe start quiet
click tb_form bck_save
box_is "quiet: MSG_1" "$msg1"
# The notice, then on a line of its own where the set is, its size and how long it took.
case "$(drv box 120000)" in
  "Backup erfolgreich!"*"Gespeichert in $root_win\\quiet\\"[0-9]*": "[0-9]*" KB in "[0-9]*" s.") pass "quiet: completion box with place, size and duration" ;;
  *) fail "quiet: completion box [$(drv box 1000)]" ;;
esac
drv box-ok || fail "quiet: the completion box closes when confirmed"
open_panel
click ext_form no_msg_check
check_soon "quiet: no-message box writes 1" "no_msg_check=1" key quiet no_msg_check
close_panel
click tb_form bck_save
box_is "quiet: MSG_1 again" "$msg1"
catalogued quiet 2 >/dev/null || fail "quiet: second set catalogued"
check_soon "quiet: commands back after the run" "1" drv enabled tb_form bck_save
check "quiet: no completion box with the box ticked" "none" "$(drv dialogs)"
stop

for lang in 0 1; do
  if [ "$lang" = 0 ]; then msg13="Kein Backup-Verzeichnis angegeben!"; else msg13="No Backup Directory selected!"; fi
  echo "# MSG_13 without a standard folder (lang=$lang)"
  configure "nofolder$lang" "lang=$lang"
  start "nofolder$lang"
  open_panel
  click ext_form auto_button
  box_is "MSG_13 (lang=$lang)" "$msg13"
  check "no shortcut without a standard folder (lang=$lang)" "absent" "$([ -e "$startup_dir/Brimvault.lnk" ] && echo present || echo absent)"
  check "no task without a standard folder (lang=$lang)" "absent" "$(drv task "$task")"
  close_panel
  stop
done

echo "# turning the automatic backup on and off (English)"
# A set time still to come today: switching on must not start a catch-up run, whose completion
# notice would bring an icon of its own into the tray.
configure switch lang=1 "Auto_dir=$root_win\\switch\\" Auto_Time=23:59:59
start switch
open_panel
check "caption while off" "Activate Auto-Backup" "$(drv text ext_form auto_button)"
tray_before="$(drv tray-list)"
switch_on
check_soon "caption while on" "Deactivate Auto-Backup" drv text ext_form auto_button
check "shortcut: target, arguments, description" "$(program_win switch)| /auto|Autostart Brimvault" \
  "$(drv link "$(winepath -w "$startup_dir/Brimvault.lnk" | tr -d '\r')")"
check "log-on task registered" "present" "$(drv task "$task")"
check_soon "tray icon shown" "shown" tray_state
check "one icon of the program" "1" "$(own_icons | grep -c .)"
switched_tip="Brimvault
Last backup: none yet
Next daily backup: today 23:59"
check "tray tooltip" "$switched_tip" "$(drv tray-tip "$(own_icon)")"
import -window root -crop 400x120+0+0 "$work/screenshots/tray_tooltip.png"
# Explorer announces a new taskbar also while the icons are still there (Windows does so when
# the display's scale changes): the icon is kept once, not doubled.
drv taskbar-created || fail "TaskbarCreated handled"
check "tray icon kept once after TaskbarCreated" "1" "$(own_icons | grep -c .)"
check "tray tooltip after TaskbarCreated" "$switched_tip" "$(drv tray-tip "$(own_icon)")"
click ext_form auto_button
check_soon "caption while off again" "Activate Auto-Backup" drv text ext_form auto_button
check "shortcut removed" "absent" "$([ -e "$startup_dir/Brimvault.lnk" ] && echo present || echo absent)"
check "log-on task removed" "absent" "$(drv task "$task")"
check_soon "tray icon gone" "none" tray_state
close_panel
stop

echo "# /auto with the automatic backup on: hidden, and every way back works"
tray_before="$(drv tray-list)"
configure unattended lang=1 "Auto_dir=$root_win\\unattended\\" Auto_Time=23:59:59
start unattended
open_panel
switch_on
check_soon "switched on" "Deactivate Auto-Backup" drv text ext_form auto_button
close_panel
stop
check_soon "tray icon removed at WM_CLOSE" "none" tray_state
wine "$work/unattended/brimvault.exe" /auto >/dev/null 2>&1 &
started+=($!); program_pid=$!
# The window shows for about a second only, which a loaded machine may not let the driver see.
# The tray icon comes while the window is being shown; once the window's thread answers a
# message, that show is over, so a hidden window now has been hidden by the start timer.
check_soon "/auto: tray icon shown" "shown" tray_state
drv dialogs-after tb_form >/dev/null || fail "/auto: the program answers"
check_soon "/auto: hidden after about a second" "0" drv visible tb_form
check "/auto: the hidden window is still there" "1" "$(drv count Ttb_form)"
drv tray-click "$(own_icon)" || fail "tray icon of the program clicked"
check_soon "tray click shows the window" "1" drv visible tb_form
drv minimize tb_form
check_soon "minimised" "1" drv iconic tb_form
drv tray-click "$(own_icon)" || fail "tray icon of the program clicked"
check_soon "tray click restores a minimised window" "0" drv iconic tb_form
click tb_form close_label
check_soon "close button hides while on" "0" drv visible tb_form
timeout 60 wine "$work/unattended/brimvault.exe" /auto >/dev/null 2>&1
check "a second copy with /auto leaves the hidden one hidden" "0" "$(sleep 1; drv visible tb_form)"
timeout 60 wine "$work/unattended/brimvault.exe" >/dev/null 2>&1
check_soon "a second start brings the hidden copy forward" "1" drv visible tb_form
check "still one main window" "1" "$(drv count Ttb_form)"
drv alt-f4 tb_form
check_soon "Alt+F4 hides the window while on" "0" drv visible tb_form
stop
check_soon "tray icon removed at WM_CLOSE after Alt+F4" "none" tray_state
rm -f "$startup_dir/Brimvault.lnk"; drv task-delete "$task"

echo "# /auto with the automatic backup off keeps the window"
configure autooff lang=1
wine "$work/autooff/brimvault.exe" /auto >/dev/null 2>&1 &
started+=($!); program_pid=$!
wait_ready autooff
# The start timer was set before the window first showed, so it falls due within a second.
timers_had_turn
check "/auto without the shortcut: window stays" "1" "$(drv visible tb_form)"
check "/auto without the shortcut: no tray icon" "none" "$(tray_state)"
stop

echo "# a daily run a few seconds ahead (German)"
# Yesterday's run recorded and today's time still to come: only the time set below starts a run.
configure daily "Auto_dir=$root_win\\daily\\" STD_DIR_Checked=1 Auto_Time=23:59:59 \
  "Last_Auto_Run=$(date -d yesterday +%Y-%m-%d) 23:59:59"
start daily
open_panel
switch_on
check_soon "daily: switched on" "Autobackup deaktivieren" drv text ext_form auto_button
close_panel
drv foreign-box "Ein anderes Programm" &
foreign=$!; started+=($foreign)
check_soon "daily: another program's box open" "Ein anderes Programm" drv box 1000
open_panel
ahead="$(date -d '+15 seconds' +%H:%M:%S)"
drv set-time ext_form auto_bck_time "$ahead" || fail "daily: time set ahead"
progress_seen=0
for _ in $(seq 1 240); do
  [ "$(drv visible frmProgress)" = 1 ] && progress_seen=1
  [ -n "$(settings daily | sed -n '/^\[BCK\]/,/^\[/p' | grep '=')" ] && break
  sleep 0.5
done
name="$(catalogued daily 1)" && pass "daily: set catalogued" || fail "daily: set catalogued"
check "daily: no progress window" "0" "$progress_seen"
check "daily: set in the standard folder" "1" "$(ls "$root/daily" | grep -c "^${name:-none}$")"
check "daily: main window left as it was" "1" "$(drv visible tb_form)"
# The run is recorded once the backup command has returned, after the set was catalogued.
check_soon "daily: last run recorded today" "$(date +%Y-%m-%d)" last_run_day daily
check_soon "daily: commands back after the run" "1" drv enabled tb_form bck_save
# The tray and the footer tell the run: the last good backup now, the next one tomorrow.
daily_tip_told() {
  local icon
  for icon in $(own_icons); do
    case "$(drv tray-tip "$icon")" in
      "Brimvault
Letztes Backup: heute "[0-2][0-9]:[0-5][0-9]"
Nächstes tägliches Backup: morgen ${ahead:0:5}") return 0 ;;
    esac
  done
  return 1
}
until_true daily_tip_told && pass "daily: tooltip names the backup and the next run" \
  || fail "daily: tooltip [$(for i in $(own_icons); do drv tray-tip "$i"; done)]"
case "$(drv text tb_form last_run_label)" in
  "Letztes Backup: heute "[0-2][0-9]:[0-5][0-9]" ("*") – abgeschlossen") pass "daily: footer" ;;
  *) fail "daily: footer [$(drv text tb_form last_run_label)]" ;;
esac
kill -0 "$foreign" 2>/dev/null && pass "daily: another program's box stays open" || fail "daily: another program's box stays open"
check "daily: the open box is the other program's" "Ein anderes Programm" "$(drv box 1000)"
drv box-ok
wait "$foreign" 2>/dev/null
timers_had_turn  # the daily check, back on since the run ended
check "daily: no second run" "1 1 none" "$(catalogued daily 1 | grep -c .) $(drv enabled tb_form bck_save) $(drv dialogs)"
rm -f "$startup_dir/Brimvault.lnk"
stop

echo "# catch-up at start-up (English)"
configure catchup lang=1 "Auto_dir=$root_win\\catchup\\" STD_DIR_Checked=1 Auto_Time=00:00:00 \
  "Last_Auto_Run=$(date -d yesterday +%Y-%m-%d) 00:00:00"
touch "$startup_dir/Brimvault.lnk"  # a file of that name counts as the shortcut
start catchup
# The window is shown: the user is asked before The Bat! is closed for the catch-up.
case "$(drv box 60000)" in
  "The daily backup of $(date +%Y-%m-%d) 00:00 was missed. Make up for it now?"*) pass "catch-up: asked first" ;;
  *) fail "catch-up: asked first" ;;
esac
drv box-yes || fail "catch-up: back up now"
name="$(catalogued catchup 1)" && pass "catch-up: set catalogued" || fail "catch-up: set catalogued"
check_soon "catch-up: last run recorded today" "$(date +%Y-%m-%d)" last_run_day catchup
check_soon "catch-up: commands back after the run" "1" drv enabled tb_form bck_save
timers_had_turn
check "catch-up: one run only" "1 1 none" "$(catalogued catchup 1 | grep -c .) $(drv enabled tb_form bck_save) $(drv dialogs)"
rm -f "$startup_dir/Brimvault.lnk"
stop

rm -rf "$root"
exit $((failures > 0))
