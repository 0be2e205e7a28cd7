#!/usr/bin/env bash
# GUI tests of catalogue entries that cannot be trusted: brimvault.exe under Wine, operated
# through brvdriver.exe, in German and English. A set folder that holds more than a set, an entry
# naming the Windows folder or the mail folder, a set on a drive letter mapped to nothing, and a
# backup whose catalogue entry cannot be written. Each gets its message and loses nothing.
# Usage: catalogue_untrusted_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Screenshots of the list and of the new messages are saved in WORK_FOLDER/screenshots.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  rm -f "$WINEPREFIX/dosdevices/q:"
  [ -n "${root:-}" ] && chmod -R u+w "$work" 2>/dev/null
}
source "$here/../gui/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

appdata_win="$(brv_appdata_win)" || { echo "no %APPDATA% in the prefix"; exit 1; }
mail_dir="$(brv_unix_path "$appdata_win")/The Bat!" || exit 1
windows_dir="$WINEPREFIX/drive_c/windows"
root="$WINEPREFIX/drive_c/brv-untrusted"
root_win='C:\brv-untrusted'
rm -rf "$work" "$root"
mkdir -p "$work/screenshots" "$root/var"
printf 'user file\r\n' > "$root/var/notes.txt"
# A drive letter mapped to nothing: an unplugged backup disk.
rm -f "$WINEPREFIX/dosdevices/q:"
ln -s "$root/no-such-disk" "$WINEPREFIX/dosdevices/q:"

catalogue() { settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '='; }
catalogue_keys() { catalogue "$1" | cut -d= -f1 | tr '\n' ' '; }
rows() { drv rows tb_form bck_list; }
panel_open() { [ "$(drv visible tb_form)" = 1 ] && drv rect tb_form | awk '{print ($4 > 300) ? 1 : 0}'; }
open_list() {  # open_list NAME: the list panel, opened once it is closed
  [ "$(panel_open)" = 1 ] || drv click tb_form bck_restore
  check_soon "$1: list panel open" 1 panel_open
}
tree_of() { (cd "$1" && find . -print0 | sort -z | xargs -0 md5sum 2>/dev/null; find . | sort); }
make_set() {  # make_set FOLDER: a complete set as a run leaves it
  mkdir -p "$1"
  printf '[INFOS]\r\nVariable_Dir=%s\\var\\\r\nTB_Reg=TheBat!.reg\r\n' "$root_win" > "$1/bck_info.dat"
  head -c 3000 /dev/urandom > "$1/Variable_Data.zip"
  printf 'Windows Registry Editor Version 5.00\r\n' > "$1/TheBat!.reg"
}
catalogue_of() {  # catalogue_of NAME KEY=VALUE...: the catalogue replaced by these entries
  local name="$1" line; shift
  sed -i '/^\[BCK\]/,$d' "$work/$name/brv_settings.dat"
  { printf '[BCK]\r\n'; for line in "$@"; do printf '%s\r\n' "$line"; done; } >> "$work/$name/brv_settings.dat"
}
shot_screen() { import -window root "$work/screenshots/$1.png"; }
answer() {  # answer NAME EXPECTED yes|no|ok [SHOT]: the next box shows EXPECTED; answered, and gone
  local text
  text="$(drv box 120000)"
  check "$1" "$2" "$text"
  [ -n "${4:-}" ] && shot_screen "$4"
  case "$3" in
    ok) drv box-ok || fail "$1: the box closes on OK" ;;
    *) drv "box-$3" >/dev/null; box_gone "$text" || fail "$1: the box closes on $3" ;;
  esac
}
starts() {  # starts NAME PREFIX TEXT: TEXT begins with PREFIX
  case "$3" in "$2"*) pass "$1" ;; *) fail "$1: expected to begin with [$2], got [$3]" ;; esac
}

run_language() {  # run_language de|en
  local l="$1" code
  if [ "$l" = de ]; then
    code=0
    msg22='Soll das Backup wirklich gelöscht werden?'
    msg26='Das Backup "%s" ist Fehlerhaft - soll es gelöscht werden?'
    msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
    kept='Das Verzeichnis %1 wurde nicht gelöscht, denn es enthält "%2", das zu keinem Backup gehört. Nur sein Eintrag wurde aus der Liste entfernt.'
    kept_prefix='Das Verzeichnis %1 wurde nicht gelöscht, denn es enthält "'
    offline='offline'
    unavailable='Das Backup %1 liegt auf Q:\, das gerade nicht erreichbar ist. Bitte das Laufwerk anschließen oder die Verbindung herstellen und die Liste neu öffnen.'
    not_recorded='Das Backup %1 ist vollständig und geprüft, ließ sich aber nicht in die Liste eintragen:'
    take_up='Sobald die Einstellungsdatei wieder beschreibbar ist, lässt es sich unter "Backups verwalten" mit "Suchen" (Fehlende Backups in die Liste einfügen) aufnehmen.'
  else
    code=1
    msg22='Do you really want to delete the Backup?'
    msg26='The Backup "%s" is damaged - delete this Backup?'
    msg1='If TheBat! is currently running, it will be close now!'
    kept='The folder %1 has not been deleted because it holds "%2", which is no part of a Backup. Only its entry has been removed from the List.'
    kept_prefix='The folder %1 has not been deleted because it holds "'
    offline='offline'
    unavailable='The Backup %1 lies on Q:\, which cannot be reached now. Please connect the drive or the network and open the List again.'
    not_recorded='The Backup %1 is complete and tested, but it could not be recorded in the List:'
    take_up='As soon as the settings file can be written again, take it up under "Manage Backups" with "Search" (Search for Backup that is not in the List).'
  fi
  local n="untrusted_$l" sets="$root/untrusted_$l" sets_win="$root_win\\untrusted_$l"

  echo "# $l: delete of a set folder that holds a stranger's file"
  write_settings "$n" lang="$code" STD_DIR_Checked=1 "Auto_dir=$sets_win" WorkingDirectory_Check=0 ProgramDir_check=0 \
    variable_check=1 "Variable_dir=$root_win\\var\\"
  local own="14_12_2025#10_48_05"
  make_set "$sets/$own"
  head -c 5000 /dev/urandom > "$sets/$own/diary.txt"
  catalogue_of "$n" "$own=$sets_win\\$own\\"
  local before; before="$(tree_of "$sets/$own")"
  start_program "$n"
  open_list "$l"
  check_soon "$l: the set is listed" "$(caption_of "$own")|$(kib_of "$sets/$own")" rows
  drv select tb_form bck_list 0
  drv click tb_form del_backup_button
  answer "$l: MSG_22 names the folder and its size" "$msg22"$'\n'"$sets_win\\$own ($(kib_of "$sets/$own") KB)" yes \
    "delete_question_$l"
  local text="${kept//%1/$sets_win\\$own}"
  answer "$l: the folder stays and is named" "${text//%2/diary.txt}" ok "delete_kept_$l"
  check_soon "$l: the list is empty" "" rows
  check "$l: the entry is gone" "" "$(catalogue "$n")"
  check "$l: every file of the folder is still there" "$before" "$(tree_of "$sets/$own")"
  stop

  echo "# $l: entries naming the Windows folder and the mail folder"
  catalogue_of "$n" "Windows=C:\\windows\\" "The Bat!=$appdata_win\\The Bat!\\"
  local windows_before mail_before
  windows_before="$(find "$windows_dir" | sort | md5sum)"
  mail_before="$(tree_of "$mail_dir")"
  start_program "$n"
  drv click tb_form bck_restore
  text="$(drv box 120000)"
  starts "$l: MSG_26 for the Windows folder names it" "${msg26/\%s/Windows}"$'\n'"C:\\windows (" "$text"
  case "$text" in *" KB)") pass "$l: ... with its size" ;; *) fail "$l: ... with its size: $text" ;; esac
  drv box-yes; box_gone "$text" || fail "$l: MSG_26 closes on Yes"
  text="$(drv box 120000)"
  starts "$l: the Windows folder stays and is named" "${kept_prefix//%1/C:\\windows}" "$text"
  drv box-ok || fail "$l: the notice closes on OK"
  answer "$l: MSG_26 for the mail folder names it" \
    "${msg26/\%s/The Bat!}"$'\n'"$appdata_win\\The Bat! ($(kib_of "$mail_dir") KB)" yes "damaged_question_$l"
  text="$(drv box 120000)"
  starts "$l: the mail folder stays and is named" "${kept_prefix//%1/$appdata_win\\The Bat!}" "$text"
  drv box-ok || fail "$l: the notice closes on OK"
  check_soon "$l: panel open and empty" "1|" eval 'echo "$(panel_open)|$(rows)"'
  check "$l: both entries are gone" "" "$(catalogue "$n")"
  check "$l: the Windows folder is whole" "$windows_before" "$(find "$windows_dir" | sort | md5sum)"
  check "$l: the mail folder is whole" "$mail_before" "$(tree_of "$mail_dir")"
  stop

  echo "# $l: a set on an unplugged disk, a vanished set and a sound one"
  local gone="13_12_2025#09_00_00" away="12_12_2025#08_00_00"
  make_set "$sets/$own"; rm -f "$sets/$own/diary.txt"
  catalogue_of "$n" "$own=$sets_win\\$own\\" "$gone=$sets_win\\$gone\\" "$away=Q:\\Backups\\$away\\"
  start_program "$n"
  open_list "$l"
  check_soon "$l: the offline set is listed with its word" \
    "$(caption_of "$own")|$(kib_of "$sets/$own")"$'\n'"$(caption_of "$away")|$offline" rows
  check "$l: only the vanished entry is dropped" "$own $away " "$(catalogue_keys "$n")"
  shot "list_offline_$l" tb_form
  drv select tb_form bck_list 1
  drv click tb_form del_backup_button
  answer "$l: delete of the offline set says why it cannot run" "${unavailable//%1/Q:\\Backups\\$away}" ok \
    "unavailable_$l"
  drv select tb_form bck_list 1
  drv click tb_form restore_bck_button
  answer "$l: restore of the offline set says why it cannot run" "${unavailable//%1/Q:\\Backups\\$away}" ok
  check "$l: no folder dialog after the refused restore" "none" "$(drv dialogs)"
  check "$l: both entries stay" "$own $away " "$(catalogue_keys "$n")"
  check_soon "$l: both rows stay" "$(caption_of "$own")|$(kib_of "$sets/$own")"$'\n'"$(caption_of "$away")|$offline" rows
  stop
  start_program "$n"
  open_list "$l"
  check_soon "$l: the offline set is still listed after a new start" \
    "$(caption_of "$own")|$(kib_of "$sets/$own")"$'\n'"$(caption_of "$away")|$offline" rows
  stop

  echo "# $l: the catalogue cannot be written at the end of a backup"
  catalogue_of "$n"
  local history="$work/$n/brv_history.txt"
  rm -f "$history"
  start_program "$n"
  drv click tb_form bck_save
  text="$(drv box 120000)"
  check "$l: MSG_1 of the backup" "$msg1" "$text"
  # Another program holds the settings file now: the run's catalogue write is refused.
  chmod a-w "$work/$n/brv_settings.dat"
  drv box-ok || fail "$l: MSG_1 closes on OK"
  text="$(drv box 300000)"
  local set_win
  set_win="$(printf '%s' "$text" | head -1 | sed -E 's/^.* (C:\\[^ ]*) .*$/\1/')"
  local set_name="${set_win##*\\}"
  check "$l: the message names the set" "${not_recorded//%1/$set_win}" "$(printf '%s' "$text" | head -1)"
  case "$text" in *"brv_settings.dat"*"$take_up") pass "$l: ... the settings file and how to take the set up" ;;
    *) fail "$l: ... the settings file and how to take the set up: $text" ;; esac
  shot_screen "not_recorded_$l"
  drv box-ok || fail "$l: the notice closes on OK"
  local set="$sets/$set_name"
  [ -f "$set/bck_info.dat" ] && [ -f "$set/Variable_Data.zip" ] && pass "$l: the tested set stays" \
    || fail "$l: the tested set stays: $(ls "$set" 2>&1 | tr '\n' ' ')"
  check "$l: nothing catalogued" "" "$(catalogue "$n")"
  check_soon "$l: the history has the run as completed" "1" \
    eval "[ -f '$history' ] && grep -c '	manual	completed	C:.*untrusted_$l.*$set_name	.*brv_settings.dat' '$history' || echo 0"
  chmod u+w "$work/$n/brv_settings.dat"
  open_list "$l"
  drv click tb_form search_backup
  drv folder-dialog "$set_win" >/dev/null || fail "$l: folder dialog of the search"
  check_soon "$l: the search takes the set up" "$(caption_of "$set_name")|$(kib_of "$set")" rows
  check "$l: ... into the catalogue" "$set_name=$set_win\\" "$(catalogue "$n")"
  stop
}

run_language de
run_language en

rm -rf "$root"
exit $((failures > 0))
