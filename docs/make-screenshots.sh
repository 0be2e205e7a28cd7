#!/usr/bin/env bash
# Makes the pictures of the user guide: docs/images/*_de.png and *_en.png, from the real
# brimvault.exe under Wine, operated through the GUI tests' driver.
#
#   docs/make-screenshots.sh
#
# Needs the Windows build: run scripts/run or scripts/test once in this checkout first (they
# build build/windows/brimvault.exe, brvdriver.exe and the stand-in thebat.exe). This is no
# test and scripts/test does not run it. It uses a Wine prefix and an X display of its own
# (build/screenshots/), seeds a stand-in The Bat! there, and stops everything it started.
set -uo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$repo/build/windows"
exe="$bin/brimvault.exe"; driver_exe="$bin/brvdriver.exe"; standin_exe="$bin/thebat.exe"
for f in "$exe" "$driver_exe" "$standin_exe"; do
  [ -f "$f" ] || { echo "missing $f: run scripts/run or scripts/test first" >&2; exit 1; }
done
out="$repo/docs/images"
work="$repo/build/screenshots/work"
export BRV_WINEPREFIX="$repo/build/screenshots/wine"
unset DISPLAY  # a display of our own, so that nothing else stands on the pictures
source "$repo/scripts/lib/seed-thebat.sh"
source "$repo/tests/gui/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in The Bat!" >&2; exit 1; }

root="$WINEPREFIX/drive_c/Brimvault-Guide"
root_win='C:\Brimvault-Guide'
rm -rf "$work" "$root"
mkdir -p "$work" "$out" "$root/Plugins"
rm -f "$out"/*.png
printf 'anti-spam plug-in settings\r\n' > "$root/Plugins/antispam.ini"
gui_startup_folder

save() {  # save NAME X Y W H: that part of the screen, as a small PNG
  xdotool mousemove 1279 1023  # no pointer and no tooltip on the picture
  sleep 0.3
  import -window root -crop "${4}x${5}+${2}+${3}" +repage -strip "$out/$1.png"
  echo "  $1.png"
}
shot() {  # shot NAME WINDOW...: the part of the screen that holds the given windows
  local x y w h
  read -r x y w h <<< "$(windows_rect "${@:2}")"
  save "$1" "$x" "$y" "$w" "$h"
}
shot_box() {  # shot_box NAME: the open message box with the main window behind it
  local l=99999 t=99999 r=0 b=0 id X Y WIDTH HEIGHT
  drv box 60000 >/dev/null || { fail "$1: a box to take"; return; }
  sleep 0.5  # time to paint: the picture is looked at
  # Both are X windows named "Brimvault"; the box may reach beyond the main window.
  for id in $(xdotool search --onlyvisible --name '^Brimvault$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
    [ "$WIDTH" -gt 50 ] || continue
    [ "$X" -lt "$l" ] && l=$X; [ "$Y" -lt "$t" ] && t=$Y
    [ $((X + WIDTH)) -gt "$r" ] && r=$((X + WIDTH)); [ $((Y + HEIGHT)) -gt "$b" ] && b=$((Y + HEIGHT))
  done
  [ "$r" -gt 0 ] || { fail "$1: the box's window"; return; }
  save "$1" "$l" "$t" $((r - l)) $((b - t))
}
# Wine's tray may keep icons of ended programs; the program's own icon is the one that came.
own_icon() { comm -13 <(printf '%s\n' "$tray_before" | sort) <(drv tray-list | sort) | grep -m1 . || echo none; }
has_own_icon() { [ "$(own_icon)" != none ] && echo 1 || echo 0; }
height() { drv rect tb_form | cut -d' ' -f4; }
first_set() {  # first_set NAME: the first set of the catalogue, once there is one
  local name
  for _ in $(seq 1 240); do
    name="$(settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | head -1 | cut -d= -f1)"
    [ -n "$name" ] && { echo "$name"; return 0; }
    sleep 0.5
  done
  return 1
}
# The account Home and what lies below it in the mail's tree: how many are not ticked.
unticked_in_home() {
  drv tree restore_folders_form folders_tree | awk -F'|' '$1 == 0 { home = ($2 ~ /^Home /); seen += home }
    home && $3 != 1 { n++ } END { print seen ? n + 0 : "no Home" }'
}
has_mail_only() { [ -n "$(drv text restore_parts_form parts_mail_only)" ] && echo 1 || echo 0; }
damage_member() {  # damage_member ARCHIVE: one byte of the first member's stored data changed
  python3 - "$1" <<'PY'
import struct, sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    info = next(i for i in z.infolist() if not i.filename.endswith("/"))
with open(path, "r+b") as f:
    f.seek(info.header_offset + 26)
    name_len, extra_len = struct.unpack("<HH", f.read(4))
    at = info.header_offset + 30 + name_len + extra_len + info.compress_size // 2
    f.seek(at); b = f.read(1); f.seek(at); f.write(bytes([b[0] ^ 0x5A]))
PY
}

pictures() {  # pictures de|en
  local l="$1" code=0 n="guide_$1" name set_win
  [ "$l" = en ] && code=1
  echo "# $l"
  mkdir -p "$root/Backups-$l"
  # The automatic backup on (its shortcut stands for it) and its last run made: no catch-up.
  local last=yesterday
  [ "$(date +%H%M)" -ge 2100 ] && last=today
  touch "$startup_dir/Brimvault.lnk"
  write_settings "$n" lang="$code" "Auto_dir=$root_win\\Backups-$l\\" STD_DIR_Checked=1 Auto_Time=21:00:00 \
    "Last_Auto_Run=$(date -d $last +%Y-%m-%d) 21:00:00" WorkingDirectory_Check=1 ProgramDir_check=1 \
    variable_check=1 "Variable_dir=$root_win\\Plugins\\"
  tray_before="$(drv tray-list)"
  start_program "$n" || return
  shot "main_$l" tb_form
  # The tray menu first, as the program has just started and its window is in front.
  check_soon "$l: own tray icon" "1" has_own_icon
  xdotool mousemove 1279 1023
  # Wine's tray may show the icon twice (added again when the tray came up): each is tried.
  local rect="" icon
  for icon in $(comm -13 <(printf '%s\n' "$tray_before" | sort) <(drv tray-list | sort)); do
    drv tray-menu "$icon" || continue
    rect="$(drv popup-rect)" && [ -n "$rect" ] && break
    rect=""
  done
  if [ -n "$rect" ]; then
    read -r x y w h <<< "$rect"
    import -window root -crop "${w}x${h}+${x}+${y}" +repage -strip "$out/tray_menu_$l.png"
    drv popup-dismiss || fail "$l: tray menu dismissed"
  else
    fail "$l: the tray menu's place"
  fi
  click tb_form menu_img
  [ "$(soon "$panel_docked" panel_place)" = "$panel_docked" ] || fail "$l: settings panel open"
  sleep 0.5
  shot "settings_$l" tb_form ext_form
  # The retention rule's dialog behind the panel's link.
  click ext_form keep_label
  drv wait keep_form 60000 >/dev/null || fail "$l: retention dialog"
  sleep 0.5
  shot "keep_$l" keep_form
  click keep_form keep_cancel
  drv gone keep_form 60000 >/dev/null || fail "$l: retention dialog closed"
  click tb_form menu_img
  drv gone ext_form 60000 || fail "$l: settings panel closed"

  echo "#   the first backup"
  click tb_form bck_save
  shot_box "backup_close_thebat_$l"
  drv box-ok || fail "$l: The Bat!'s notice confirmed"
  # The progress window while the backup runs, if it is still up once it has painted.
  if drv wait frmProgress 20000 >/dev/null; then sleep 1.5; drv visible frmProgress | grep -q 1 && shot "progress_$l" frmProgress; fi
  name="$(first_set "$n")" || { fail "$l: set catalogued"; stop; return; }
  set_win="$root_win\\Backups-$l\\$name"
  drv box 5000 >/dev/null && drv box-ok  # a completion notice, should one come, is not pictured
  check_soon "$l: commands back after the backup" "1" drv enabled tb_form bck_save
  shot "footer_$l" tb_form

  echo "#   the list, the check and the restore window"
  click tb_form bck_restore
  check_soon "$l: list open" "479" height
  drv select tb_form bck_list 0
  sleep 0.5
  shot "list_$l" tb_form
  click tb_form check_backup_button
  shot_box "check_fine_$l"
  drv box-ok || fail "$l: check report confirmed"
  check_soon "$l: window back after the check" "1" drv visible tb_form
  drv select tb_form bck_list 0
  click tb_form restore_bck_button
  drv folder-dialog "$set_win" >/dev/null || fail "$l: folder dialog of the restore"
  drv wait restore_parts_form 120000 >/dev/null || fail "$l: restore window"
  sleep 0.5
  shot "restore_$l" restore_parts_form
  # One account of the mail, through the tree of the mail archive's folders.
  click restore_parts_form parts_mail_folders
  drv wait restore_folders_form 60000 >/dev/null || fail "$l: the mail's folders"
  drv tree-tick restore_folders_form folders_tree Home || fail "$l: the account Home ticked"
  check_soon "$l: Home's folders ticked with it" "0" unticked_in_home
  sleep 0.5
  shot "restore_folders_$l" restore_folders_form
  click restore_folders_form folders_ok
  drv gone restore_folders_form 60000 >/dev/null || fail "$l: the mail's folders closed"
  check_soon "$l: the picked account under the mail tick" "1" has_mail_only
  # Choosing folders restores the mail alone, unless more is ticked.
  check_soon "$l: only the mail ticked" "1 0 0 0" restore_ticks
  sleep 0.5
  shot "restore_picked_$l" restore_parts_form
  # Into another folder: once it is chosen, a second question says what goes where.
  mkdir -p "$root/Restored-$l"
  click restore_parts_form parts_elsewhere
  drv folder-dialog "$root_win\\Restored-$l" >/dev/null || fail "$l: folder dialog for another folder"
  shot_box "restore_into_$l"
  drv box-no >/dev/null || fail "$l: the question for another folder answered No"
  drv gone restore_parts_form 60000 >/dev/null || fail "$l: restore window closed"

  echo "#   a set from another computer: The Bat! here has other folders"
  brv_reg_set 'HKCU\Software\RIT\The Bat!' ProgramDir REG_SZ 'C:\Apps\The Bat!' || fail "$l: other program folder"
  brv_reg_set 'HKCU\Software\RIT\The Bat!' 'Working Directory' REG_SZ 'C:\Mail\The Bat!\' || fail "$l: other mail folder"
  check_soon "$l: window back after the restore window" "1" drv visible tb_form
  [ "$(height)" = 479 ] || { click tb_form bck_restore; check_soon "$l: list open for the new computer" "479" height; }
  drv select tb_form bck_list 0
  click tb_form restore_bck_button
  drv folder-dialog "$set_win" >/dev/null || fail "$l: folder dialog of the restore on a new computer"
  drv wait restore_parts_form 120000 >/dev/null || fail "$l: restore window on a new computer"
  sleep 0.5
  shot "restore_here_$l" restore_parts_form
  click restore_parts_form parts_cancel
  drv gone restore_parts_form 60000 >/dev/null || fail "$l: restore window on a new computer closed"
  brv_seed_thebat "$standin_exe" >/dev/null || fail "$l: The Bat!'s folders back"

  echo "#   a damaged set"
  damage_member "$root/Backups-$l/$name/TB_Prog.zip"
  check_soon "$l: window back after the restore window" "1" drv visible tb_form
  [ "$(height)" = 479 ] || { click tb_form bck_restore; check_soon "$l: list open again" "479" height; }
  drv select tb_form bck_list 0
  click tb_form check_backup_button
  shot_box "check_damaged_$l"
  drv box-ok || fail "$l: damage report confirmed"
  check_soon "$l: window back after the second check" "1" drv visible tb_form
  [ "$(height)" = 479 ] || { click tb_form bck_restore; check_soon "$l: list open once more" "479" height; }
  sleep 0.5
  shot "list_damaged_$l" tb_form

  stop

  echo "#   a missed daily backup"
  write_settings "catchup_$l" lang="$code" "Auto_dir=$root_win\\Backups-$l\\" STD_DIR_Checked=1 Auto_Time=07:30:00 \
    "Last_Auto_Run=$(date -d '2 days ago' +%Y-%m-%d) 07:30:00"
  [ "$(date +%H%M)" -lt 0730 ] && sed -i "s/^Last_Auto_Run=.*/Last_Auto_Run=$(date -d '3 days ago' +%Y-%m-%d) 07:30:00\r/" \
    "$work/catchup_$l/brv_settings.dat"
  start_program "catchup_$l" || return
  shot_box "catchup_$l"
  drv box-cancel >/dev/null 2>&1 || true
  stop
  rm -f "$startup_dir/Brimvault.lnk"
}

pictures de
pictures en
rm -rf "$root"
echo "# $failures failure(s); pictures in docs/images"
[ "$failures" -eq 0 ]
