#!/usr/bin/env bash
# GUI tests of the restore of some folders of the mail: brimvault.exe under Wine with a
# stand-in The Bat! installation, operated through brvdriver.exe, in German and English. A set
# is made; both accounts change; one account is restored from the set through the tree of the
# mail archive's folders, and the other keeps its change.
# Usage: restore_folder_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
# Screenshots of the tree window are saved in WORK_FOLDER/screenshots.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() { brv_seed_thebat "$standin_exe" >/dev/null 2>&1; }
source "$here/../gui/gui_lib.sh"
source "$here/restore_gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

appdata_win="$(brv_appdata_win)" || { echo "no %APPDATA% in the prefix"; exit 1; }
mail_dir="$(brv_unix_path "$appdata_win")/The Bat!" || exit 1
root="$WINEPREFIX/drive_c/brv-folder-gui"
root_win='C:\brv-folder-gui'
rm -rf "$work" "$root"
mkdir -p "$work/screenshots" "$root/var"
printf 'user file\r\n' > "$root/var/notes.txt"

# The tree as the archive's directory gives it: depth|name  (KB)|ticked per folder, in name
# order; the folders given ("Home/Sent") are ticked, and every folder below them.
expected_tree() {  # expected_tree ARCHIVE [TICKED...]
  python3 - "$@" <<'PY'
import sys, zipfile
ticked = [tuple(t.split("/")) for t in sys.argv[2:]]
sizes, folders = {}, set()
for info in zipfile.ZipFile(sys.argv[1]).infolist():
    parts = [p for p in info.filename.replace("\\", "/").split("/") if p]
    is_dir = info.filename.endswith("/")
    for i in range(len(parts) if is_dir else len(parts) - 1):
        folders.add(tuple(parts[:i + 1]))
        if not is_dir: sizes[tuple(parts[:i + 1])] = sizes.get(tuple(parts[:i + 1]), 0) + info.file_size
def kb(n):
    return str((n + 1023) // 1024)
def walk(prefix):
    for f in sorted((f for f in folders if f[:-1] == prefix and len(f) == len(prefix) + 1), key=lambda f: f[-1].lower()):
        tick = int(any(f[:len(t)] == t for t in ticked))
        print(f"{len(prefix)}|{f[-1]}  ({kb(sizes.get(f, 0))} KB)|{tick}")
        walk(f)
walk(())
PY
}
same_folder() {  # same_folder NAME ARCHIVE MEMBER_FOLDER FOLDER: the folder holds what the archive holds below that folder
  local out="$work/extract-$RANDOM"
  mkdir -p "$out" && unzip -q "$2" "$3/*" -d "$out" >/dev/null 2>&1
  diff -r "$out/$3" "$4" >/dev/null 2>&1 && pass "$1" || fail "$1: $(diff -rq "$out/$3" "$4" 2>&1 | head -3 | tr '\n' ' ')"
  rm -rf "$out"
}
top_files() { (cd "$mail_dir" && find . -maxdepth 1 -type f -print0 | sort -z | xargs -0 md5sum); }

run_language() {  # run_language de|en
  local l="$1" n="folder_$1" code
  if [ "$l" = de ]; then
    code=0
    msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
    choose='Ordner wählen …'; title='Ordner des Mail-Verzeichnisses'; only='Nur diese Ordner: Home'
    restored='Backup wiederhergestellt.'
    folders_line='In %s werden nur diese Ordner ersetzt, jeder als Ganzes durch seinen Inhalt in TB_Mails.zip: Home. Alles andere darin bleibt unverändert.'
    replaced='%s wird ersetzt'; kept='%s bleibt unverändert.'
  else
    code=1
    msg1='If TheBat! is currently running, it will be close now!'
    choose='Choose folders …'; title='Folders of the mail folder'; only='Only these folders: Home'
    restored='Backup restored.'
    folders_line='In %s only these folders will be replaced, each as a whole by its content in TB_Mails.zip: Home. Everything else in it stays as it is.'
    replaced='%s will be replaced'; kept='%s stays as it is.'
  fi
  echo "# $l: a backup of both accounts"
  configure "$n" "$code"
  start_program "$n"
  click tb_form bck_save
  box_is "$l: MSG_1 of the backup" "$msg1"
  local name=""
  for _ in $(seq 1 240); do name="$(catalogue "$n" | head -1 | cut -d= -f1)"; [ -n "$name" ] && break; sleep 0.5; done
  [ -n "$name" ] && pass "$l: set catalogued" || fail "$l: set catalogued"
  local set="$root/$n/$name" set_win="$root_win\\$n\\$name" mail_win
  # The mail folder as the set names it, without its trailing backslash.
  mail_win="$(tr -d '\r' < "$set/bck_info.dat" | sed -n 's/^TB_Mail_Dir=//p')"; mail_win="${mail_win%\\}"

  echo "# $l: both accounts change after the backup"
  printf 'damaged inbox\r\n' > "$mail_dir/Home/Inbox/messages.tbb"
  printf 'written after the backup\r\n' > "$mail_dir/Home/Inbox/later.tbb"
  printf 'work mail after the backup\r\n' >> "$mail_dir/Work/Inbox/messages.tbb"
  local work_inbox top
  work_inbox="$(md5sum < "$mail_dir/Work/Inbox/messages.tbb")"
  top="$(top_files)"

  echo "# $l: restore only the account Home"
  click tb_form bck_restore
  check_soon "$l: list panel open" "1" panel_open
  drv select tb_form bck_list 0
  click tb_form restore_bck_button
  drv folder-dialog "$set_win" >/dev/null || fail "$l: folder dialog for the restore"
  confirmation >/dev/null || fail "$l: the confirmation comes"
  check "$l: the folder button's caption" "$choose" "$(drv text restore_parts_form parts_mail_folders)"
  click restore_parts_form parts_mail_folders
  drv wait restore_folders_form 60000 >/dev/null || fail "$l: the tree window comes"
  check "$l: the tree window's title" "$title" "$(drv text restore_folders_form folders_title)"
  check_soon "$l: the tree shows the accounts and their folders with sizes" "$(expected_tree "$set/TB_Mails.zip")" \
    drv tree restore_folders_form folders_tree
  local archive="$set/TB_Mails.zip"
  drv tree-tick restore_folders_form folders_tree Home || fail "$l: the account Home ticked"
  check_soon "$l: ticking an account ticks its folders" "$(expected_tree "$archive" Home)" \
    drv tree restore_folders_form folders_tree
  drv tree-untick restore_folders_form folders_tree 'Home\Sent' || fail "$l: Home's Sent unticked"
  check_soon "$l: unticking a folder unticks the account above it, not its other folders" \
    "$(expected_tree "$archive" Home/Inbox)" drv tree restore_folders_form folders_tree
  check_soon "$l: Apply is offered while a folder is ticked" 1 drv enabled restore_folders_form folders_ok
  drv tree-untick restore_folders_form folders_tree 'Home\Inbox' || fail "$l: Home's Inbox unticked"
  check_soon "$l: nothing ticked" "$(expected_tree "$archive")" drv tree restore_folders_form folders_tree
  check_soon "$l: with nothing ticked Apply is not offered" 0 drv enabled restore_folders_form folders_ok
  drv tree-tick restore_folders_form folders_tree Home || fail "$l: the account Home ticked again"
  check_soon "$l: the account and its folders ticked again" "$(expected_tree "$archive" Home)" \
    drv tree restore_folders_form folders_tree
  check_soon "$l: Apply is offered again" 1 drv enabled restore_folders_form folders_ok
  shot "folder_tree_$l" restore_folders_form
  click restore_folders_form folders_ok
  drv gone restore_folders_form 60000 >/dev/null || fail "$l: the tree window goes"
  # The account covers its folders: it alone is named, and the text says what stays.
  check_soon "$l: the line under the mail tick names the chosen folder" "$only" \
    drv text restore_parts_form parts_mail_only
  local text
  text="$(confirmation)"
  case "$text" in *"$(printf "$folders_line" "$mail_win")"*) pass "$l: the confirmation names the picked folder" ;;
    *) fail "$l: the confirmation names the picked folder: [$text]" ;; esac
  case "$text" in *"$(printf "$replaced" "$mail_win")"*) fail "$l: the whole mail folder is not named: [$text]" ;;
    *) pass "$l: the whole mail folder is not named as replaced" ;; esac
  shot "folder_confirmation_$l" restore_parts_form
  # Picking folders of the mail asks for those alone; the other parts can be ticked again.
  check_soon "$l: picking folders leaves only the mail ticked" "1 0 0 0" restore_ticks
  click restore_parts_form part_prog
  check_soon "$l: the program folder can be ticked again" "1 1 0 0" restore_ticks
  check_soon "$l: the ticked program folder is named as replaced" 1 \
    eval 'confirmation | grep -cF -- "$(printf "$replaced" "C:\Program Files\The Bat!")"'
  click restore_parts_form part_prog
  check_soon "$l: only the mail ticked" "1 0 0 0" restore_ticks
  echo "# $l: back to the whole mail folder, then the account Home again"
  click restore_parts_form parts_mail_folders
  drv wait restore_folders_form 60000 >/dev/null || fail "$l: the tree window comes again"
  check_soon "$l: the earlier choice is ticked" "$(expected_tree "$archive" Home)" \
    drv tree restore_folders_form folders_tree
  click restore_folders_form folders_whole
  drv gone restore_folders_form 60000 >/dev/null || fail "$l: the tree window goes for the whole mail folder"
  check_soon "$l: no folders named under the mail tick" "" drv text restore_parts_form parts_mail_only
  check_soon "$l: the whole mail folder is named as replaced" 1 \
    eval 'confirmation | grep -cF -- "$(printf "$replaced" "$mail_win")"'
  check "$l: going back to the whole mail folder keeps the ticks" "1 0 0 0" "$(restore_ticks)"
  click restore_parts_form parts_mail_folders
  drv wait restore_folders_form 60000 >/dev/null || fail "$l: the tree window comes a third time"
  check_soon "$l: nothing ticked after the whole mail folder" "$(expected_tree "$archive")" \
    drv tree restore_folders_form folders_tree
  drv tree-tick restore_folders_form folders_tree Home || fail "$l: the account Home ticked once more"
  check_soon "$l: Apply offered for the account" 1 drv enabled restore_folders_form folders_ok
  click restore_folders_form folders_ok
  drv gone restore_folders_form 60000 >/dev/null || fail "$l: the tree window goes once more"
  check_soon "$l: the line names the account again" "$only" drv text restore_parts_form parts_mail_only
  check "$l: still only the mail ticked" "1 0 0 0" "$(restore_ticks)"
  text="$(soon "1" eval 'confirmation | grep -cF -- "$(printf "$kept" "C:\Program Files\The Bat!")"')"
  check "$l: the unticked program folder is said to stay" "1" "$text"
  confirmation_yes || fail "$l: the confirmation closes"
  box_is "$l: The Bat! is closed first" "$msg1"
  box_has "$l: the restore ends" "$restored"
  same_folder "$l: the account Home is what the set holds" "$set/TB_Mails.zip" Home "$mail_dir/Home"
  check "$l: the account Work keeps its change" "$work_inbox" "$(md5sum < "$mail_dir/Work/Inbox/messages.tbb")"
  check "$l: the mail folder's own files stay" "$top" "$(top_files)"
  check "$l: no staging or previous folder left" "" "$(ls -a "$mail_dir" | grep -i 'brv-' )"
  stop
  brv_seed_thebat "$standin_exe" || fail "the installation seeded again for the next pass"
}

run_language de
run_language en
echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
