#!/usr/bin/env bash
# GUI tests of the daily backup's catch-up: the question while the window is shown, the
# announced run at log-on, the standard folder of unattended runs, the alert that a later run
# clears, and a locale whose time separator is a dot. brimvault.exe under Wine with a stand-in
# The Bat! installation, operated through brvdriver.exe, in German and English.
# Usage: catchup_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process or shortcut of its
# own behind, and puts the prefix's time format back.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
intl='HKCU\Control Panel\International'
gui_extra_cleanup() {
  wine reg delete "$intl" /v sTime /f >/dev/null 2>&1
  wine reg delete "$intl" /v sTimeFormat /f >/dev/null 2>&1
}
source "$here/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

root="$WINEPREFIX/drive_c/brv-catchup-gui"
root_win='C:\brv-catchup-gui'
rm -rf "$work" "$root"
mkdir -p "$work/screenshots" "$root"
gui_startup_folder
yesterday="$(date -d yesterday +%Y-%m-%d)"
today="$(date +%Y-%m-%d)"

configure() { write_settings "$@"; }  # configure NAME [lang=N] [KEY=VALUE...]
start() { start_program "$@"; }
key() { settings "$1" | grep "^$2=" ; }
value() { key "$1" "$2" | cut -d= -f2-; }
set_count() { settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep -c '='; }
catalogued() {  # the first set name in section BCK, once there is one (up to 240 s)
  local name
  for _ in $(seq 1 480); do
    name="$(settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | head -1 | cut -d= -f1)"
    [ -n "$name" ] && { echo "$name"; return 0; }
    sleep 0.5
  done
  return 1
}
history_file() { printf '%s' "$work/$1/brv_history.txt"; }
lines() { [ -f "$(history_file "$1")" ] && grep -c . "$(history_file "$1")" || echo 0; }
field() { sed -n "${2}p" "$(history_file "$1")" | cut -f"$3"; }  # field NAME LINE FIELD
alert_keys() { settings "$1" | grep -c '^Alert_'; }
screen() { import -window root "$work/screenshots/$1.png"; }
own_icon() { comm -13 <(printf '%s\n' "$tray_before" | sort) <(drv tray-list | sort) | grep -m1 . || echo none; }
tray_tip() { drv tray-tip "$(own_icon)"; }
open_panel() {
  click tb_form menu_img
  check_soon "panel open" "450" eval "drv rect ext_form | cut -d' ' -f3"
}
close_panel() {
  click tb_form menu_img
  check_soon "panel closed" "0" drv visible ext_form
}
# Every timer of the program that fell due by a second ago has had its turn: the panel slides on
# a timer set only now, and timers come in the order they fall due.
timers_had_turn() {
  sleep 1
  open_panel
  close_panel
}

echo "# a catch-up while the window is shown asks first (German): later, skip, and the next start"
mkdir -p "$root/ask"
configure ask "Auto_dir=$root_win\\ask\\" Auto_Time=00:00:00 "Last_Auto_Run=$yesterday 00:00:00"
touch "$startup_dir/Brimvault.lnk"  # a file of that name counts as the autostart shortcut
start ask
box="$(drv box 60000)"
case "$box" in
  "Das tägliche Backup von $today 00:00 wurde versäumt. Jetzt nachholen?"*"The Bat! wird dafür geschlossen"*)
    pass "ask: the question names the missed time" ;;
  *) fail "ask: the question [$box]" ;;
esac
check "ask: its three answers" "Jetzt sichern|Später heute|Heute auslassen" "$(drv box-buttons)"
screen catchup_question_de
check "ask: nothing started while it asks" "0" "$(set_count ask)"
drv box-cancel || fail "ask: later today closes the question"
timers_had_turn
check "ask: later today starts nothing now" "0 none" "$(set_count ask) $(drv dialogs)"
check "ask: later today records nothing" "absent" "$(key ask Auto_Schedule_From >/dev/null && echo present || echo absent)"
stop
start ask
check "ask: the next start asks again" "Das tägliche Backup von $today 00:00 wurde versäumt. Jetzt nachholen?" \
  "$(drv box 60000 | head -1 | tr -d '\r')"
drv box-no || fail "ask: skip today"
check_soon "ask: skip today counts the schedule from now" "$today" eval "value ask Auto_Schedule_From | cut -d' ' -f1"
check_soon "ask: skip today is in the history" "1" lines ask
check "ask: the history line" "catch-up skipped Auf Wunsch für heute ausgelassen." \
  "$(field ask 1 2) $(field ask 1 3) $(field ask 1 8)"
check "ask: a chosen skip raises no alert" "0" "$(alert_keys ask)"
timers_had_turn
check "ask: skipped, nothing runs" "0 none" "$(set_count ask) $(drv dialogs)"
stop
start ask
timers_had_turn
check "ask: after the skip the next start asks nothing" "0 none" "$(set_count ask) $(drv dialogs)"
stop
rm -f "$startup_dir/Brimvault.lnk"

echo "# run now (English): the set goes into the standard folder, though its box is not ticked"
mkdir -p "$root/now" "$root/elsewhere"
configure now lang=1 "Auto_dir=$root_win\\now\\" STD_DIR_Checked=0 Auto_Time=00:00:00 "Last_Auto_Run=$yesterday 00:00:00"
touch "$startup_dir/Brimvault.lnk"
start now
box="$(drv box 60000)"
case "$box" in
  "The daily backup of $today 00:00 was missed. Make up for it now?"*) pass "now: the question in English" ;;
  *) fail "now: the question [$box]" ;;
esac
check "now: its three answers in English" "Back up now|Later today|Skip today" "$(drv box-buttons)"
screen catchup_question_en
drv box-yes || fail "now: back up now"
name="$(catalogued now)" && pass "now: set catalogued" || fail "now: set catalogued"
check "now: set in the standard folder" "1" "$(ls "$root/now" | grep -c "^${name:-none}$")"
check "now: no folder dialog on the way" "0" "$(grep -c folder <<< "$(drv dialogs)")"
check_soon "now: run recorded today" "$today" eval "value now Last_Auto_Run | cut -d' ' -f1"
check_soon "now: a catch-up line completed" "catch-up completed" eval 'echo "$(field now 1 2) $(field now 1 3)"'
check_soon "now: commands back after the run" "1" drv enabled tb_form bck_save
stop
rm -f "$startup_dir/Brimvault.lnk"

echo "# switching on after today's time, and stepping the time through a past value, start nothing"
mkdir -p "$root/switch"
configure switch "Auto_dir=$root_win\\switch\\" Auto_Time=00:00:00
start switch
check "switch: the first start writes no schedule record" "absent" \
  "$(key switch Auto_Schedule_From >/dev/null && echo present || echo absent)"
open_panel
switch_on
check_soon "switch: switched on" "Autobackup deaktivieren" drv text ext_form auto_button
check_soon "switch: the schedule counts from now" "$today" eval "value switch Auto_Schedule_From | cut -d' ' -f1"
drv set-time ext_form auto_bck_time 00:00:01 || fail "switch: time stepped to a past value"
check_soon "switch: the new time stored with colons" "Auto_Time=00:00:01" key switch Auto_Time
close_panel
timers_had_turn
check "switch: no run and no question" "0 none" "$(set_count switch) $(drv dialogs)"
open_panel
click ext_form auto_button
check_soon "switch: switched off" "Autobackup aktivieren" drv text ext_form auto_button
close_panel
stop

echo "# at log-on with /auto: announced, then run after its delay (German)"
mkdir -p "$root/logon"
configure logon "Auto_dir=$root_win\\logon\\" Auto_Time=00:00:00 "Last_Auto_Run=$yesterday 00:00:00"
touch "$startup_dir/Brimvault.lnk"
tray_before="$(drv tray-list)"
started_at="$(date +%s)"
wine "$work/logon/brimvault.exe" /auto >/dev/null 2>&1 &
started+=($!); program_pid=$!
note="$(output_of balloon_with "Das versäumte Backup von $today 00:00 beginnt in")"
case "$note" in
  "Das versäumte Backup von $today 00:00 beginnt in "[0-9]*" Sekunden."*"The Bat! wird dafür geschlossen, falls es läuft.")
    pass "logon: the notification states the delay" ;;
  *) fail "logon: the notification [$note] [$(drv balloons | tr '\n' ' ')]" ;;
esac
screen catchup_notification_de
check "logon: nothing runs while it is announced" "0 none" "$(set_count logon) $(drv dialogs)"
name="$(catalogued logon)" && pass "logon: set catalogued after the delay" || fail "logon: set catalogued after the delay"
check_soon "logon: run recorded today" "$today" eval "value logon Last_Auto_Run | cut -d' ' -f1"
ran_at="$(date -d "$(value logon Last_Auto_Run)" +%s)"
[ $((ran_at - started_at)) -ge 55 ] && pass "logon: the run began a minute after the start" \
  || fail "logon: the run began $((ran_at - started_at)) s after the start"
check "logon: the window stayed hidden, nobody was asked" "0" "$(drv visible tb_form)"
check_soon "logon: one catch-up line completed" "1 catch-up completed" eval 'echo "$(lines logon) $(field logon 1 2) $(field logon 1 3)"'
stop
rm -f "$startup_dir/Brimvault.lnk"

echo "# a skipped run's alert is cleared by the later run; the history keeps both (English)"
configure clear lang=1 "Auto_dir=$root_win\\clear\\" Auto_Time=00:00:00 "Last_Auto_Run=$yesterday 00:00:00"
touch "$startup_dir/Brimvault.lnk"
tray_before="$(drv tray-list)"
start clear /auto
check_soon "clear: skipped for the missing folder" "catch-up skipped" eval 'echo "$(field clear 1 2) $(field clear 1 3)"'
check "clear: alert kept" "3" "$(alert_keys clear)"
tip_starts() { case "$(tray_tip)" in "$1"*) return 0 ;; *) return 1 ;; esac; }
until_true tip_starts "Brimvault: Automatic backup skipped
" && pass "clear: warning tooltip" || fail "clear: warning tooltip [$(tray_tip)]"
# The completion notice will bring an icon of its own with the same tooltip: the program's icon
# is the one here now.
program_icon="$(own_icon)"
mkdir -p "$root/clear"  # the drive is back
note="$(output_of balloon_with "The missed backup of $today 00:00 begins")"
case "$note" in
  "The missed backup of $today 00:00 begins "*) pass "clear: the run is announced" ;;
  *) fail "clear: the announcement [$note]" ;;
esac
screen catchup_notification_en
catalogued clear >/dev/null && pass "clear: set catalogued" || fail "clear: set catalogued"
check_soon "clear: both lines kept" "2 catch-up completed" eval 'echo "$(lines clear) $(field clear 2 2) $(field clear 2 3)"'
check_soon "clear: alert gone from the settings" "0" alert_keys clear
# Now with the backup just made as the last good one.
normal_tip() {
  case "$(drv tray-tip "$program_icon")" in
    "Brimvault
Last backup: today "[0-2][0-9]:[0-5][0-9]"
Next daily backup: tomorrow 00:00") return 0 ;;
  esac
  return 1
}
until_true normal_tip && pass "clear: tooltip back to normal" \
  || fail "clear: tooltip back to normal [$(drv tray-tip "$program_icon")]"
drv tray-click "$program_icon" || fail "clear: tray icon clicked"
check_soon "clear: window shown" "1" drv visible tb_form
until_true filled tb_form last_run_label || fail "clear: footer filled"
check "clear: no alert box at the opening" "" "$(drv box 3000)"
stop
rm -f "$startup_dir/Brimvault.lnk"

echo "# after a skipped daily run the opening shows its alert, then asks before the catch-up (English)"
mkdir -p "$root/afterskip"
configure afterskip lang=1 "Auto_dir=$root_win\\afterskip\\" Auto_Time=00:00:00 \
  "Last_Auto_Run=$(date -d '2 days ago' +%Y-%m-%d) 00:00:00" "Alert_Start=${yesterday}T00:00:00" Alert_Outcome=skipped \
  "Alert_Reason=The standard backup folder was missing."
printf '%s\tdaily\tskipped\t\t\t\t\tThe standard backup folder was missing.\n' "${yesterday}T00:00:00" \
  > "$(history_file afterskip)"
touch "$startup_dir/Brimvault.lnk"
start afterskip
box="$(drv box 60000)"
case "$box" in "The automatic backup of $yesterday 00:00 did not succeed"*) pass "afterskip: the alert first" ;;
  *) fail "afterskip: the alert first [$box]" ;; esac
drv box-ok || fail "afterskip: the alert confirmed"
box_gone "$box" || fail "afterskip: the alert is gone"
check "afterskip: then the question" "The daily backup of $today 00:00 was missed. Make up for it now?" \
  "$(drv box 60000 | head -1 | tr -d '\r')"
check "afterskip: nothing ran before the answer" "1 0" "$(lines afterskip) $(set_count afterskip)"
drv box-no || fail "afterskip: skip today"
check_soon "afterskip: the skip is the user's" "2 catch-up skipped" \
  eval 'echo "$(lines afterskip) $(field afterskip 2 2) $(field afterskip 2 3)"'
timers_had_turn
check "afterskip: skipped, nothing runs" "2 0 none" "$(lines afterskip) $(set_count afterskip) $(drv dialogs)"
stop
rm -f "$startup_dir/Brimvault.lnk"

echo "# a catch-up held by a missing folder asks once the window is open and the folder is back (German)"
configure heldopen "Auto_dir=$root_win\\heldopen\\" Auto_Time=00:00:00 "Last_Auto_Run=$yesterday 00:00:00"
touch "$startup_dir/Brimvault.lnk"
tray_before="$(drv tray-list)"
start heldopen /auto
check_soon "heldopen: skipped for the missing folder" "catch-up skipped" \
  eval 'echo "$(field heldopen 1 2) $(field heldopen 1 3)"'
check_soon "heldopen: hidden after the unattended start" "0" drv visible tb_form
program_icon="$(own_icon)"
drv tray-click "$program_icon" || fail "heldopen: tray icon clicked"
check_soon "heldopen: window shown" "1" drv visible tb_form
box="$(drv box 60000)"
case "$box" in "Das automatische Backup vom $today "*) pass "heldopen: the alert at the opening" ;;
  *) fail "heldopen: the alert at the opening [$box]" ;; esac
drv box-ok || fail "heldopen: the alert confirmed"
box_gone "$box" || fail "heldopen: the alert is gone"
mkdir -p "$root/heldopen"  # the drive is back
check "heldopen: the window open, the catch-up asks" "Das tägliche Backup von $today 00:00 wurde versäumt. Jetzt nachholen?" \
  "$(drv box 60000 | head -1 | tr -d '\r')"
check "heldopen: nothing ran before the answer" "1 0" "$(lines heldopen) $(set_count heldopen)"
drv box-yes || fail "heldopen: back up now"
catalogued heldopen >/dev/null && pass "heldopen: set catalogued" || fail "heldopen: set catalogued"
check_soon "heldopen: the catch-up completed after the answer" "2 catch-up completed" \
  eval 'echo "$(lines heldopen) $(field heldopen 2 2) $(field heldopen 2 3)"'
stop
rm -f "$startup_dir/Brimvault.lnk"

echo "# a time separator that is a dot: Auto_Time written with colons, read in both forms (German)"
wine reg add "$intl" /v sTime /t REG_SZ /d . /f >/dev/null 2>&1
wine reg add "$intl" /v sTimeFormat /t REG_SZ /d HH.mm.ss /f >/dev/null 2>&1
check "dot: the prefix's separator" "." "$(wine reg query "$intl" /v sTime 2>/dev/null | tr -d '\r' | awk '/sTime/ {print $3}')"
mkdir -p "$work/firstdot"; cp "$exe" "$work/firstdot/brimvault.exe"
start firstdot
check "dot: the first start writes hh:nn:ss" "1" "$(settings firstdot | grep -cE '^Auto_Time=[0-9]{2}:[0-9]{2}:[0-9]{2}$')"
stop
configure dotcolon "Auto_Time=23:05:00"; configure dotdot "Auto_Time=23.05.00"
for name in dotcolon dotdot; do
  start "$name"
  open_panel
  check "dot: $(value $name Auto_Time) shown in the picker" "23:05:00" "$(drv time ext_form auto_bck_time)"
  close_panel
  stop
done
# The daily check reads the dotted form too: a run due in half a minute, its folder missing, is
# skipped at its second; the box then says how old the last completed backup is. The program
# must be up before that second, or the run counts as missed, also on a loaded machine.
ahead="$(date -d '+30 seconds' +%H.%M.%S)"
configure dotrun "Auto_dir=$root_win\\dotrun-gone\\" "Auto_Time=$ahead" "Auto_Schedule_From=$(date '+%Y-%m-%d %H:%M:%S')"
printf '%s\tmanual\tcompleted\t%s\t1\t2\t3\t\n' "$(date -d '3 days ago' +%Y-%m-%dT10:00:00)" "$root_win\\old" \
  > "$(history_file dotrun)"
touch "$startup_dir/Brimvault.lnk"
tray_before="$(drv tray-list)"
start dotrun /auto
check_soon "dot: the day's run skipped at its time" "2 daily skipped" eval 'echo "$(lines dotrun) $(field dotrun 2 2) $(field dotrun 2 3)"'
check_soon "dot: hidden after the unattended start" "0" drv visible tb_form
drv tray-click "$(own_icon)" || fail "dot: tray icon clicked"
box="$(drv box 60000)"
case "$box" in
  "Das automatische Backup vom $today "*"ist nicht gelungen (ausgelassen):"*"nicht vorhanden."*"Das letzte gelungene Backup liegt 3 Tage zurück ($(date -d '3 days ago' +%Y-%m-%d) 10:00).")
    pass "dot: the alert box names the days since the last completed backup" ;;
  *) fail "dot: the alert box [$box]" ;;
esac
screen alert_days_de
drv box-ok || fail "dot: box confirmed"
stop
rm -f "$startup_dir/Brimvault.lnk"

rm -rf "$root"
exit $((failures > 0))
