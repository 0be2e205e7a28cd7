#!/usr/bin/env bash
# GUI tests: runs brimvault.exe under Wine and operates it with brvdriver.exe.
# Usage: run_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
# Screenshots of every window in German and English are saved in WORK_FOLDER/screenshots.
set -uo pipefail
exe="$1"; driver_exe="$2"; work="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/gui_lib.sh"

rm -rf "$work"
mkdir -p "$work/screenshots"
temp_unix="$(winepath -u "$(drv env TEMP)")"

# start NAME [ARGS...]: a fresh program folder with its own copy of the program.
start() {
  local name="$1"; shift
  mkdir -p "$work/$name"
  [ -f "$work/$name/brimvault.exe" ] || cp "$exe" "$work/$name/brimvault.exe"
  wine "$work/$name/brimvault.exe" "$@" >/dev/null 2>&1 &
  started+=($!)
  program_pid=$!
}
open_panel() {  # clicks the settings arrow and waits until the panel is fully open and docked
  click tb_form menu_img
  [ "$(soon "$panel_docked" panel_place)" = "$panel_docked" ] || fail "$1: settings panel opened"
}
close_panel() {  # clicks the settings arrow and waits until the panel has slid shut
  click tb_form menu_img
  drv gone ext_form 60000 || fail "$1: settings panel closed"
}
height() { drv rect tb_form | cut -d' ' -f4; }

echo "# first start"
start first
wait_ready first
check "title label" "Brimvault v.2.0.0.12" "$(drv text tb_form titel_label)"
check "start button in German" "Backup starten" "$(drv text tb_form bck_save)"
keys="$(settings first | sed 's/=.*//' | tr '\n' ' ')"
check "keys of the first start" "[INFOS] lang Auto_Time variable_check ProgramDir_check WorkingDirectory_Check " "$keys"
values="$(settings first | grep -v Auto_Time | tr '\n' ' ')"
check "values of the first start" "[INFOS] lang=0 variable_check=0 ProgramDir_check=1 WorkingDirectory_Check=1 " "$values"
settings first | grep -Eq '^Auto_Time=[0-9]{2}.[0-9]{2}.[0-9]{2}$' && pass "Auto_Time holds a time" || fail "Auto_Time holds a time"
[ -f "$temp_unix/german.lng" ] && [ -f "$temp_unix/english.lng" ] && pass "language files unpacked" || fail "language files unpacked"
window_size() { drv rect tb_form | cut -d' ' -f3-; }
# Polled: a loaded machine may answer the first read of a window that has only just opened late.
check_soon "main window collapsed" "522 249" window_size
drv region tb_form >/dev/null && pass "rounded corners" || fail "rounded corners"

echo "# the keyboard: Tab walks each window in reading order"
walk() { drv tab-walk "$1" "$2" | tr -d '\r' | tr '\n' ' ' | sed 's/ $//'; }
check "main window: Tab in reading order, round again" \
  "ProgramDir_check WorkingDirectory_Check variable_check bck_save RegBckButton bck_restore CloseButton ProgramDir_check" \
  "$(walk tb_form 8)"
click tb_form bck_restore
check_soon "list open for the keyboard" "522 479" window_size
check "open list: Tab goes on to the list's buttons" \
  "ProgramDir_check WorkingDirectory_Check variable_check bck_save RegBckButton bck_restore CloseButton restore_bck_button check_backup_button keep_backup_button del_backup_button search_backup" \
  "$(walk tb_form 12)"
click tb_form bck_restore
check_soon "list closed again" "522 249" window_size
open_panel "keyboard"
check "settings: Tab in reading order" "auto_bck_time auto_button std_dir_checked no_msg_check close_tb_bck_check" \
  "$(walk ext_form 5)"
close_panel "keyboard"

echo "# a second copy"
timeout 60 wine "$work/first/brimvault.exe" >/dev/null 2>&1
check "second copy ends with 0" "0" "$?"
check "still one main window" "1" "$(drv count Ttb_form)"

echo "# screenshots in German"
shot main_de tb_form
open_panel "German screenshot"
shot settings_de tb_form ext_form
close_panel "German screenshot"
drv show-window frmProgress
drv wait frmProgress 60000 || fail "progress window shown for its screenshot"
sleep 0.5  # time to paint; the screenshot is looked at, not checked
check "German cancel link" "Abbrechen" "$(drv text frmProgress JvSpeedButton4)"
shot progress_de frmProgress
drv hide-window frmProgress

echo "# switching to English and back"
click tb_form en_lang
check_soon "English start button" "Start Backup" drv text tb_form bck_save
check_soon "English settings title" "Settings" drv text ext_form titel_label
check_soon "English first column" "Date:" drv header0 tb_form bck_list
check_soon "English second column" "Size KB:" drv header1 tb_form bck_list
lang_line() { settings first | grep '^lang='; }
check_soon "lang stored as 1" "lang=1" lang_line
shot main_en tb_form
open_panel "English screenshot"
shot settings_en tb_form ext_form
close_panel "English screenshot"
check_soon "English cancel link" "Cancel" drv text frmProgress JvSpeedButton4
drv show-window frmProgress
drv wait frmProgress 60000 || fail "progress window shown for its English screenshot"
sleep 0.5  # time to paint; the screenshot is looked at, not checked
shot progress_en frmProgress
drv hide-window frmProgress
click tb_form bck_restore
check_soon "list opened for the English screenshot" "479" height
shot list_en tb_form
click tb_form bck_restore
check_soon "list closed after the English screenshot" "249" height
click tb_form de_lang
check_soon "German again" "Backup starten" drv text tb_form bck_save
check_soon "German first column" "Vom:" drv header0 tb_form bck_list
check_soon "German cancel link again" "Abbrechen" drv text frmProgress JvSpeedButton4
check_soon "lang stored as 0" "lang=0" lang_line

echo "# the settings panel"
position() { drv rect tb_form | cut -d' ' -f1-2; }
read -r mx my mw mh <<< "$(drv rect tb_form)"
click tb_form menu_img
check_soon "panel open and docked" "$panel_docked" panel_place
check "main window 200 px to the left" "$((mx - 200)) $my" "$(position)"
read -r nx ny nw nh <<< "$(drv rect tb_form)"
drv drag tb_form footer_img 60 40
check_soon "dragging by the footer moves the window with the mouse" "$((nx + 60)) $((ny + 40))" position
read -r dx dy dw dh <<< "$(drv rect tb_form)"
check_soon "panel docked after dragging" "$panel_docked" panel_place
click tb_form menu_img
drv gone ext_form 60000 && pass "panel hidden after closing" || fail "panel hidden after closing"
check_soon "main window back 200 px to the right" "$((dx + 200)) $dy" position
drv drag tb_form bck_save 60 40
# The driver returns once the program has dealt with the drag's release; the click then opens
# the panel, and the window must stand where it stood, only the panel's 200 px left.
drv mouse-click tb_form menu_img
check_soon "a mouse click after the drag opens the panel" "$panel_docked" panel_place
check "pressing a button does not move the window" "$dx $dy" "$(position)"
close_panel "after the drag on a button"

echo "# the backup list lengthens the window"
click tb_form bck_restore
check_soon "expanded height" "479" height
drv region tb_form >/dev/null && pass "rounded corners at the new height" || fail "rounded corners at the new height"
check_soon "list button caption" "Liste ausblenden" drv text tb_form bck_restore
click tb_form bck_restore
check_soon "collapsed again" "249" height
check_soon "toggle caption again" "Backups verwalten" drv text tb_form bck_restore

echo "# the list toggle closes the settings panel"
read -r mx my mw mh <<< "$(drv rect tb_form)"
open_panel "before the list toggle"
click tb_form bck_restore
check_soon "the list toggle expands the window" "479" height
drv gone ext_form 60000 && pass "the list toggle closes an open panel" || fail "the list toggle closes an open panel"
check_soon "main window back where it stood" "$mx $my" position
click tb_form bck_restore
check_soon "the list toggle collapses the window" "249" height

echo "# a language file with a property the control lacks"
printf '[tb_form]\r\nbck_save.Colour=red\r\nbck_restore.Caption=never' > "$temp_unix/german.lng"
click tb_form de_lang
box_is "error box" "Eigenschaft Colour existiert nicht"

echo "# closing removes the language files"
stop
[ ! -f "$temp_unix/german.lng" ] && [ ! -f "$temp_unix/english.lng" ] && pass "language files gone" || fail "language files gone"

echo "# lang=5 keeps the German texts"
mkdir -p "$work/lang5"
printf '[INFOS]\r\nlang=5\r\n' > "$work/lang5/brv_settings.dat"
start lang5
wait_ready lang5
check "built-in German texts" "Backup starten" "$(drv text tb_form bck_save)"
check "lang left as it was" "lang=5" "$(settings lang5 | grep '^lang=')"
stop

echo "# /auto hides the window after about a second while the automatic backup is on"
# The automatic backup counts as on while its shortcut exists in the Startup folder; without it
# /auto keeps the window, as the only way back.
startup_dir="$(winepath -u "$(drv env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Startup")"
startup_dir="${startup_dir%/}"
mkdir -p "$startup_dir"
: > "$startup_dir/Brimvault.lnk"
start auto /auto
# The window may be shown for too short a time to be seen; the source labels, which showing it
# fills, tell that it was. Only then does "hidden" mean hidden again.
until_true filled tb_form WorkingDirectory_Label && pass "main window shown" || fail "main window shown"
drv gone tb_form 60000 && pass "hidden after start" || fail "hidden after start"
stop
rm -f "$startup_dir/Brimvault.lnk"

exit $((failures > 0))
