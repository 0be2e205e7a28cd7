#!/usr/bin/env bash
# GUI tests of the backup list, the restore, the delete and the search: brimvault.exe under Wine
# with a stand-in The Bat! installation, operated through brvdriver.exe, in German and English.
# Usage: catalogue_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
# Screenshots of the list and of a restore in progress are saved in WORK_FOLDER/screenshots.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  wine reg delete 'HKCU\Software\RIT' /v BrvRestoreTest /f >/dev/null 2>&1
  brv_seed_thebat "$standin_exe" >/dev/null 2>&1
}
source "$here/../gui/gui_lib.sh"
source "$here/../restore/restore_gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

appdata_win="$(brv_appdata_win)" || { echo "no %APPDATA% in the prefix"; exit 1; }
mail_dir="$(brv_unix_path "$appdata_win")/The Bat!" || exit 1
root="$WINEPREFIX/drive_c/brv-catalogue-gui"
root_win='C:\brv-catalogue-gui'
rm -rf "$work" "$root"
mkdir -p "$work/screenshots" "$root/var"
# A user-defined folder large enough that its extraction can be seen.
head -c 25000000 /dev/urandom > "$root/var/large.bin"
printf 'user file\r\n' > "$root/var/notes.txt"

start() { start_program "$1"; }
rows() { drv rows tb_form bck_list; }
confirm_restore() {  # confirm_restore NAME: the restore's confirmation names the mail folder's step; Yes
  local text
  text="$(confirmation)"
  case "$text" in *"$confirm_head"*TB_Mails.zip*TheBat!.reg*) pass "$1" ;; *) fail "$1: $text" ;; esac
  confirmation_yes || fail "$1: the confirmation closes on going on"
}

run_language() {  # run_language de|en
  local l="$1" n="cat_$1" code
  if [ "$l" = de ]; then
    code=0
    msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
    msg9='Backup wiederhergestellt.'; msg22='Soll das Backup wirklich gelöscht werden?'
    msg27='Backup steht schon in der Liste!'; msg28='"The Bat! RegistryDaten" in die Registry eintragen?'
    msg26='Das Backup "%s" ist Fehlerhaft - soll es gelöscht werden?'
    header0='Vom:'; header1='Größe kb:'; confirm_head='Die Wiederherstellung aus'
  else
    code=1
    msg1='If TheBat! is currently running, it will be close now!'
    msg9='Backup restored.'; msg22='Do you really want to delete the Backup?'
    msg27='The Backup already exists in the List!'; msg28='"The Bat! Registry-Informationen" on the Registry put down?'
    msg26='The Backup "%s" is damaged - delete this Backup?'
    header0='Date:'; header1='Size KB:'; confirm_head='The restore from'
  fi
  echo "# $l: a backup, then its row in the list"
  configure "$n" "$code"
  wine reg add 'HKCU\Software\RIT' /v BrvRestoreTest /d before /f >/dev/null 2>&1
  start "$n"
  drv click tb_form bck_save
  box_is "$l: MSG_1 of the backup" "$msg1"
  local name=""
  for _ in $(seq 1 240); do name="$(catalogue "$n" | head -1 | cut -d= -f1)"; [ -n "$name" ] && break; sleep 0.5; done
  [ -n "$name" ] && pass "$l: set catalogued" || fail "$l: set catalogued"
  local set="$root/$n/$name" set_win="$root_win\\$n\\$name"
  drv click tb_form bck_restore
  check_soon "$l: list panel open" "1" panel_open
  check "$l: first column" "$header0" "$(drv header0 tb_form bck_list)"
  check "$l: second column" "$header1" "$(drv header1 tb_form bck_list)"
  check_soon "$l: the row with caption and size" "$(caption_of "$name")|$(kib_of "$set")" rows
  shot "list_$l" tb_form

  echo "# $l: restore after the mail folder changed"
  printf 'written after the backup\r\n' > "$mail_dir/later.tbb"
  printf 'changed\r\n' >> "$mail_dir/Home/Inbox/messages.tbb"
  wine reg add 'HKCU\Software\RIT' /v BrvRestoreTest /d after /f >/dev/null 2>&1
  drv select tb_form bck_list 0
  drv click tb_form restore_bck_button
  drv folder-dialog "$set_win" && pass "$l: folder dialog for the restore" || fail "$l: folder dialog for the restore"
  confirm_restore "$l: confirmation of the restore"
  box_is "$l: MSG_1 of the restore" "$msg1"
  if drv wait frmProgress 60000; then
    pass "$l: progress window during the extraction"
    # Once it names a file and the box before it has gone from the screen.
    for _ in $(seq 1 40); do
      case "$(drv text frmProgress lbFile)" in ''|none) sleep 0.1 ;; *) break ;; esac
    done
    sleep 0.7
    shot "restore_$l" frmProgress
  else
    fail "$l: progress window during the extraction"
  fi
  check "$l: MSG_28" "$msg28" "$(drv box 120000)"
  drv box-no
  box_is "$l: MSG_9" "$msg9"
  check_soon "$l: panel collapsed after the restore" "0" panel_open
  check "$l: No to MSG_28 leaves the registry untouched" "after" "$(registry_value)"
  same_tree "$l: mail folder as the backup holds it" "$set/TB_Mails.zip" "$mail_dir"
  [ ! -e "$mail_dir/later.tbb" ] && pass "$l: a file written after the backup is gone" || fail "$l: a file written after the backup is gone"
  check "$l: no staging folder left" "" "$(ls -d "$mail_dir".brv-* "$root/var".brv-* 2>/dev/null)"

  echo "# $l: restore again, Yes to the registry question"
  drv click tb_form bck_restore
  check_soon "$l: list open again" "1" panel_open
  drv select tb_form bck_list 0
  drv click tb_form restore_bck_button
  drv folder-dialog "$set_win" >/dev/null
  confirm_restore "$l: confirmation again"
  box_is "$l: MSG_1 again" "$msg1"
  check "$l: MSG_28 again" "$msg28" "$(drv box 120000)"
  drv box-yes
  box_is "$l: MSG_9 again" "$msg9"
  check_soon "$l: Yes imports the set's registry export" "before" registry_value

  echo "# $l: search a copied set and a folder named Backup"
  mkdir -p "$root/copies"
  cp -r "$set" "$root/copies/"
  mkdir -p "$root/Backup"; cp "$set/bck_info.dat" "$root/Backup/"
  drv click tb_form bck_restore
  check_soon "$l: list open for the search" "1" panel_open
  drv click tb_form search_backup
  drv folder-dialog "$root_win\\copies\\$name" >/dev/null
  box_is "$l: MSG_27 for a listed name" "$msg27"
  check "$l: nothing added" "1" "$(catalogue "$n" | wc -l)"
  drv click tb_form search_backup
  drv folder-dialog "$root_win\\Backup" >/dev/null
  box_is "$l: ERROR! for a folder named Backup" "ERROR!"
  check "$l: catalogue unchanged by ERROR!" "1" "$(catalogue "$n" | wc -l)"

  echo "# $l: delete the set, then take the copy up again"
  drv select tb_form bck_list 0
  drv click tb_form del_backup_button
  check "$l: MSG_22 with the folder and its size" "$msg22"$'\n'"$set_win ($(kib_of "$set") KB)" "$(drv box 120000)"
  drv box-yes
  for _ in $(seq 1 60); do [ ! -d "$set" ] && break; sleep 0.5; done
  [ ! -d "$set" ] && pass "$l: set folder deleted" || fail "$l: set folder deleted"
  check_soon "$l: list empty" "" rows
  check "$l: catalogue empty" "" "$(catalogue "$n")"
  drv click tb_form search_backup
  drv folder-dialog "$root_win\\copies\\$name" >/dev/null
  check_soon "$l: the copy appended" "$(caption_of "$name")|$(kib_of "$root/copies/$name")" rows
  check "$l: the copy catalogued" "$name=$root_win\\copies\\$name\\" "$(catalogue "$n")"
  stop

  echo "# $l: a list with a vanished, a damaged and a half-written set"
  mkdir -p "$root/$n/01_01_2026#01_01_01" "$root/$n/02_01_2026#02_02_02"
  printf '[INFOS]\r\nTB_Mail_Dir=C:\\x\r\n' > "$root/$n/02_01_2026#02_02_02/bck_info.dat"
  # What a run killed on the way leaves in the standard folder: an archive, no description, no
  # catalogue entry; and a folder of another kind, which is left alone.
  mkdir -p "$root/$n/03_01_2026#03_03_03" "$root/$n/04_01_2026#04_04_04"
  head -c 2048 /dev/zero > "$root/$n/03_01_2026#03_03_03/TB_Mails.zip"
  head -c 2048 /dev/zero > "$root/$n/04_01_2026#04_04_04/TB_Mails.zip"
  printf 'mine\r\n' > "$root/$n/04_01_2026#04_04_04/notes.txt"
  # The catalogue anew: the sound copy, a vanished set, a damaged one and a half-written one.
  sed -i '/^\[BCK\]/,$d' "$work/$n/brv_settings.dat"
  printf '[BCK]\r\n%s=%s\r\n09_09_2025#09_09_09=%s\r\n01_01_2026#01_01_01=%s\r\n02_01_2026#02_02_02=%s\r\n' \
    "$name" "$root_win\\copies\\$name\\" "$root_win\\$n\\09_09_2025#09_09_09\\" \
    "$root_win\\$n\\01_01_2026#01_01_01\\" "$root_win\\$n\\02_01_2026#02_02_02\\" >> "$work/$n/brv_settings.dat"
  start "$n"
  drv click tb_form bck_restore
  check "$l: damaged set offered for deletion" \
    "${msg26/\%s/01_01_2026#01_01_01}"$'\n'"$root_win\\$n\\01_01_2026#01_01_01 (0 KB)" "$(drv box 120000)"
  drv box-no
  check "$l: half-written set offered for deletion" \
    "${msg26/\%s/02_01_2026#02_02_02}"$'\n'"$root_win\\$n\\02_01_2026#02_02_02 (0 KB)" "$(drv box 120000)"
  drv box-yes
  box_gone "${msg26/\%s/02_01_2026#02_02_02}"$'\n'"$root_win\\$n\\02_01_2026#02_02_02 (0 KB)" || \
    fail "$l: the question about the half-written set is gone"
  check "$l: a half-written set the catalogue lacks offered for deletion" \
    "${msg26/\%s/03_01_2026#03_03_03}"$'\n'"$root_win\\$n\\03_01_2026#03_03_03 (2 KB)" "$(drv box 120000)"
  drv box-yes
  check_soon "$l: only the sound set listed" "$(caption_of "$name")|$(kib_of "$root/copies/$name")" rows
  check "$l: vanished and deleted entries gone, the kept one stays" \
    "$name 01_01_2026#01_01_01 " "$(catalogue "$n" | cut -d= -f1 | tr '\n' ' ')"
  [ -d "$root/$n/01_01_2026#01_01_01" ] && pass "$l: No keeps the damaged folder" || fail "$l: No keeps the damaged folder"
  for _ in $(seq 1 60); do [ ! -d "$root/$n/02_01_2026#02_02_02" ] && break; sleep 0.5; done
  [ ! -d "$root/$n/02_01_2026#02_02_02" ] && pass "$l: Yes deletes the half-written folder" \
    || fail "$l: Yes deletes the half-written folder"
  until_true eval '[ ! -d "$root/$n/03_01_2026#03_03_03" ]' && pass "$l: Yes deletes the uncatalogued one" \
    || fail "$l: Yes deletes the uncatalogued one"
  check "$l: the folder with a file of its own is not offered and stays" "none yes" \
    "$(drv dialogs) $([ -f "$root/$n/04_01_2026#04_04_04/notes.txt" ] && echo yes || echo no)"
  rm -rf "$root/$n/04_01_2026#04_04_04"
  stop
  rm -rf "$root/copies" "$root/Backup"
  brv_seed_thebat "$standin_exe" || fail "the installation seeded again for the next pass"
}

run_language de
run_language en

rm -rf "$root"
exit $((failures > 0))
