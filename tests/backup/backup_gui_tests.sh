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
  if [ -n "${small_drive:-}" ]; then
    rm -f "$WINEPREFIX/dosdevices/t:"
    umount "$small_drive" 2>/dev/null
  fi
}
source "$here/../gui/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

appdata_win="$(brv_appdata_win)" || { echo "no %APPDATA% in the prefix"; exit 1; }
mail_dir="$(brv_unix_path "$appdata_win")/The Bat!" || exit 1
prog_dir="$WINEPREFIX/drive_c/Program Files/The Bat!"
root="$WINEPREFIX/drive_c/brv-backup-gui"
root_win='C:\brv-backup-gui'
rm -rf "$work" "$root"
mkdir -p "$work" "$root/var/nested/deeper" "$root/var/empty"
printf 'user file\r\n' > "$root/var/notes.txt"
head -c 300000 /dev/urandom > "$root/var/nested/deeper/blob.bin"

# configure NAME TICKS(mail prog var) [VARIABLE_FOLDER] [STANDARD_FOLDER]: a program folder with
# its settings, the standard folder used without a dialog.
configure() {
  local name="$1" ticks="$2" var="${3:-$root_win\\var\\}" base="${4:-$root_win\\$1}"
  mkdir -p "$root/$name"
  write_settings "$name" "Auto_dir=$base" STD_DIR_Checked=1 "WorkingDirectory_Check=${ticks:0:1}" \
    "ProgramDir_check=${ticks:1:1}" "variable_check=${ticks:2:1}" "Variable_dir=$var"
}
recycled_is() {  # recycled_is NAME FOLDER_PREFIX: the next box says a set below FOLDER_PREFIX was recycled
  local said
  said="$(drv box 120000)"
  case "$said" in
    "Der unvollständige Backup-Ordner $2"*" wurde in den Papierkorb verschoben.") pass "$1" ;;
    *) fail "$1: got [$said]" ;;
  esac
  drv box-ok || fail "$1: the box closes when confirmed"
}
start() { start_program "$1"; }
visible() { drv visible "$1"; }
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
# In place of the notice: the set is incomplete, and the message says what it lacks.
case "$(drv box 120000)" in
  "Das Backup $root_win\\nomail\\$name ist unvollständig. Nicht gesichert:"*"Mail-Verzeichnis"*)
    pass "nomail: the final message says the backup is incomplete" ;;
  *) fail "nomail: the final message says the backup is incomplete" ;;
esac
drv box-ok || fail "nomail: the final message closes"
check_soon "nomail: the history line" "manual incomplete" \
  sh -c "tr -d '\r' < '$work/nomail/brv_history.txt' 2>/dev/null | cut -f2,3 | tail -1 | tr '\t' ' '"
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
engine_box="$(drv box 120000 | tr -d '\r')"
check "locked: the engine's message" "Archiver: Cannot open file \"$held_win\" - Native error: 00033" \
  "$(head -n 1 <<< "$engine_box")"
# Below it the system's own reason: another program holds the file.
reason="$(sed -n 2p <<< "$engine_box")"
case "$reason" in
  ""|"System error "*) fail "locked: the system's reason follows the message: got [$engine_box]" ;;
  *) pass "locked: the system's reason follows the message" ;;
esac
drv box-ok || fail "locked: the engine's message closes when confirmed"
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
# The engine packs the large file in a second or so; many small files after it keep the run
# going while the windows are tried.
mkdir -p "$root/busy/many"
ln -f "$root/big/large.bin" "$root/busy/large.bin"
python3 -c "
import os, sys
for i in range(30000):
    with open(os.path.join(sys.argv[1], 'm%05d.msg' % i), 'w') as f:
        f.write('Subject: %d\\r\\n\\r\\nmessage %d\\r\\n' % (i, i))" "$root/busy/many"
configure cancel 001 "$root_win\\busy\\"
start cancel
# The commands of both windows before, during and after the run.
commands=(tb_form:bck_save tb_form:bck_restore tb_form:RegBckButton tb_form:de_lang tb_form:en_lang
  tb_form:ProgramDir_label tb_form:WorkingDirectory_Check tb_form:variable_check tb_form:close_label
  ext_form:auto_button ext_form:std_dir_checked ext_form:no_msg_check ext_form:autoDir_label)
enabled_states() { local c; for c in "${commands[@]}"; do drv enabled "${c%%:*}" "${c#*:}"; done | tr -d '\n'; }
all_on="$(printf '1%.0s' "${commands[@]}")"; all_off="$(printf '0%.0s' "${commands[@]}")"
check "cancel: the commands are on before the run" "$all_on" "$(enabled_states)"
click tb_form bck_save
# The run holds while MSG_1 waits for its answer.
check "cancel: MSG_1" "$msg1" "$(drv box 120000)"
check "cancel: the other commands are off during the run" "$all_off" "$(enabled_states)"
drv box-ok || fail "cancel: MSG_1 closes when confirmed"
drv wait frmProgress 120000 && pass "cancel: progress window shown" || fail "cancel: progress window shown"
check_soon "cancel: main window hidden meanwhile" "0" visible tb_form
# Alt+F4 comes back to the window as a posted close command: it has been dealt with once the
# window has taken two more progress steps after it.
file_bar() { drv pos frmProgress gFile; }
moved_on() { [ "$(file_bar)" != "$1" ]; }
drv alt-f4 frmProgress || fail "cancel: Alt+F4 posted"
step="$(file_bar)"; until_true moved_on "$step" || fail "cancel: the run goes on after Alt+F4"
step="$(file_bar)"; until_true moved_on "$step" || fail "cancel: the run goes on after Alt+F4"
check "cancel: Alt+F4 leaves the progress window" "1" "$(visible frmProgress)"
drv close-handled frmProgress 120000 || fail "cancel: the progress window answers a close request"
drv taskbar-close frmProgress 120000 || fail "cancel: the progress window answers the taskbar's close"
check "cancel: neither closes the progress window" "1" "$(visible frmProgress)"
# The step it is at, in the window and in its caption, which the taskbar shows.
check "cancel: the progress window names its step" "Teil 1 von 1: Frei wählbares Verzeichnis" \
  "$(drv text frmProgress step_label)"
check "cancel: the caption names the step" "  Brimvault-Backup-Status – Teil 1 von 1: Frei wählbares Verzeichnis" \
  "$(drv caption frmProgress)"
check "cancel: the title stays" "Status" "$(drv text frmProgress titel_label)"
# Sent, not posted: the driver returns once the program has answered the close request.
drv close-handled tb_form 120000 || fail "cancel: the close request is answered during the backup"
check "cancel: closing during the backup is refused" "1" "$(drv count Ttb_form)"
# Between the add and the test the progress window is briefly down: the run goes on if it is
# up again soon.
check_soon "cancel: the backup goes on after the refused close" "1" visible frmProgress
click frmProgress JvSpeedButton4
box_is "cancel: MSG_6" "Vorgang abgebrochen"
check_soon "cancel: main window back" "1" visible tb_form
check_soon "cancel: progress window gone" "0" visible frmProgress
check_soon "cancel: set folder deleted" "" only_set cancel
check "cancel: nothing catalogued" "" "$(settings cancel | sed -n '/^\[BCK\]/,$p')"
check_soon "cancel: the commands are on again after the run" "$all_on" enabled_states
stop

echo "# a byte of an archive damaged on its way to the disk"
configure damage 001 "$root_win\\big\\"
start damage
click tb_form bck_save
box_is "damage: MSG_1" "$msg1"
drv wait frmProgress 120000 && pass "damage: progress window shown" || fail "damage: progress window shown"
archive_size() { stat -c %s "$root/damage/"*/Variable_Data.zip 2>/dev/null || echo 0; }
written() { [ "$(archive_size)" -gt 16000000 ]; }
until_true written || fail "damage: the archive grows"
# A byte a little into the first member's data, which the engine wrote long before and does not
# touch again.
python3 - "$(ls "$root/damage/"*/Variable_Data.zip)" <<'PY'
import struct, sys
with open(sys.argv[1], "r+b") as f:
    head = f.read(30)
    name, extra = struct.unpack("<HH", head[26:30])
    at = 30 + name + extra + 65536
    f.seek(at)
    byte = f.read(1)[0]
    f.seek(at)
    f.write(bytes([byte ^ 0x5A]))
PY
box_is "damage: the test finds it" "Backup ist fehlgeschlagen!"
recycled_is "damage: the set is recycled, and said so" "$root_win\\damage\\"
check_soon "damage: main window back" "1" visible tb_form
check "damage: no set left" "" "$(only_set damage)"
check "damage: nothing catalogued" "" "$(settings damage | sed -n '/^\[BCK\]/,$p')"
stop
rm -rf "$root/big" "$root/busy"

echo "# the set folder inside the user-defined folder"
mkdir -p "$root/var/sets"
configure inside 111 "$root_win\\var\\" "$root_win\\var\\sets"
start inside
click tb_form bck_save
box_is "inside: refused, naming both folders" \
  "Der Backup-Ordner $root_win\\var\\sets liegt im gesicherten Ordner $root_win\\var. Jedes Backup würde die früheren mit einpacken. Bitte einen anderen Backup-Ordner wählen. Abbruch!"
check "inside: no other box follows, MSG_1 included" "0" "$(drv dialogs-after tb_form)"
check "inside: nothing written" "" "$(ls "$root/var/sets")"
check "inside: nothing catalogued" "" "$(settings inside | sed -n '/^\[BCK\]/,$p')"
stop
rmdir "$root/var/sets"

echo "# a full disk in the middle of the second archive"
small_drive="$work/small"
mkdir -p "$small_drive" "$root/filler"
head -c 3000000 /dev/urandom > "$root/filler/random.bin"
# Room for the mail archive and 1.5 MiB: the second archive, 3 MB of random bytes, runs out of
# it. The estimate before the run fits, as the last backup in the history packed its sources
# to almost nothing.
(cd "$mail_dir" && zip -1 -r -q "$work/mail-size.zip" .)
room_kb=$(( $(stat -c %s "$work/mail-size.zip") / 1024 + 1536 ))
if mount -t tmpfs -o size=${room_kb}k tmpfs "$small_drive" 2>/dev/null; then
  rm -f "$WINEPREFIX/dosdevices/t:"
  ln -s "$small_drive" "$WINEPREFIX/dosdevices/t:"
  mkdir -p "$small_drive/sets"
  configure full_disk 101 "$root_win\\filler\\" 'T:\sets'
  printf '2026-12-01T10:00:00\tmanual\tcompleted\tT:\\sets\\01_12_2026#10_00_00\t5\t1000000000\t1\t\n' \
    > "$work/full_disk/brv_history.txt"
  start full_disk
  click tb_form bck_save
  box_is "full disk: MSG_1" "$msg1"
  box_is "full disk: said so" "Disk full!"
  box_is "full disk: the run ends" "Exception: Operation abgebrochen"
  recycled_is "full disk: the set is recycled, and said so" 'T:\sets\'
  check_soon "full disk: main window back" "1" visible tb_form
  check "full disk: no set left" "" "$(ls "$small_drive/sets")"
  check "full disk: nothing catalogued" "" "$(settings full_disk | sed -n '/^\[BCK\]/,$p')"
  stop

  echo "# too little room on the volume: a manual run asks first, No leaves all as it was"
  # No history: the estimate is the sources' size and 1 MiB for the description and registry.
  sources=$(find "$mail_dir" "$root/filler" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
  needed="$(awk -v b="$sources" 'BEGIN { printf "%.1f MiB", (b + 1048576) / 1048576 }')"
  free="$(df -B1 --output=avail "$small_drive" | tail -1 | awk '{ printf "%.1f MiB", $1 / 1048576 }')"
  configure no_room 101 "$root_win\\filler\\" 'T:\sets'
  printf '[BCK]\r\n01_12_2026#10_00_00=T:\\sets\\01_12_2026#10_00_00\\\r\n' >> "$work/no_room/brv_settings.dat"
  catalogue_before="$(settings no_room | sed -n '/^\[BCK\]/,$p')"
  start no_room
  click tb_form bck_save
  asked="$(drv box 120000)"
  case "$asked" in
    "Das Backup braucht voraussichtlich $needed, in T:\sets sind aber nur $free frei."*"Trotzdem starten?")
      pass "no room: asked with both figures" ;;
    *) fail "no room: asked with both figures [$asked], expected $needed and $free" ;;
  esac
  check "no room: a question with two answers" "2" "$(drv box-buttons | tr '|' '\n' | grep -c .)"
  drv box-no || fail "no room: No closes the question"
  check_soon "no room: the history says why" \
    "manual cancelled Das Backup wurde nicht gestartet: Es braucht voraussichtlich $needed, in T:\sets sind nur $free frei." \
    sh -c "tr -d '\r' < '$work/no_room/brv_history.txt' 2>/dev/null | head -1 | cut -f2,3,8 | tr '\t' ' '"
  check "no room: no other box follows, MSG_1 included" "0" "$(drv dialogs-after tb_form)"
  check "no room: nothing on the volume" "" "$(ls "$small_drive/sets")"
  check "no room: the catalogue unchanged" "$catalogue_before" "$(settings no_room | sed -n '/^\[BCK\]/,$p')"
  stop

  echo "# too little room for a daily run: skipped with the figures, and the alert"
  gui_startup_folder
  touch "$startup_dir/Brimvault.lnk"  # a file of that name counts as the autostart shortcut
  configure daily_room 101 "$root_win\\filler\\" 'T:\sets'
  printf 'Auto_Time=00:00:00\r\nLast_Auto_Run=%s 00:00:00\r\n' "$(date -d yesterday +%Y-%m-%d)" \
    >> "$work/daily_room/brv_settings.dat"
  # Started as at log-on, without waiting at its window: a window the user sees would make the
  # catch-up ask rather than run, a minute after the start.
  wine "$work/daily_room/brimvault.exe" /auto >/dev/null 2>&1 &
  started+=($!); program_pid=$!
  for _ in $(seq 1 360); do [ -s "$work/daily_room/brv_history.txt" ] && break; sleep 0.5; done
  check_soon "daily no room: skipped with the figures" \
    "catch-up skipped Das Backup wurde nicht gestartet: Es braucht voraussichtlich $needed, in T:\sets sind nur $free frei." \
    sh -c "tr -d '\r' < '$work/daily_room/brv_history.txt' 2>/dev/null | head -1 | cut -f2,3,8 | tr '\t' ' '"
  check_soon "daily no room: the alert is kept" "3" sh -c "tr -d '\r' < '$work/daily_room/brv_settings.dat' | grep -c '^Alert_'"
  check "daily no room: nothing on the volume" "" "$(ls "$small_drive/sets")"
  check "daily no room: nothing catalogued" "" "$(settings daily_room | sed -n '/^\[BCK\]/,$p')"
  rm -f "$startup_dir/Brimvault.lnk"
  stop
  rm -f "$WINEPREFIX/dosdevices/t:"
  umount "$small_drive"
else
  echo "# skipped: mounting a tmpfs is refused here"
fi
small_drive=""
rm -rf "$root/filler"

echo "# closing after the backup: the notice outlives the window"
configure closing 000
printf 'close_tb_bck_check=1\r\n' >> "$work/closing/brv_settings.dat"
start closing
first_pid=$program_pid
click tb_form bck_save
box_is "closing: MSG_1" "$msg1"
catalogued closing >/dev/null || fail "closing: set catalogued"
drv gone tb_form 120000 && pass "closing: the main window goes" || fail "closing: the main window goes"
kill -0 "$first_pid" 2>/dev/null && pass "closing: the program stays for its notice" \
  || fail "closing: the program stays for its notice"
[ "$(drv tray-icons)" -ge 1 ] && pass "closing: the notice's icon is up" || fail "closing: the notice's icon is up"
# Once the ending copy has let go of its lock, a new start is a start of its own, not a call
# on the copy that is ending.
drv unlocked Brimvault 120000 && pass "closing: the ending copy lets go of its one-copy lock" \
  || fail "closing: the ending copy lets go of its one-copy lock"
start closing
second_pid=$program_pid
check "closing: a new copy starts while the notice shows" "1" "$(drv count Ttb_form)"
program_pid=$first_pid
until_true ended && pass "closing: the program ends after the notice" || fail "closing: the program ends after the notice"
program_pid=$second_pid
stop

rm -rf "$root"
exit $((failures > 0))
