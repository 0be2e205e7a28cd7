#!/usr/bin/env bash
# GUI tests of the retention rule after a backup: brimvault.exe under Wine with a stand-in The
# Bat! installation, operated through brvdriver.exe.
# Usage: retention_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
source "$here/../gui/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

root="$WINEPREFIX/drive_c/brv-retention-gui"
root_win='C:\brv-retention-gui'
rm -rf "$work" "$root"
mkdir -p "$work" "$root"
gui_startup_folder
msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'

# make_set FOLDER [complete|damaged]: a set as a backup of no source leaves it, with some bytes
make_set() {
  mkdir -p "$1"
  if [ "${2:-complete}" = complete ]; then
    printf '[INFOS]\r\nTB_Reg=TheBat!.reg\r\n' > "$1/bck_info.dat"
  else
    printf '[INFOS]\r\n' > "$1/bck_info.dat"
  fi
  head -c 5000 /dev/zero > "$1/TheBat!.reg"
}
# configure NAME KEY=VALUE...: backups of no source into the standard folder, without a dialog
configure() {
  local name="$1"; shift
  write_settings "$name" "Auto_dir=$root_win\\$name\\" STD_DIR_Checked=1 WorkingDirectory_Check=0 \
    ProgramDir_check=0 variable_check=0 "$@"
}
catalogue_names() { settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | cut -d= -f1 | sort | tr '\n' ' '; }
sets_on_disk() { ls "$root/$1" | sort | tr '\n' ' '; }
new_set() {  # the set name in [BCK] that the test did not make, waiting for it
  for _ in $(seq 1 240); do
    local name
    name="$(settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | cut -d= -f1 | grep -v '_2026#10_00_00$' | head -1)"
    [ -n "$name" ] && { echo "$name"; return 0; }
    sleep 0.5
  done
  return 1
}
start() { start_program "$1"; }
history_of() { tr -d '\r' < "$work/$1/brv_history.txt" 2>/dev/null; }
removal_told() {  # removal_told NAME SET...: the box after the backup names each set the rule removed
  local text set
  text="$(drv box 120000)"
  case "$text" in
    "Die Aufbewahrungsregel hat diese Backups endgültig gelöscht:"*) pass "$1: the removal is told" ;;
    *) fail "$1: the removal is told, got [$text]" ;;
  esac
  for set in "${@:2}"; do
    case "$text" in
      *"$root_win\\$1\\$set ("*"frei geworden)"*) pass "$1: the box names $set" ;;
      *) fail "$1: the box names $set, got [$text]" ;;
    esac
  done
  [ "$1" = newest ] && shot removal_box_de tb_form
  drv box-ok || fail "$1: the removal's box closes"
}
retention_lines() { history_of "$1" | awk -F'\t' '$2 == "retention"' | cut -f2-4,7 | sort; }

echo "# keep the newest 2: a backup leaves exactly the two newest sets"
n=newest
old=(01_12_2026#10_00_00 15_12_2026#10_00_00 20_12_2026#10_00_00)
bck=()
for s in "${old[@]}"; do make_set "$root/$n/$s"; bck+=("$s=$root_win\\$n\\$s\\"); done
configure $n Keep_Mode=1 Keep_Last=2
printf '[BCK]\r\n' >> "$work/$n/brv_settings.dat"
for line in "${bck[@]}"; do printf '%s\r\n' "$line" >> "$work/$n/brv_settings.dat"; done
start $n
click tb_form bck_save
box_is "$n: MSG_1" "$msg1"
made="$(new_set $n)" || fail "$n: the new set is catalogued"
check_soon "$n: the two older sets are gone from disk" "$(printf '%s\n' 20_12_2026#10_00_00 "$made" | sort | tr '\n' ' ')" \
  sets_on_disk $n
check_soon "$n: and from the catalogue" "$(printf '%s\n' 20_12_2026#10_00_00 "$made" | sort | tr '\n' ' ')" \
  catalogue_names $n
removal_told $n 01_12_2026#10_00_00 15_12_2026#10_00_00
size=$(( $(stat -c %s "$root/$n/20_12_2026#10_00_00/TheBat!.reg") + $(stat -c %s "$root/$n/20_12_2026#10_00_00/bck_info.dat") ))
check_soon "$n: one history line per removed set, with the bytes freed" \
  "$(printf 'retention\tremoved\t%s\t%s\n' "$root_win\\$n\\01_12_2026#10_00_00" $size \
      "$root_win\\$n\\15_12_2026#10_00_00" $size | sort)" retention_lines $n
check "$n: the backup's own line comes first" "manual completed" \
  "$(history_of $n | head -1 | cut -f2,3 | tr '\t' ' ')"
check "$n: the footer names the backup, not the removal" "1" "$(drv text tb_form last_run_label | grep -c 'Backup')"
stop

echo "# keep the newest 2 after the daily run: the same two sets stay, the same lines are written"
n=daily
for s in "${old[@]}"; do make_set "$root/$n/$s"; done
# Due half a minute after the start, so that the daily check itself starts it: a program still
# starting at that second on a loaded machine would take it for a missed run.
configure $n Keep_Mode=1 Keep_Last=2 "Auto_Time=$(date -d '+30 seconds' +%H:%M:%S)" \
  "Auto_Schedule_From=$(date '+%Y-%m-%d %H:%M:%S')"
printf '[BCK]\r\n' >> "$work/$n/brv_settings.dat"
for s in "${old[@]}"; do printf '%s=%s\r\n' "$s" "$root_win\\$n\\$s\\" >> "$work/$n/brv_settings.dat"; done
touch "$startup_dir/Brimvault.lnk"  # a file of that name counts as the autostart shortcut
start $n /auto
made="$(new_set $n)" || fail "$n: the new set is catalogued"
check_soon "$n: the two older sets are gone from disk" "$(printf '%s\n' 20_12_2026#10_00_00 "$made" | sort | tr '\n' ' ')" \
  sets_on_disk $n
check_soon "$n: and from the catalogue" "$(printf '%s\n' 20_12_2026#10_00_00 "$made" | sort | tr '\n' ' ')" \
  catalogue_names $n
check_soon "$n: one history line per removed set" \
  "$(printf 'retention\tremoved\t%s\t%s\n' "$root_win\\$n\\01_12_2026#10_00_00" $size \
      "$root_win\\$n\\15_12_2026#10_00_00" $size | sort)" retention_lines $n
check "$n: the daily run's own line comes first" "daily completed" \
  "$(history_of $n | head -1 | cut -f2,3 | tr '\t' ' ')"
stop
rm -f "$startup_dir/Brimvault.lnk"

echo "# keep the newest 1: never a marked, damaged, foreign or mixed set, nor the newest before the run"
n=guarded
mkdir -p "$root/elsewhere"
make_set "$root/$n/30_11_2026#10_00_00"                  # a plain old set: it goes
make_set "$root/$n/01_12_2026#10_00_00"                  # marked to keep
make_set "$root/$n/02_12_2026#10_00_00" damaged           # a description without its last key
make_set "$root/$n/03_12_2026#10_00_00"
printf 'mine\r\n' > "$root/$n/03_12_2026#10_00_00/notes.txt"  # something of the user's
make_set "$root/$n/04_12_2026#10_00_00"                  # the newest before the run: it stays
make_set "$root/elsewhere/05_12_2026#10_00_00"           # taken up by the search from elsewhere
configure $n Keep_Mode=1 Keep_Last=1
{
  printf '[BCK]\r\n'
  printf '%s=%s\r\n' "30_11_2026#10_00_00" "$root_win\\$n\\30_11_2026#10_00_00\\"
  for s in 01 02 03 04; do printf '%s=%s\r\n' "${s}_12_2026#10_00_00" "$root_win\\$n\\${s}_12_2026#10_00_00\\"; done
  printf '%s=%s\r\n' "05_12_2026#10_00_00" "$root_win\\elsewhere\\05_12_2026#10_00_00\\"
  printf '[BCK_KEEP]\r\n01_12_2026#10_00_00=1\r\n'
} >> "$work/$n/brv_settings.dat"
start $n
click tb_form bck_save
box_is "$n: MSG_1" "$msg1"
made="$(new_set $n)" || fail "$n: the new set is catalogued"
check_soon "$n: only the plain old set is removed" \
  "$(printf '%s\n' 01_12_2026#10_00_00 02_12_2026#10_00_00 03_12_2026#10_00_00 04_12_2026#10_00_00 "$made" | sort |
     tr '\n' ' ')" sets_on_disk $n
check "$n: the foreign set stays" "1" "$(ls "$root/elsewhere" | grep -c 05_12_2026)"
removal_told $n 30_11_2026#10_00_00
check_soon "$n: one history line" "$(printf 'retention\tremoved\t%s\t%s' "$root_win\\$n\\30_11_2026#10_00_00" 5029)" \
  retention_lines $n
stop

echo "# a backup that does not complete removes nothing"
n=refused
make_set "$root/$n/sets/01_12_2026#10_00_00"
make_set "$root/$n/sets/02_12_2026#10_00_00"
# The set folder would lie inside the folder being packed: the run is refused.
write_settings $n "Auto_dir=$root_win\\$n\\sets\\" STD_DIR_Checked=1 WorkingDirectory_Check=0 ProgramDir_check=0 \
  variable_check=1 "Variable_dir=$root_win\\$n\\" Keep_Mode=1 Keep_Last=1
{
  printf '[BCK]\r\n'
  for s in 01 02; do printf '%s=%s\r\n' "${s}_12_2026#10_00_00" "$root_win\\$n\\sets\\${s}_12_2026#10_00_00\\"; done
} >> "$work/$n/brv_settings.dat"
start $n
click tb_form bck_save
check "$n: the run is refused" "1" "$(drv box 120000 | grep -c 'liegt im gesicherten Ordner')"
drv box-ok || fail "$n: the box closes"
check_soon "$n: the run is in the history" "manual" sh -c "tr -d '\r' < '$work/$n/brv_history.txt' 2>/dev/null | cut -f2 | head -1"
check "$n: both sets stay" "01_12_2026#10_00_00 02_12_2026#10_00_00 " "$(ls "$root/$n/sets" | sort | tr '\n' ' ')"
check "$n: no retention line" "" "$(retention_lines $n)"
stop

echo "# keep the newest 2 and the mail folder gone: each backup is incomplete and removes nothing"
appdata_win="$(brv_appdata_win)" || fail "no %APPDATA% in the prefix"
mail_dir="$(brv_unix_path "$appdata_win")/The Bat!"
# A set that holds the mail: its archive and the key that names it.
make_mail_set() {
  make_set "$1"
  printf 'mail\r\n' > "$work/mail.txt"
  (cd "$work" && zip -q "$1/TB_Mails.zip" mail.txt)
  printf '[INFOS]\r\nTB_Mail_Dir=%s\r\nTB_Reg=TheBat!.reg\r\n' "$appdata_win\\The Bat!" > "$1/bck_info.dat"
}
with_mail() { ls "$root/$1"/*/TB_Mails.zip 2>/dev/null | wc -l | tr -d ' '; }
incomplete_told() {  # incomplete_told NAME: the final message says what the set lacks
  local text
  text="$(drv box 120000)"
  case "$text" in
    "Das Backup "*" ist unvollständig. Nicht gesichert:"*"Mail-Verzeichnis"*"nicht entfernt."*)
      pass "$1: the final message says the backup is incomplete" ;;
    *) fail "$1: the final message says the backup is incomplete, got [$text]" ;;
  esac
  [ -n "${2:-}" ] && shot "$2" tb_form
  drv box-ok || fail "$1: the final message closes"
}
# nomail_settings NAME KEY=VALUE...: two sets with the mail, keep the newest 2, the mail ticked
nomail_settings() {
  local n="$1" s
  shift
  for s in 01 02; do make_mail_set "$root/$n/${s}_12_2026#10_00_00"; done
  write_settings $n "Auto_dir=$root_win\\$n\\" STD_DIR_Checked=1 WorkingDirectory_Check=1 ProgramDir_check=0 \
    variable_check=0 Keep_Mode=1 Keep_Last=2 "$@"
  {
    printf '[BCK]\r\n'
    for s in 01 02; do printf '%s=%s\r\n' "${s}_12_2026#10_00_00" "$root_win\\$n\\${s}_12_2026#10_00_00\\"; done
  } >> "$work/$n/brv_settings.dat"
}
history_has() {  # history_has NAME PATTERN: how many lines of the history have kind and outcome PATTERN
  tr -d '\r' 2>/dev/null < "$work/$1/brv_history.txt" | cut -f2,3 | grep -c "$2"
}
mv "$mail_dir" "$mail_dir.away"
n=nomail
nomail_settings $n
start $n
for run_number in 1 2; do
  click tb_form bck_save
  box_is "$n: MSG_1 of backup $run_number" "$msg1"
  box_is "$n: MSG_2 of backup $run_number" "The Bat!-Mail Verzeichnis nicht vorhanden! Abbruch!"
  incomplete_told "$n: backup $run_number" "$([ $run_number = 1 ] && echo incomplete_box_de)"
  check_soon "$n: backup $run_number is in the history as incomplete" "$run_number" \
    history_has $n '^manual	incomplete$'
  check "$n: after backup $run_number both sets with the mail stay" 2 "$(with_mail $n)"
  check "$n: after backup $run_number no retention line" "" "$(retention_lines $n)"
done
check "$n: all four sets on disk" 4 "$(ls "$root/$n" | wc -l | tr -d ' ')"
stop
n=nomaildaily
# Due half a minute after the start, written just before it, as in the daily case above.
nomail_settings $n "Auto_Time=$(date -d '+30 seconds' +%H:%M:%S)" "Auto_Schedule_From=$(date '+%Y-%m-%d %H:%M:%S')"
touch "$startup_dir/Brimvault.lnk"
start $n /auto
check_soon "$n: the daily run is in the history as incomplete" 1 history_has $n '^daily	incomplete$'
check_soon "$n: the daily run leaves the alert" "Alert_Outcome=incomplete" \
  sh -c "tr -d '\r' < '$work/$n/brv_settings.dat' | grep '^Alert_Outcome='"
check "$n: both sets with the mail stay" 2 "$(with_mail $n)"
check "$n: no retention line" "" "$(retention_lines $n)"
stop
rm -f "$startup_dir/Brimvault.lnk"
mv "$mail_dir.away" "$mail_dir"

rows() { drv rows tb_form bck_list; }
panel_open() { [ "$(drv visible tb_form)" = 1 ] && drv rect tb_form | awk '{print ($4 > 300) ? 1 : 0}'; }
keep_marks() { settings "$1" | sed -n '/^\[BCK_KEEP\]/,/^\[/p' | grep '=' | tr '\n' ' '; }
# row FOLDER NAME [MARK]: the list's row of a set, as `rows` prints it
row() { echo "$(caption_of "$2")${3:+ $3}|$(kib_of "$1/$2")"; }

echo "# the preview: the list marks what the next backup removes, and what it cannot date (German, then English)"
n=preview
mkdir -p "$root/elsewhere"
for s in 01 02 03; do make_set "$root/$n/${s}_12_2026#10_00_00"; done
odd=31_02_2026#10_00_00  # a day February never has
make_set "$root/$n/$odd"
make_set "$root/elsewhere/04_12_2026#10_00_00"  # taken up from elsewhere: never the rule's
configure $n Keep_Mode=1 Keep_Last=2
{
  printf '[BCK]\r\n'
  for s in 01 02 03; do printf '%s=%s\r\n' "${s}_12_2026#10_00_00" "$root_win\\$n\\${s}_12_2026#10_00_00\\"; done
  printf '%s=%s\r\n' "04_12_2026#10_00_00" "$root_win\\elsewhere\\04_12_2026#10_00_00\\"
  printf '%s=%s\r\n' "$odd" "$root_win\\$n\\$odd\\"
} >> "$work/$n/brv_settings.dat"
start $n
click tb_form bck_restore
check_soon "$n: list panel open" "1" panel_open
d="$root/$n"
check_soon "$n: the two oldest marked, the next backup and the newest stay, the undated one too" \
  "$(row "$d" 01_12_2026#10_00_00 '(entfällt)'; row "$d" 02_12_2026#10_00_00 '(entfällt)'
     row "$d" 03_12_2026#10_00_00; row "$root/elsewhere" 04_12_2026#10_00_00; row "$d" $odd '(undatiert)')" rows
drv select tb_form bck_list 2
click tb_form keep_backup_button
check_soon "$n: keep marks the selected set" "03_12_2026#10_00_00=1 " keep_marks $n
check_soon "$n: its row says so" \
  "$(row "$d" 01_12_2026#10_00_00 '(entfällt)'; row "$d" 02_12_2026#10_00_00 '(entfällt)'
     row "$d" 03_12_2026#10_00_00 '(behalten)'; row "$root/elsewhere" 04_12_2026#10_00_00
     row "$d" $odd '(undatiert)')" rows
shot retention_list_de tb_form
click tb_form en_lang
check_soon "$n: the language is English" "Start Backup" drv text tb_form bck_save
# Filled again, the rows come in the new language.
if [ "$(panel_open)" = 1 ]; then
  click tb_form bck_restore
  check_soon "$n: list closed" "0" panel_open
fi
click tb_form bck_restore
check_soon "$n: list open in English" "1" panel_open
check_soon "$n: the marks in English" \
  "$(row "$d" 01_12_2026#10_00_00 '(will go)'; row "$d" 02_12_2026#10_00_00 '(will go)'
     row "$d" 03_12_2026#10_00_00 '(kept)'; row "$root/elsewhere" 04_12_2026#10_00_00; row "$d" $odd '(undated)')" rows
shot retention_list_en tb_form
check "$n: the preview removed nothing" "01_12_2026#10_00_00 02_12_2026#10_00_00 03_12_2026#10_00_00 $odd " \
  "$(sets_on_disk $n)"
stop

echo "# keep: the command marks and unmarks, a marked set survives keep the newest 1"
n=keep
for s in 01 02 03; do make_set "$root/$n/${s}_12_2026#10_00_00"; done
configure $n Keep_Mode=1 Keep_Last=1
{
  printf '[BCK]\r\n'
  for s in 01 02 03; do printf '%s=%s\r\n' "${s}_12_2026#10_00_00" "$root_win\\$n\\${s}_12_2026#10_00_00\\"; done
} >> "$work/$n/brv_settings.dat"
start $n
click tb_form bck_restore
check_soon "$n: list panel open" "1" panel_open
d="$root/$n"
check_soon "$n: keep the newest 1 marks every set but the newest, which stays beside the next" \
  "$(for s in 01 02; do row "$d" ${s}_12_2026#10_00_00 '(entfällt)'; done; row "$d" 03_12_2026#10_00_00)" rows
drv select tb_form bck_list 0
click tb_form keep_backup_button
check_soon "$n: marked" "01_12_2026#10_00_00=1 " keep_marks $n
check_soon "$n: the marked row is kept" "$(row "$d" 01_12_2026#10_00_00 '(behalten)'
  row "$d" 02_12_2026#10_00_00 '(entfällt)'; row "$d" 03_12_2026#10_00_00)" rows
drv select tb_form bck_list 0
click tb_form keep_backup_button
check_soon "$n: a second press takes the mark away" "" keep_marks $n
check_soon "$n: the row is marked for removal again" \
  "$(for s in 01 02; do row "$d" ${s}_12_2026#10_00_00 '(entfällt)'; done; row "$d" 03_12_2026#10_00_00)" rows
drv select tb_form bck_list 0
click tb_form keep_backup_button
check_soon "$n: marked once more" "01_12_2026#10_00_00=1 " keep_marks $n
click tb_form bck_save
box_is "$n: MSG_1" "$msg1"
made="$(new_set $n)" || fail "$n: the new set is catalogued"
check_soon "$n: the marked set and the newest before the run survive, the other goes" \
  "$(printf '%s\n' 01_12_2026#10_00_00 03_12_2026#10_00_00 "$made" | sort | tr '\n' ' ')" sets_on_disk $n
removal_told $n 02_12_2026#10_00_00
click tb_form bck_restore
check_soon "$n: list open after the backup" "1" panel_open
check_soon "$n: the marked set stays, the older unmarked one goes at the next backup" \
  "$(row "$d" 01_12_2026#10_00_00 '(behalten)'; row "$d" 03_12_2026#10_00_00 '(entfällt)'; row "$d" "$made")" rows
drv select tb_form bck_list 0
click tb_form del_backup_button
case "$(drv box 120000)" in
  "Soll das Backup wirklich gelöscht werden?"*) pass "$n: delete asks" ;;
  *) fail "$n: delete asks" ;;
esac
drv box-yes || fail "$n: Yes to the delete"
check_soon "$n: the deleted set's mark goes with it" "" keep_marks $n
check_soon "$n: the set is gone" "$(printf '%s\n' 03_12_2026#10_00_00 "$made" | sort | tr '\n' ' ')" sets_on_disk $n
stop

rm -rf "$root"
exit $((failures > 0))
