#!/usr/bin/env bash
# GUI tests of the backup sources, the registry menu and the close button with the autostart
# shortcut: brimvault.exe under Wine, with and without a stand-in The Bat! installation.
# Usage: sources_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind
# and the prefix's stand-in installation as the seeding script makes it.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  # Leaves the installation as every other test expects to find it.
  brv_seed_thebat "$standin_exe" >/dev/null 2>&1
}
source "$here/gui_lib.sh"
key='HKCU\Software\RIT\The Bat!'

root="$WINEPREFIX/drive_c/brv-sources-gui"
root_win='C:\brv-sources-gui'
rm -rf "$work" "$root"
mkdir -p "$work" "$root/prog" "$root/nomarkers" "$root/mail" "$root/var" "$root/reg exports 100%"
cp "$standin_exe" "$root/prog/TheBat_old.exe"
cp "$standin_exe" "$root/prog/TheBat64.EXE"
printf 'not a marker\r\n' > "$root/nomarkers/Account.txt"
printf 'Home\r\n' > "$root/mail/AccOrder.CFG"
exports="$root/reg exports 100%"
exports_win="$root_win\\reg exports 100%"
temp_unix="$(winepath -u "$(drv env TEMP)")"
temp_unix="${temp_unix%/}"
# The key export goes through a folder of the program's own in TEMP; one left by an earlier run
# of this script would hide whether this run removes its own.
rm -rf "$temp_unix"/brv-export-*
gui_startup_folder

cancel_dialog() {  # cancel_dialog WHAT: cancels the open dialog and waits until the program is past it
  drv dialog-cancel || fail "$1"
  drv dialogs-after tb_form >/dev/null || fail "$1: the program answers after the dialog"
}
start() {  # start NAME: a program folder of its own, then wait for the main window
  mkdir -p "$work/$1"
  cp "$exe" "$work/$1/brimvault.exe"
  start_program "$1"
}

echo "# without The Bat!"
wine reg delete 'HKCU\Software\RIT' /f >/dev/null 2>&1
start nokey
msg17='Kein The Bat! Verzeichnis gefunden!\r\nEventuell manuell wählen...'
msg18='Kein The Bat!-Mail Verzeichnis gefunden!\r\nEventuell manuell wählen...'
check "program label shows MSG_17" "$msg17" "$(drv text-cr tb_form ProgramDir_label)"
check "mail label shows MSG_18" "$msg18" "$(drv text-cr tb_form WorkingDirectory_Label)"
check "program label tooltip" "$msg17" "$(drv tip tb_form ProgramDir_label)"
for entry in 0 1; do
  drv menu tb_form RegBckButton "$entry" || fail "menu entry $entry picked"
  box_is "menu entry $entry refused with MSG_32" "Konnte keine Installation von TheBat! finden!"
  # The refusal has been shown and confirmed; once the program has answered after it, a save
  # dialog it went on to open would exist, shown or not.
  check "menu entry $entry opens no save dialog" "0" "$(drv dialogs-after tb_form)"
done
stop

echo "# the discovered installation"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }
mail_expected="${appdata_win%\\}\\The Bat!\\"
start seeded
check "program folder shown" 'C:\Program Files\The Bat!' "$(drv text tb_form ProgramDir_label)"
check "program folder tooltip" 'C:\Program Files\The Bat!' "$(drv tip tb_form ProgramDir_label)"
check "mail folder expanded" "$mail_expected" "$(drv text tb_form WorkingDirectory_Label)"
check "mail folder tooltip" "$mail_expected" "$(drv tip tb_form WorkingDirectory_Label)"
stop

long_win='C:\brv-sources-gui\a rather long folder name for this test\and a second long folder name\Programs\The Bat!'
wine reg add "$key" /v ProgramDir /t REG_SZ /d "$long_win" /f >/dev/null 2>&1
start long
shown="$(drv text tb_form ProgramDir_label)"
# The drive, the rooted ellipsis and a tail of the path that fits.
tail_shown="${shown#'C:\...\'}"
if [ "$tail_shown" != "$shown" ] && [ -n "$tail_shown" ] && [[ "$long_win" == *"\\$tail_shown" ]]; then
  pass "long program folder shortened to [$shown]"
else
  fail "long program folder shortened: got [$shown]"
fi
check "long program folder tooltip holds the whole path" "$long_win" "$(drv tip tb_form ProgramDir_label)"

echo "# choosing the program file by hand"
click tb_form ProgramDir_label
drv file-dialog "$root_win\\prog\\TheBat_old.exe" || fail "program file dialog shown"
box_is "wrong program file answered with MSG_30" "TheBat.exe wurde nicht gefunden. Bitte erneut versuchen."
drv file-dialog "$root_win\\prog\\TheBat64.EXE" || fail "a new program file dialog after MSG_30"
check_soon "chosen program folder without backslash" "$root_win\\prog" drv text tb_form ProgramDir_label
check_soon "chosen program folder tooltip" "$root_win\\prog" drv tip tb_form ProgramDir_label
click tb_form ProgramDir_label
cancel_dialog "program file dialog shown again"
check "cancelling keeps the chosen folder" "$root_win\\prog" "$(drv text tb_form ProgramDir_label)"

echo "# choosing the mail folder by hand"
click tb_form WorkingDirectory_Label
drv folder-dialog "$root_win\\nomarkers" || fail "folder dialog shown"
box_is "folder without marker files answered with MSG_31" \
  "Files die auf das Data Verzeichnis deuten - konnten nicht gefunden werden."
drv folder-dialog "$root_win\\mail" || fail "a new folder dialog after MSG_31"
check_soon "mail folder with only AccOrder.CFG taken, with backslash" "$root_win\\mail\\" \
  drv text tb_form WorkingDirectory_Label

echo "# choosing the user-defined folder"
click tb_form variable_dir_label
case "$(drv box 30000)" in
  *'Zugriff mehr auf Dateien'*'Abbruch des Backups'*) pass "MSG_12 before the choice" ;;
  *) fail "MSG_12 before the choice" ;;
esac
drv box-ok || fail "MSG_12 closes when confirmed"
drv folder-dialog "$root_win\\var" || fail "folder dialog for the user-defined folder"
check_soon "user-defined folder shown" "$root_win\\var\\" drv text tb_form variable_dir_label
setting_line() { settings long | grep "^$1="; }
check_soon "user-defined folder stored" "Variable_dir=$root_win\\var\\" setting_line Variable_dir
check_soon "user-defined folder ticked and stored" "variable_check=1" setting_line variable_check
click tb_form WorkingDirectory_Label
# The browser fills its edit box from the folder it starts at once it has shown.
check_soon "the shared folder dialog starts at the folder it last held" "var" drv dialog-edit
cancel_dialog "folder dialog shown for the mail folder"
check "cancelling keeps the chosen mail folder" "$root_win\\mail\\" "$(drv text tb_form WorkingDirectory_Label)"
stop

echo "# registry exports through the save dialog"
# The value is set until `reg query` sees it: one full run once exported the branch without it.
for _ in $(seq 1 10); do
  wine reg add "$key" /v RegistrationBlock /t REG_SZ /d 'REG-KEY-1234' /f >/dev/null 2>&1
  wine reg query "$key" /v RegistrationBlock 2>/dev/null | grep -q 'REG-KEY-1234' && break
  sleep 1
done
start exports
drv menu tb_form RegBckButton 0 || fail "whole-branch entry picked"
drv file-dialog "$exports_win\\whole.reg" || fail "save dialog for the whole branch"
box_is "whole branch exported" "Registry successfully backed up."
[ -s "$exports/whole.reg" ] && pass "branch export written into a folder with blank and %" \
  || fail "branch export written into a folder with blank and %"
iconv -f UTF-16LE -t UTF-8 "$exports/whole.reg" 2>/dev/null | grep -q 'REG-KEY-1234' \
  && pass "branch export holds the registration" || fail "branch export holds the registration"
drv menu tb_form RegBckButton 1 || fail "key-only entry picked"
drv file-dialog "$exports_win\\key" || fail "save dialog for the key"
box_is "key exported" "Registry successfully backed up."
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\RIT\\The Bat!]\r\n"RegistrationBlock"="REG-KEY-1234"\r\n' > "$work/expected_key.reg"
cmp -s "$work/expected_key.reg" "$exports/key.reg" && pass "key export: exactly the four lines, .reg added" \
  || fail "key export: exactly the four lines, .reg added"
no_export_folder() { ! compgen -G "$temp_unix/brv-export-*" >/dev/null; }
until_true no_export_folder && pass "temporary export folder removed" || fail "temporary export folder removed: $(ls -d "$temp_unix"/brv-export-* 2>/dev/null | tr '\n' ' ')"
drv menu tb_form RegBckButton 1 || fail "key-only entry picked again"
cancel_dialog "save dialog shown again"
check "cancelling the save dialog shows nothing" "0" "$(drv dialogs-after tb_form)"
stop

echo "# the close button with and without the autostart shortcut"
: > "$startup_dir/Brimvault.lnk"
start autostart
check_soon "settings window offers to end the automatic backup" "Autobackup deaktivieren" drv text ext_form auto_button
click tb_form menu_img
check_soon "settings panel open" "$panel_docked" panel_place
click tb_form close_label
drv gone tb_form 60000 && pass "close hides the main window" || fail "close hides the main window"
drv gone ext_form 60000 && pass "settings panel slid shut" || fail "settings panel slid shut"
# Both are gone, so the close has been dealt with: the program must still be there.
kill -0 "$program_pid" 2>/dev/null && pass "program keeps running" || fail "program keeps running"
stop
start autostart_opening
# The close comes while the panel is still opening: both clicks are queued at once.
click tb_form menu_img close_label
drv gone tb_form 60000 && pass "close during the opening slide hides the main window" \
  || fail "close during the opening slide hides the main window"
drv gone ext_form 60000 && pass "close during the opening slide slides the panel shut" \
  || fail "close during the opening slide slides the panel shut: panel at [$(panel_place)]"
kill -0 "$program_pid" 2>/dev/null && pass "program keeps running after a close during the slide" \
  || fail "program keeps running after a close during the slide"
stop
rm -f "$startup_dir/Brimvault.lnk"
start noautostart
check_soon "settings window offers to start the automatic backup" "Autobackup aktivieren" drv text ext_form auto_button
click tb_form CloseButton
until_true ended && pass "without the shortcut the close button ends the program" \
  || fail "without the shortcut the close button ends the program"

exit $((failures > 0))
