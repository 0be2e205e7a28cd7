#!/usr/bin/env bash
# GUI tests of the backup command: brimvault.exe under Wine with a stand-in The Bat!
# installation, operated through brvdriver.exe.
# Usage: backup_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  [ -n "${mail_aside:-}" ] && [ -d "$mail_aside" ] && mv "$mail_aside" "$mail_dir"
}
source "$here/../gui/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

appdata_win="$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r\n')"
mail_dir="$(winepath -u "$appdata_win" 2>/dev/null)"; mail_dir="${mail_dir%/}/The Bat!"
prog_dir="$WINEPREFIX/drive_c/Program Files/The Bat!"
root="$WINEPREFIX/drive_c/brv-backup-gui"
root_win='C:\brv-backup-gui'
rm -rf "$work" "$root"
mkdir -p "$work" "$root/var/nested/deeper" "$root/var/empty"
printf 'user file\r\n' > "$root/var/notes.txt"
head -c 300000 /dev/urandom > "$root/var/nested/deeper/blob.bin"

# configure NAME TICKS(mail prog var) [VARIABLE_FOLDER]: a program folder with its settings,
# the standard folder used without a dialog.
configure() {
  local name="$1" ticks="$2" var="${3:-$root_win\\var\\}"
  mkdir -p "$work/$name" "$root/$name"
  cp "$exe" "$work/$name/brimvault.exe"
  printf '[INFOS]\r\nlang=0\r\nAuto_dir=%s\r\nSTD_DIR_Checked=1\r\nWorkingDirectory_Check=%s\r\nProgramDir_check=%s\r\nvariable_check=%s\r\nVariable_dir=%s\r\n' \
    "$root_win\\$name" "${ticks:0:1}" "${ticks:1:1}" "${ticks:2:1}" "$var" > "$work/$name/brv_settings.dat"
}
start() {
  wine "$work/$1/brimvault.exe" >/dev/null 2>&1 &
  started+=($!)
  program_pid=$!
  wait_ready "$1"
}
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
stop() {
  drv close tb_form
  until_true ended || fail "the program did not end after closing its main window"
}
visible() { drv visible "$1"; }
catalogued() {  # the one set name in section BCK, waiting up to 120 s for it
  for _ in $(seq 1 240); do
    local name
    name="$(settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | head -1 | cut -d= -f1)"
    [ -n "$name" ] && { echo "$name"; return 0; }
    sleep 0.5
  done
  return 1
}
only_set() { ls "$root/$1" 2>/dev/null | head -1; }
description() { tr -d '\r' < "$root/$1/$2/bck_info.dat"; }
same_tree() {  # same_tree NAME ARCHIVE SOURCE: unzip -t accepts it and it extracts to SOURCE
  local out="$work/extract-$RANDOM"
  unzip -tq "$2" >/dev/null 2>&1 && pass "$1: unzip -t" || fail "$1: unzip -t"
  mkdir -p "$out" && unzip -q "$2" -d "$out" >/dev/null 2>&1
  diff -r "$out" "$3" >/dev/null 2>&1 && pass "$1: extracts to the source tree" || fail "$1: extracts to the source tree"
  rm -rf "$out"
}
msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'

echo "# a full backup into the standard folder, without a dialog"
configure full 111
start full
click tb_form bck_save
box_is "MSG_1 first, no folder dialog" "$msg1" 
name="$(catalogued full)" || fail "full: set catalogued"
set="$root/full/$name"
check "full: set name form" "1" "$(echo "$name" | grep -Ec '^[0-9]{2}_[0-9]{2}_[0-9]{4}#[0-9]{2}_[0-9]{2}_[0-9]{2}$')"
check "full: catalogue value" "$name=$root_win\\full\\$name\\" "$(settings full | grep "^$name=")"
check "full: files of the set" "TB_Mails.zip TB_Prog.zip TheBat!.reg Variable_Data.zip bck_info.dat " \
  "$(ls "$set" | sort | tr '\n' ' ')"
check "full: description keys" "[INFOS] TB_Mail_Dir TB_Prog_Dir Variable_Dir TB_Reg " \
  "$(description full "$name" | sed 's/=.*//' | tr '\n' ' ')"
check "full: program folder key" 'TB_Prog_Dir=C:\Program Files\The Bat!' "$(description full "$name" | grep '^TB_Prog_Dir=')"
check "full: user folder key" "Variable_Dir=$root_win\\var\\" "$(description full "$name" | grep '^Variable_Dir=')"
check "full: registry key" 'TB_Reg=TheBat!.reg' "$(description full "$name" | grep '^TB_Reg=')"
iconv -f UTF-16LE -t UTF-8 "$set/TheBat!.reg" 2>/dev/null | grep -q 'HKEY_CURRENT_USER\\Software\\RIT' \
  && pass "full: registry export holds the branch" || fail "full: registry export holds the branch"
same_tree "full: mail archive" "$set/TB_Mails.zip" "$mail_dir"
same_tree "full: program archive" "$set/TB_Prog.zip" "$prog_dir"
same_tree "full: user archive" "$set/Variable_Data.zip" "$root/var"
check_soon "full: main window back" "1" visible tb_form
check_soon "full: progress window gone" "0" visible frmProgress
stop

echo "# the mail folder missing"
configure nomail 111
mail_aside="$mail_dir.aside"; mv "$mail_dir" "$mail_aside"
start nomail
click tb_form bck_save
box_is "nomail: MSG_1" "$msg1"
box_is "nomail: MSG_2" "The Bat!-Mail Verzeichnis nicht vorhanden! Abbruch!"
name="$(catalogued nomail)" || fail "nomail: set catalogued"
check "nomail: files of the set" "TB_Prog.zip TheBat!.reg Variable_Data.zip bck_info.dat " \
  "$(ls "$root/nomail/$name" | sort | tr '\n' ' ')"
check "nomail: description keys" "[INFOS] TB_Prog_Dir Variable_Dir TB_Reg " \
  "$(description nomail "$name" | sed 's/=.*//' | tr '\n' ' ')"
stop
mv "$mail_aside" "$mail_dir"; mail_aside=""

echo "# nothing ticked, with the settings panel open"
configure none 000
start none
read -r mx my _ <<< "$(drv rect tb_form)"
click tb_form menu_img
check_soon "none: settings panel open" "$panel_docked" panel_place
click tb_form bck_save
box_is "none: MSG_1" "$msg1"
name="$(catalogued none)" || fail "none: set catalogued"
check "none: files of the set" "TheBat!.reg bck_info.dat " "$(ls "$root/none/$name" | sort | tr '\n' ' ')"
check "none: description" "[INFOS] TB_Reg=TheBat!.reg " "$(description none "$name" | tr '\n' ' ')"
check_soon "none: main window back" "1" visible tb_form
drv gone ext_form 60000 && pass "none: the backup slid the settings panel shut" \
  || fail "none: the backup slid the settings panel shut"
position() { drv rect tb_form | cut -d' ' -f1-2; }
check_soon "none: main window back where it stood" "$mx $my" position
stop

echo "# a mail file held open by another program"
configure locked 111
held_win="$(winepath -w "$mail_dir/Home/Inbox/messages.tbb" 2>/dev/null | tr -d '\r')"
stand_ins() { drv count TMailerForm; }
wine "$standin_exe" "--hold=$held_win" >/dev/null 2>&1 &
holder=$!; started+=($holder)
# The holder opens the file before it makes its window.
check_soon "locked: the holder is up" "1" stand_ins
# The Bat! itself, which the backup closes; the holder stays.
wine "$standin_exe" >/dev/null 2>&1 &
started+=($!)
check_soon "locked: the stand-in is up" "2" stand_ins
start locked
click tb_form bck_save
box_is "locked: MSG_1" "$msg1"
kill -0 "$holder" 2>/dev/null && pass "locked: the holder outlived the close of The Bat!" \
  || fail "locked: the holder outlived the close of The Bat!"
box_is "locked: the engine's message" "Archiver: Cannot open file \"$held_win\" - Native error: 00033"
box_is "locked: the failure message" "Exception: Operation abgebrochen"
# Half a set must not wait on disk to be taken for a backup: it goes to the recycle bin, and the
# user is told which folder went.
recycled="$(drv box 120000)"
case "$recycled" in
  "Der unvollständige Backup-Ordner $root_win\\locked\\"*" wurde in den Papierkorb verschoben.") pass "locked: the partial set is recycled, and said so" ;;
  *) fail "locked: the partial set is recycled, and said so: got [$recycled]" ;;
esac
drv box-ok || fail "locked: the recycle message closes when confirmed"
# The run is over once the main window is back; only then is "nothing catalogued" a result.
check_soon "locked: main window back" "1" visible tb_form
check "locked: no partial set left" "" "$(only_set locked)"
check "locked: nothing catalogued" "" "$(settings locked | sed -n '/^\[BCK\]/,$p')"
stop
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null

echo "# cancel during a large archive"
mkdir -p "$root/big"
head -c 300000000 /dev/urandom > "$root/big/large.bin"
configure cancel 001 "$root_win\\big\\"
start cancel
click tb_form bck_save
box_is "cancel: MSG_1" "$msg1"
drv wait frmProgress 120000 && pass "cancel: progress window shown" || fail "cancel: progress window shown"
check_soon "cancel: main window hidden meanwhile" "0" visible tb_form
# Sent, not posted: the driver returns once the program has answered the close request.
drv close-handled tb_form 120000 || fail "cancel: the close request is answered during the backup"
check "cancel: closing during the backup is refused" "1" "$(drv count Ttb_form)"
check "cancel: the backup goes on after the refused close" "1" "$(visible frmProgress)"
click frmProgress JvSpeedButton4
box_is "cancel: MSG_6" "Vorgang abgebrochen"
check_soon "cancel: main window back" "1" visible tb_form
check_soon "cancel: progress window gone" "0" visible frmProgress
check_soon "cancel: set folder deleted" "" only_set cancel
check "cancel: nothing catalogued" "" "$(settings cancel | sed -n '/^\[BCK\]/,$p')"
stop
rm -rf "$root/big"

rm -rf "$root"
exit $((failures > 0))
