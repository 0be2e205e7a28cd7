#!/usr/bin/env bash
# GUI tests of The Bat! around a backup and a restore: brimvault.exe and brimvault.com under
# Wine with stand-ins of The Bat! that ignore the close request or close only later. It is
# never ended: the window asks Retry or Cancel, the console stops with exit code 3, nothing is
# written meanwhile; once closed for a run it is started again; the daily run announces the
# close with a countdown, "Later" and "Skip today".
# Usage: mailclient_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
companion="$(dirname "$exe")/brimvault.com"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
# A stand-in the program started again is no child of this script: it is asked to close.
gui_extra_cleanup() { drv close-class TMailerForm >/dev/null 2>&1; }
source "$here/../gui/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }
[ -f "$companion" ] || { echo "no brimvault.com beside $exe"; exit 1; }

prog_dir="$WINEPREFIX/drive_c/Program Files/The Bat!"
root="$WINEPREFIX/drive_c/brv-mailclient-gui"
root_win='C:\brv-mailclient-gui'
rm -rf "$work" "$root"
mkdir -p "$work" "$root"
gui_startup_folder
yesterday="$(date -d yesterday +%Y-%m-%d)"

# configure NAME [KEY=VALUE...]: the mail folder alone, into the standard folder without a dialog.
configure() {
  local name="$1"; shift
  mkdir -p "$root/$name"
  write_settings "$name" "Auto_dir=$root_win\\$name" STD_DIR_Checked=1 WorkingDirectory_Check=1 ProgramDir_check=0 \
    variable_check=0 "$@"
  cp "$companion" "$work/$name/"
}
start() { start_program "$1"; }
bats() { drv count TMailerForm; }
the_bat() {  # the_bat NAME [ARGS...]: the installed stand-in, its window up
  wine "$prog_dir/thebat.exe" "${@:2}" >/dev/null 2>&1 &
  started+=($!); bat_pid=$!
  check_soon "$1: The Bat! is up" "1" bats
}
bat_runs() { kill -0 "$bat_pid" 2>/dev/null; }
# Its exit code once it has ended. A subshell can read only the code of a process that ended
# before it began: the end is waited for here first.
bat_exit_is() {  # bat_exit_is NAME CODE
  until_true eval '! bat_runs' || { fail "$1: The Bat! did not end"; return; }
  check "$1" "$2" "$(wait "$bat_pid" 2>/dev/null; echo $?)"
}
# A stand-in that does not close by itself is ended by the test, as it was started by it.
end_bat() { kill "$bat_pid" 2>/dev/null; wait "$bat_pid" 2>/dev/null; check_soon "$1: no The Bat! left" "0" bats; }
set_files() { ls "$root/$1" 2>/dev/null | tr '\n' ' '; }
catalogue() { settings "$1" | sed -n '/^\[BCK\]/,$p'; }
last_line() { tr -d '\r' < "$work/$1/brv_history.txt" 2>/dev/null | tail -1 | cut -f"$2" | tr '\t' ' '; }
# Started again, or the final message says why not.
restarted_or_said() {  # restarted_or_said NAME TEXT_SOURCE...
  if until_true eval '[ "$(bats)" = 1 ]'; then pass "$1: The Bat! is started again"; return; fi
  case "$("${@:2}")" in
    *"ließ sich nicht wieder starten"*) pass "$1: the final message says The Bat! could not be started again" ;;
    *) fail "$1: The Bat! neither started again nor said so" ;;
  esac
}
msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
ignored='The Bat! ist noch geöffnet, deshalb wurde nichts geschrieben: The Bat! hat sich auf die Bitte hin nicht beendet.'

echo "# The Bat! ignores the close request: Retry asks again, Cancel stops, nothing is written"
configure ignore
the_bat ignore --on-close=ignore
start ignore
click tb_form bck_save
box_is "ignore: MSG_1" "$msg1"
check "ignore: the box says why" "$ignored" "$(drv box 120000)"
check "ignore: Retry and Cancel" "Wiederholen|Abbrechen" "$(drv box-buttons)"
check "ignore: nothing written while it asks" "" "$(set_files ignore)"
drv box-retry || fail "ignore: Retry closes the box"
check "ignore: asked again, the same reason" "$ignored" "$(drv box 120000)"
drv box-cancel || fail "ignore: Cancel closes the box"
check_soon "ignore: the history says why" "manual cancelled $ignored" last_line ignore 2,3,8
check "ignore: no other box follows" "0" "$(drv dialogs-after tb_form)"
check "ignore: nothing written" "" "$(set_files ignore)"
check "ignore: nothing catalogued" "" "$(catalogue ignore)"
bat_runs && pass "ignore: The Bat! was not ended" || fail "ignore: The Bat! was not ended"
check_soon "ignore: commands back" "1" drv enabled tb_form bck_save
stop
end_bat ignore

echo "# the console: The Bat! ignores the request, exit code 3 with the reason, nothing written"
configure console
the_bat console --on-close=ignore
wine "$work/console/brimvault.com" backup > "$work/console.out" 2> "$work/console.err"
check "console: refused with exit code 3" "3" "$?"
grep -qF "$ignored" "$work/console.err" && pass "console: the reason on the error output" \
  || fail "console: the reason on the error output [$(tr -d '\r' < "$work/console.err" | grep -v ':fixme:\|:err:\|:warn:')]"
check "console: nothing written" "" "$(set_files console)"
check "console: nothing catalogued" "" "$(catalogue console)"
check_soon "console: the history says why" "manual cancelled $ignored" last_line console 2,3,8
bat_runs && pass "console: The Bat! was not ended" || fail "console: The Bat! was not ended"
end_bat console

echo "# The Bat! closes a while after the request: Retry until it has gone, then the backup, and it comes back"
configure later
# It has finished what it was doing, and closes, once the test makes this file.
finished="$root/later.finished"
rm -f "$finished"
the_bat later "--on-close=when-file:$root_win\\later.finished"
start later
click tb_form bck_save
box_is "later: MSG_1" "$msg1"
retries=0
while :; do
  text="$(drv box 60000)"
  [ "$text" = "$ignored" ] || break
  [ -z "$(set_files later)" ] || fail "later: written while The Bat! still ran"
  retries=$((retries + 1))
  [ "$retries" -le 6 ] || { fail "later: still open after six tries"; break; }
  touch "$finished"
  drv box-retry || fail "later: Retry closes the box"
done
[ "$retries" -ge 1 ] && pass "later: asked at least once" || fail "later: asked at least once"
name="$(catalogued later)" && pass "later: set catalogued" || fail "later: set catalogued"
bat_exit_is "later: The Bat! closed by itself, not ended" 3
check "later: the set is complete" "TB_Mails.zip TheBat!.reg bck_info.dat " "$(ls "$root/later/${name:-none}" | sort | tr '\n' ' ')"
check_soon "later: the history line" "manual completed" last_line later 2,3
restarted_or_said later last_line later 8
stop

echo "# a restore on the console while The Bat! ignores the request: exit code 3, nothing replaced"
drv close-class TMailerForm
check_soon "restore: the started copy closes" "0" bats
the_bat restore --on-close=ignore
mail_dir="$(brv_unix_path "$(brv_appdata_win)")/The Bat!"
printf 'after the backup\r\n' > "$mail_dir/after.txt"
wine "$work/later/brimvault.com" restore "${name:-none}" /yes > "$work/restore.out" 2> "$work/restore.err"
check "restore: refused with exit code 3" "3" "$?"
grep -qF "$ignored" "$work/restore.err" && pass "restore: the reason on the error output" \
  || fail "restore: the reason on the error output"
[ -f "$mail_dir/after.txt" ] && pass "restore: the mail folder is as it was" || fail "restore: the mail folder is as it was"
rm -f "$mail_dir/after.txt"
bat_runs && pass "restore: The Bat! was not ended" || fail "restore: The Bat! was not ended"
end_bat restore

echo "# a restore through the window while The Bat! ignores the request: Cancel replaces nothing"
the_bat window_restore --on-close=ignore
printf 'after the backup\r\n' > "$mail_dir/after.txt"
start later
panel_open() { [ "$(drv visible tb_form)" = 1 ] && drv rect tb_form | awk '{print ($4 > 300) ? 1 : 0}'; }
click tb_form bck_restore
check_soon "window restore: list panel open" 1 panel_open
drv select tb_form bck_list 0 || fail "window restore: the set selected"
click tb_form restore_bck_button
drv folder-dialog "$root_win\\later\\${name:-none}" >/dev/null || fail "window restore: the set chosen"
confirmation >/dev/null || fail "window restore: the confirmation"
confirmation_yes
box_is "window restore: MSG_1" "$msg1"
check "window restore: the box says why" "$ignored" "$(drv box 120000)"
check "window restore: Retry and Cancel" "Wiederholen|Abbrechen" "$(drv box-buttons)"
drv box-cancel || fail "window restore: Cancel closes the box"
check_soon "window restore: the history says why" "restore cancelled $ignored" last_line later 2,3,8
check "window restore: no other box follows" "0" "$(drv dialogs-after tb_form)"
[ -f "$mail_dir/after.txt" ] && pass "window restore: the mail folder is as it was" \
  || fail "window restore: the mail folder is as it was"
bat_runs && pass "window restore: The Bat! was not ended" || fail "window restore: The Bat! was not ended"
stop
rm -f "$mail_dir/after.txt"
end_bat window_restore

echo "# the daily time with The Bat! open: announced with a countdown; Skip today leaves it running"
touch "$startup_dir/Brimvault.lnk"  # a file of that name counts as the autostart shortcut
configure skip "Auto_Time=$(date -d '+20 seconds' +%H:%M:%S)" "Last_Auto_Run=$yesterday 23:59:59"
the_bat skip
start skip
notice="$(drv box 120000)"
case "$notice" in
  "Das tägliche Backup schließt The Bat! in "[0-9]*" Sekunden. Bitte speichern Sie, was noch offen ist."*)
    pass "skip: the notice says The Bat! closes and when" ;;
  *) fail "skip: the notice [$notice]" ;;
esac
check "skip: its answers" "Jetzt sichern|Später|Heute auslassen" "$(drv box-buttons)"
counted_down() { [ "$(drv box 1000)" != "$notice" ]; }
until_true counted_down && pass "skip: the notice counts down" || fail "skip: the notice counts down"
drv box-no || fail "skip: Skip today closes the notice"
check_soon "skip: the history says it was skipped on request" "daily skipped Auf Wunsch für heute ausgelassen." \
  last_line skip 2,3,8
check "skip: nothing written" "" "$(set_files skip)"
bat_runs && pass "skip: The Bat! keeps running" || fail "skip: The Bat! keeps running"
stop
drv close-class TMailerForm
bat_exit_is "skip: The Bat! closes when the user closes it" 3

echo "# the daily time with The Bat! open and nobody answering: the run goes ahead, and it comes back"
configure ahead "Auto_Time=$(date -d '+20 seconds' +%H:%M:%S)" "Last_Auto_Run=$yesterday 23:59:59"
the_bat ahead
start ahead
case "$(drv box 120000)" in
  "Das tägliche Backup schließt The Bat! in "*) pass "ahead: announced" ;;
  *) fail "ahead: announced" ;;
esac
name="$(catalogued ahead)" && pass "ahead: set catalogued without an answer" || fail "ahead: set catalogued without an answer"
bat_exit_is "ahead: The Bat! closed when asked" 3
check_soon "ahead: the history line" "daily completed" last_line ahead 2,3
restarted_or_said ahead last_line ahead 8
stop
rm -f "$startup_dir/Brimvault.lnk"

rm -rf "$root"
exit $((failures > 0))
