#!/usr/bin/env bash
# GUI tests of what a restore refuses: brimvault.exe under Wine with a stand-in The Bat!
# installation, operated through brvdriver.exe. A set is made, then copies of it are turned
# hostile or damaged; each gets its message and leaves every folder and key as it was.
# Usage: restore_safety_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  wine reg delete 'HKCU\Software\RIT' /v BrvRestoreTest /f >/dev/null 2>&1
  wine reg delete 'HKLM\Software\BrvRestoreForeign' /f >/dev/null 2>&1
  brv_seed_thebat "$standin_exe" >/dev/null 2>&1
}
source "$here/../gui/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

appdata_win="$(brv_appdata_win)" || { echo "no %APPDATA% in the prefix"; exit 1; }
mail_dir="$(brv_unix_path "$appdata_win")/The Bat!" || exit 1
prog_dir="$WINEPREFIX/drive_c/Program Files/The Bat!"
root="$WINEPREFIX/drive_c/brv-restore-safety"
root_win='C:\brv-restore-safety'
n=safety
rm -rf "$work" "$root"
mkdir -p "$work" "$root/var"
printf 'user file\r\n' > "$root/var/notes.txt"

history_file="$work/$n/brv_history.txt"
failed_restores() { [ -f "$history_file" ] && grep -c "	restore	failed	" "$history_file" || echo 0; }
catalogue() { settings "$n" | sed -n '/^\[BCK\]/,/^\[/p' | grep '='; }
panel_open() { [ "$(drv visible tb_form)" = 1 ] && drv rect tb_form | awk '{print ($4 > 300) ? 1 : 0}'; }
# Every file of the three folders with its content, and the keys a restore could touch.
state() {
  local folder
  for folder in "$mail_dir" "$prog_dir" "$root/var"; do
    (cd "$folder" && find . -type f -print0 | sort -z | xargs -0 md5sum)
  done
  wine reg query 'HKCU\Software\RIT' /s 2>/dev/null | tr -d '\r'
  wine reg query 'HKLM\Software\BrvRestoreForeign' 2>/dev/null | tr -d '\r'
}
same_state() {  # same_state NAME BEFORE
  local now; now="$(state)"
  [ "$now" = "$2" ] && pass "$1" || fail "$1: $(diff <(echo "$2") <(echo "$now") | head -4 | tr '\n' ' ')"
}
restore_from() {  # restore_from FOLDER_WIN: the restore button, the set chosen in the dialog
  # The list's button toggles the panel, which a refused restore leaves open.
  if [ "$(panel_open)" != 1 ]; then
    drv click tb_form bck_restore
    check_soon "list panel open" 1 panel_open
  fi
  drv select tb_form bck_list 0
  drv click tb_form restore_bck_button
  drv folder-dialog "$1" >/dev/null || fail "folder dialog for $1"
}
has() {  # has NAME TEXT PART...: TEXT holds every PART
  local name="$1" text="$2" part; shift 2
  for part in "$@"; do
    case "$text" in *"$part"*) ;; *) fail "$name: \"$part\" not in: $text"; return ;; esac
  done
  pass "$name"
}
copy_set() {  # copy_set NAME: a copy of the set beside it, in $root/NAME
  rm -rf "${root:?}/$1"; cp -r "$set" "$root/$1"
}

echo "# a backup of the stand-in installation"
write_settings "$n" lang=0 "Auto_dir=$root_win\\$n" STD_DIR_Checked=1 WorkingDirectory_Check=1 ProgramDir_check=1 \
  variable_check=1 "Variable_dir=$root_win\\var\\"
mkdir -p "$root/$n"
wine reg add 'HKCU\Software\RIT' /v BrvRestoreTest /d before /f >/dev/null 2>&1
start_program "$n"
drv click tb_form bck_save
box_is "MSG_1 of the backup" 'Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
name=""
for _ in $(seq 1 240); do name="$(catalogue | head -1 | cut -d= -f1)"; [ -n "$name" ] && break; sleep 0.5; done
[ -n "$name" ] && pass "set catalogued" || fail "set catalogued"
set="$root/$n/$name"; set_win="$root_win\\$n\\$name"

echo "# the confirmation lists every step; No changes nothing"
before="$(state)"
restore_from "$set_win"
text="$(confirmation)"
has "confirmation lists the steps" "$text" "Die Wiederherstellung aus $set_win wird Folgendes tun:" \
  "$appdata_win\\The Bat! wird ersetzt durch den Inhalt von TB_Mails.zip." \
  "wird ersetzt durch den Inhalt von TB_Prog.zip." \
  "Der Inhalt von Variable_Data.zip wird in $root_win\\var übernommen" \
  "Danach wird gefragt, ob die Registrydaten aus $set_win\\TheBat!.reg eingetragen werden sollen." "Fortfahren?"
confirmation_no || fail "the confirmation closes on Cancel"
# A second restore starts only once the first has ended: its confirmation is the proof.
drv click tb_form restore_bck_button
drv folder-dialog "$set_win" >/dev/null
has "a second restore asks again" "$(confirmation)" "Fortfahren?"
confirmation_no
same_state "No leaves every folder and key as it was" "$before"

echo "# a set that names the Windows folder is refused before anything runs"
copy_set hostile_target
sed -i 's/^Variable_Dir=.*/Variable_Dir=C:\\windows\\system32\\\r/' "$root/hostile_target/bck_info.dat"
printf 'later\r\n' > "$mail_dir/later.tbb"
before="$(state)"
restore_from "$root_win\\hostile_target"
text="$(drv box 120000)"
has "the refused target is named with its reason" "$text" "ABGELEHNT: Variable_Data.zip (C:\\windows\\system32)" \
  "ein Systemverzeichnis" "Solange ein Ziel abgelehnt wird, wird nichts wiederhergestellt."
drv box-ok || fail "the refusal closes when confirmed"
check_soon "the refused restore is in the history as failed" 1 failed_restores
same_state "a refused target leaves every folder and key as it was" "$before"

echo "# a damaged archive is named and changes nothing"
copy_set damaged
size=$(stat -c %s "$root/damaged/TB_Mails.zip")
truncate -s $((size / 2)) "$root/damaged/TB_Mails.zip"
before="$(state)"
restore_from "$root_win\\damaged"
has "the confirmation of the damaged set" "$(confirmation)" "Fortfahren?"
confirmation_yes
text="$(drv box 120000)"
has "the damaged archive is named" "$text" "TB_Mails.zip ($appdata_win\\The Bat!)" "Es wurde nichts verändert."
drv box-ok
check_soon "the damaged set is in the history as failed" 2 failed_restores
same_state "a damaged archive leaves every folder and key as it was" "$before"
rm -f "$mail_dir/later.tbb"

echo "# a registry export with a key outside the branch is not imported"
copy_set foreign_key
python3 - "$root/foreign_key/TheBat!.reg" <<'PY'
import sys
text = ("Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\RIT]\r\n\"BrvRestoreTest\"=\"foreign\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\BrvRestoreForeign]\r\n\"Run\"=\"evil.exe\"\r\n\r\n")
open(sys.argv[1], "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
PY
# The set holds what the folders hold now, so only the registry could change.
before="$(state)"
restore_from "$root_win\\foreign_key"
has "the confirmation names the foreign key" "$(confirmation)" \
  "Die Datei enthält den Schlüssel HKEY_LOCAL_MACHINE\\Software\\BrvRestoreForeign außerhalb"
confirmation_yes
box_is "MSG_1 of the restore" 'Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
text="$(drv box 300000)"
has "the final message says the registry was not imported" "$text" \
  "Die Verzeichnisse wurden wiederhergestellt, die Registrydaten aber nicht:" "HKEY_LOCAL_MACHINE\\Software\\BrvRestoreForeign"
drv box-ok
check_soon "the restore without its registry is in the history as failed" 3 failed_restores
same_state "the registry and the folders are as they were" "$before"
stop

rm -rf "$root"
exit $((failures > 0))
