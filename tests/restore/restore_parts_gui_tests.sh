#!/usr/bin/env bash
# GUI tests of the list's check command: brimvault.exe under Wine with a stand-in The Bat!
# installation, operated through brvdriver.exe, in German and English. A set is made, checked
# whole, then checked with one damaged member; then only its sound parts are restored, in
# place and into another folder.
# Usage: restore_parts_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
# Screenshots of the list panel and of the restore's confirmation are saved in WORK_FOLDER/screenshots.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  wine reg delete 'HKCU\Software\RIT' /v BrvRestoreTest /f >/dev/null 2>&1
  brv_seed_thebat "$standin_exe" >/dev/null 2>&1
}
source "$here/../gui/gui_lib.sh"
source "$here/restore_gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

appdata_win="$(brv_appdata_win)" || { echo "no %APPDATA% in the prefix"; exit 1; }
mail_dir="$(brv_unix_path "$appdata_win")/The Bat!" || exit 1
prog_dir="$WINEPREFIX/drive_c/Program Files/The Bat!"
root="$WINEPREFIX/drive_c/brv-parts-gui"
root_win='C:\brv-parts-gui'
rm -rf "$work" "$root"
mkdir -p "$work/screenshots" "$root/var"
printf 'user file\r\n' > "$root/var/notes.txt"
head -c 200000 /dev/urandom > "$root/var/noise.bin"

captions() { drv rows tb_form bck_list | cut -d'|' -f1; }
history_kinds() { [ -f "$work/$1/brv_history.txt" ] && cut -f2,3 "$work/$1/brv_history.txt" | tr '\t\n' ': '; }
damage_member() {  # damage_member ARCHIVE MEMBER: one byte of the member's stored data changed
  python3 - "$1" "$2" <<'PY'
import struct, sys, zipfile
path, member = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path) as z:
    info = z.getinfo(member)
with open(path, "r+b") as f:
    f.seek(info.header_offset + 26)
    name_len, extra_len = struct.unpack("<HH", f.read(4))
    at = info.header_offset + 30 + name_len + extra_len + info.compress_size // 2
    f.seek(at); b = f.read(1); f.seek(at); f.write(bytes([b[0] ^ 0x5A]))
PY
}

run_language() {  # run_language de|en
  local l="$1" n="parts_$1" code
  if [ "$l" = de ]; then
    code=0
    msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
    good='ist in Ordnung'; damaged='ist beschädigt:'; members='beschädigte Dateien: '
    still='Ohne die beschädigten Teile lassen sich weiterhin wiederherstellen: Mail-Verzeichnis, Frei wählbares Verzeichnis, Registrydaten.'
    mark='(beschädigt)'; button='Prüfen'; hide='Liste ausblenden'
    confirm_head='Die Wiederherstellung aus'; left_out='Auf Wunsch nicht wiederhergestellt: Programmverzeichnis, Registrydaten'
    restored='Backup wiederhergestellt.'
    into_done='Das Backup wurde in %s wiederhergestellt.'; open_question='Den Ordner im Explorer öffnen?'
    kept='%s bleibt unverändert.'; replaced='%s wird ersetzt'
    registry_kept='Die Registrydaten werden nicht eingetragen; die Registry bleibt unverändert.'
    into_new='Der Inhalt von %s kommt in den neuen Ordner %s.'; registry_file='werden als Datei %s abgelegt'
    continue_question='Fortfahren?'
  else
    code=1
    msg1='If TheBat! is currently running, it will be close now!'
    good='is fine'; damaged='is damaged:'; members='damaged files: '
    still='Without the damaged parts, these can still be restored: mail folder, user-defined folder, registry data.'
    mark='(damaged)'; button='Check'; hide='Hide Backup List'
    confirm_head='The restore from'; left_out='Left out as chosen: program folder, registry data'
    restored='Backup restored.'
    into_done='The backup has been restored into %s.'; open_question='Open the folder in Explorer?'
    kept='%s stays as it is.'; replaced='%s will be replaced'
    registry_kept='The registry data will not be imported; the registry stays as it is.'
    into_new='The content of %s goes into the new folder %s.'; registry_file='will be saved as the file %s'
    continue_question='Continue?'
  fi
  local prog_win='C:\Program Files\The Bat!'
  echo "# $l: a backup to check"
  configure "$n" "$code"
  wine reg add 'HKCU\Software\RIT' /v BrvRestoreTest /d before /f >/dev/null 2>&1
  start_program "$n"
  click tb_form bck_save
  box_is "$l: MSG_1 of the backup" "$msg1"
  local name=""
  for _ in $(seq 1 240); do name="$(catalogue "$n" | head -1 | cut -d= -f1)"; [ -n "$name" ] && break; sleep 0.5; done
  [ -n "$name" ] && pass "$l: set catalogued" || fail "$l: set catalogued"
  local set="$root/$n/$name" set_win="$root_win\\$n\\$name"
  click tb_form bck_restore
  check_soon "$l: list panel open" "1" panel_open
  check "$l: the check button's caption" "$button" "$(drv text tb_form check_backup_button)"
  check_soon "$l: the set listed without a mark" "$(caption_of "$name")" captions
  shot "parts_list_$l" tb_form

  echo "# $l: check a whole set"
  drv select tb_form bck_list 0
  click tb_form check_backup_button
  box_has "$l: a whole set is reported fine" "$good"
  check_soon "$l: main window back after the check" "1" drv visible tb_form
  check_soon "$l: the check is in the run history" "manual:completed check:completed " history_kinds "$n"
  check "$l: still no mark" "$(caption_of "$name")" "$(captions)"
  check "$l: the open list keeps the toggle that hides it" "$hide" "$(drv text tb_form bck_restore)"

  echo "# $l: check with one damaged member"
  local member
  member="$(unzip -Z1 "$set/TB_Prog.zip" | grep -v '/$' | head -1)"
  damage_member "$set/TB_Prog.zip" "$member"
  drv select tb_form bck_list 0
  click tb_form check_backup_button
  box_has "$l: the damaged archive and member are named" "$damaged" "TB_Prog.zip" "$members$member" "$still"
  check_soon "$l: the damaged set is marked in the list" "$(caption_of "$name") $mark" captions
  check_soon "$l: the failed check is in the run history" "manual:completed check:completed check:failed " \
    history_kinds "$n"
  shot "parts_list_damaged_$l" tb_form

  echo "# $l: restore only the sound mail and user folders"
  printf 'written after the backup\r\n' > "$mail_dir/later.tbb"
  printf 'program file after the backup\r\n' > "$prog_dir/later.dll"
  wine reg add 'HKCU\Software\RIT' /v BrvRestoreTest /d after /f >/dev/null 2>&1
  drv select tb_form bck_list 0
  click tb_form restore_bck_button
  drv folder-dialog "$set_win" >/dev/null || fail "$l: folder dialog for the restore"
  local text
  text="$(confirmation)"
  case "$text" in *"$confirm_head"*TB_Mails.zip*TB_Prog.zip*TheBat!.reg*) pass "$l: the confirmation lists the steps" ;;
    *) fail "$l: the confirmation lists the steps: [$text]" ;; esac
  check "$l: every part offered, all ticked" "1 1 1 1" "$(restore_ticks)"
  shot "parts_confirmation_$l" restore_parts_form
  click restore_parts_form part_prog part_reg
  check_soon "$l: program folder and registry unticked" "1 0 1 0" restore_ticks
  # The text follows the ticks: what is unticked is said to stay.
  text="$(soon "" eval 'confirmation | grep -F -- "$(printf "$replaced" "$prog_win")"')"
  [ -z "$text" ] && pass "$l: the unticked program folder is not named as replaced" \
    || fail "$l: the unticked program folder is not named as replaced: [$text]"
  text="$(confirmation)"
  case "$text" in *"$(printf "$kept" "$prog_win")"*"$registry_kept"*) pass "$l: the confirmation says what stays" ;;
    *) fail "$l: the confirmation says what stays: [$text]" ;; esac
  shot "parts_confirmation_unticked_$l" restore_parts_form
  confirmation_yes || fail "$l: the confirmation closes"
  box_is "$l: MSG_1 of the restore" "$msg1"
  box_has "$l: no registry question, and the parts left out are named" "$restored" "$left_out"
  same_tree "$l: the mail folder is what the set holds" "$set/TB_Mails.zip" "$mail_dir"
  check "$l: the program folder keeps its later file" "program file after the backup" \
    "$(tr -d '\r' < "$prog_dir/later.dll" 2>/dev/null)"
  check "$l: the registry is untouched" "after" "$(registry_value)"
  check_soon "$l: the restore is in the run history" "manual:completed check:completed check:failed restore:completed " \
    history_kinds "$n"

  echo "# $l: restore into another folder"
  local into="$root/into_$l" into_win="$root_win\\into_$l" before
  mkdir -p "$into"
  wine reg add 'HKCU\Software\RIT' /v BrvRestoreTest /d elsewhere /f >/dev/null 2>&1
  before="$(installation)"
  click tb_form bck_restore
  check_soon "$l: list panel open again" "1" panel_open
  drv select tb_form bck_list 0
  click tb_form restore_bck_button
  drv folder-dialog "$set_win" >/dev/null || fail "$l: folder dialog for the restore elsewhere"
  confirmation >/dev/null || fail "$l: the confirmation of the restore elsewhere"
  click restore_parts_form part_prog
  check_soon "$l: the damaged program folder unticked" "1 0 1 1" restore_ticks
  confirmation_answer parts_elsewhere || fail "$l: the confirmation closes for another folder"
  drv folder-dialog "$into_win" >/dev/null || fail "$l: folder dialog for the empty folder"
  text="$(drv box 300000)"
  case "$text" in
    "$confirm_head"*"$(printf "$into_new" TB_Mails.zip "$into_win\\Mail")"*"$(printf "$into_new" Variable_Data.zip \
      "$into_win\\User")"*"$(printf "$registry_file" "$into_win\\TheBat!.reg")"*"$continue_question")
      pass "$l: once the folder is chosen, what goes where is confirmed" ;;
    *) fail "$l: once the folder is chosen, what goes where is confirmed: [$text]" ;; esac
  case "$text" in *TB_Prog.zip*) fail "$l: the unticked program folder is not named: [$text]" ;;
    *) pass "$l: the unticked program folder is not named" ;; esac
  local where="$text"
  drv box-yes || fail "$l: the confirmation of what goes where closes on Yes"
  box_gone "$where" || fail "$l: the confirmation of what goes where is gone"
  text="$(drv box 300000)"
  case "$text" in "${into_done/\%s/$into_win}"*"$open_question") pass "$l: the final message names the folder and offers Explorer" ;;
    *) fail "$l: the final message names the folder and offers Explorer: [$text]" ;; esac
  drv box-no || fail "$l: the final message closes on No"
  same_tree "$l: the mail folder's part" "$set/TB_Mails.zip" "$into/Mail"
  same_tree "$l: the user folder's part" "$set/Variable_Data.zip" "$into/User"
  cmp -s "$set/TheBat!.reg" "$into/TheBat!.reg" && pass "$l: the registry export copied as a file" \
    || fail "$l: the registry export copied as a file"
  check "$l: nothing else in the folder" "Mail TheBat!.reg User " "$(ls "$into" | tr '\n' ' ')"
  check "$l: the installation is untouched" "$before" "$(installation)"
  check "$l: the registry is untouched" "elsewhere" "$(registry_value)"
  stop

  echo "# $l: the mark stays across a start"
  start_program "$n"
  click tb_form bck_restore
  check_soon "$l: marked after a new start" "$(caption_of "$name") $mark" captions
  stop
  brv_seed_thebat "$standin_exe" || fail "the installation seeded again for the next pass"
}

run_language de
run_language en
echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
