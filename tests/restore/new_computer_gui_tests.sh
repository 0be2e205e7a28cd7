#!/usr/bin/env bash
# A restore on a new computer, under Wine with two prefixes: the "old PC" (the suite's own prefix)
# has the stand-in The Bat! in its standard folders and makes a set through the window; the
# "new PC" (a second prefix) has The Bat! installed in other folders. The set is copied over as
# on a backup disk and restored into the new PC's folders through the restore window and with
# "restore SET /here"; the folders are compared with the set and the registry is read back.
# Usage: new_computer_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Screenshots of the restore window are saved in WORK_FOLDER/screenshots.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
companion="$(dirname "$exe")/brimvault.com"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
old_prefix="$BRV_WINEPREFIX"
new_prefix="${BRV_WINEPREFIX%/}-newpc"
gui_extra_cleanup() { brv_wine_stop_prefixes "$old_prefix" "$new_prefix"; }
source "$here/../gui/gui_lib.sh"
source "$here/restore_gui_lib.sh"
[ -f "$companion" ] || { echo "no brimvault.com beside $exe"; exit 1; }

rm -rf "$work"
mkdir -p "$work/screenshots" "$work/disk"
root_win='C:\brv-newpc'
key='HKCU\Software\RIT\The Bat!'
reg_value() {  # reg_value KEY NAME: the data of a string value as reg shows it
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | grep -F "    $2    " | sed -E 's/^ +[^ ].*    REG_[A-Z_]+    //'
}

echo "# old PC: The Bat! in its standard folders, a set made through the window"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }
appdata_win="$(brv_appdata_win)" || { echo "no %APPDATA% in the prefix"; exit 1; }
old_mail_win="$appdata_win\\The Bat!"
old_prog_win='C:\Program Files\The Bat!'
# Values of the branch that name the old folders, and one that names neither.
brv_reg_set "$key\\Plugins" Folder REG_SZ "$old_prog_win\\Plugins" || exit 1
brv_reg_set "$key\\Plugins" Base REG_SZ "$old_mail_win\\Home" || exit 1
brv_reg_set "$key\\Plugins" Other REG_SZ 'C:\Program Files\The Bat! Tools' || exit 1
registration="$(wine reg query "$key" /v RegistrationBlock 2>/dev/null | tr -d '\r' | awk '/RegistrationBlock/ {print $NF}')"
root="$WINEPREFIX/drive_c/brv-newpc"
rm -rf "$root"
mkdir -p "$root/var"
printf 'user file\r\n' > "$root/var/notes.txt"
configure old 0
start_program old
click tb_form bck_save
box_is "old PC: MSG_1 of the backup" 'Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
name="$(catalogued old)" && pass "old PC: set catalogued" || fail "old PC: set catalogued"
check_soon "old PC: the commands are back after the backup" "1" drv enabled tb_form bck_save
stop
cp -r "$root/old/$name" "$work/disk/" || fail "old PC: the set copied to the backup disk"
check "old PC: the set records the standard mail folder" "TB_Mail_Dir=$old_mail_win\\" \
  "$(tr -d '\r' < "$work/disk/$name/bck_info.dat" | grep '^TB_Mail_Dir=')"
brv_wine_stop

echo "# new PC: The Bat! installed in other folders, its mail folder still empty"
export WINEPREFIX="$new_prefix" BRV_WINEPREFIX="$new_prefix"
brv_wine_ensure_prefix || { echo "no Wine prefix for the new PC"; exit 1; }
new_prog="$WINEPREFIX/drive_c/Apps/The Bat!"; new_prog_win='C:\Apps\The Bat!'
new_mail="$WINEPREFIX/drive_c/MailHere/The Bat!"; new_mail_win='C:\MailHere\The Bat!'
install_new_pc() {  # the fresh installation: program files, an empty mail folder, its registry values
  rm -rf "$WINEPREFIX/drive_c/Apps" "$WINEPREFIX/drive_c/MailHere" "$WINEPREFIX/drive_c/brv-newpc/var"
  mkdir -p "$new_prog" "$new_mail"
  cp -f "$standin_exe" "$new_prog/thebat.exe"
  wine reg delete 'HKCU\Software\RIT' /f >/dev/null 2>&1
  brv_reg_set "$key" ProgramDir REG_SZ "$new_prog_win" &&
    brv_reg_set "$key" 'Working Directory' REG_SZ "$new_mail_win\\"
}
install_new_pc || { echo "cannot install The Bat! on the new PC"; exit 1; }
root="$WINEPREFIX/drive_c/brv-newpc"
mkdir -p "$root/sets"
cp -r "$work/disk/$name" "$root/sets/" || fail "new PC: the set copied from the backup disk"
set="$root/sets/$name"; set_win="$root_win\\sets\\$name"
new_settings() {  # new_settings NAME: the program copied over, its catalogue naming the set on the disk
  write_settings "$1" lang=1 "Auto_dir=$root_win\\sets" STD_DIR_Checked=1
  printf '[BCK]\r\n%s=%s\\\r\n' "$name" "$set_win" >> "$work/$1/brv_settings.dat"
  cp "$companion" "$work/$1/"
}
compare_restored() {  # compare_restored WHAT: the new PC's folders hold the set, the registry points there
  local l="$1"
  same_tree "$l: the mail is in the new PC's mail folder" "$set/TB_Mails.zip" "$new_mail"
  same_tree "$l: the program is in the new PC's program folder" "$set/TB_Prog.zip" "$new_prog"
  same_tree "$l: the user folder stays where it was recorded" "$set/Variable_Data.zip" "$root/var"
  [ ! -e "$WINEPREFIX/drive_c/Program Files/The Bat!" ] && pass "$l: nothing in the old program folder" \
    || fail "$l: nothing in the old program folder"
  [ ! -e "$(brv_unix_path "$appdata_win")/The Bat!" ] && pass "$l: nothing in the old mail folder" \
    || fail "$l: nothing in the old mail folder"
  check "$l: ProgramDir" "$new_prog_win" "$(reg_value "$key" ProgramDir)"
  check "$l: Working Directory" "$new_mail_win\\" "$(reg_value "$key" 'Working Directory')"
  check "$l: a value in the old program folder follows it" "$new_prog_win\\Plugins" "$(reg_value "$key\\Plugins" Folder)"
  check "$l: a value in the old mail folder follows it" "$new_mail_win\\Home" "$(reg_value "$key\\Plugins" Base)"
  check "$l: a value in neither stays" 'C:\Program Files\The Bat! Tools' "$(reg_value "$key\\Plugins" Other)"
  check "$l: the licence stays" "$registration" \
    "$(wine reg query "$key" /v RegistrationBlock 2>/dev/null | tr -d '\r' | awk '/RegistrationBlock/ {print $NF}')"
  cmp -s "$work/disk/$name/TheBat!.reg" "$set/TheBat!.reg" && pass "$l: the set's registry export is unchanged" \
    || fail "$l: the set's registry export is unchanged"
}

echo "# new PC: through the restore window"
new_settings window
start_program window
click tb_form bck_restore
check_soon "window: list panel open" "1" panel_open
drv select tb_form bck_list 0
click tb_form restore_bck_button
drv folder-dialog "$set_win" >/dev/null || fail "window: folder dialog for the restore"
text="$(confirmation)"
case "$text" in "This backup comes from another computer"*) pass "window: the set is seen to be from elsewhere" ;;
  *) fail "window: the set is seen to be from elsewhere: [$text]" ;; esac
case "$text" in *"TB_Mails.zip goes into this computer's folder: $old_mail_win → $new_mail_win"*) \
  pass "window: the mail goes from the recorded folder to this computer's" ;;
  *) fail "window: the mail goes from the recorded folder to this computer's: [$text]" ;; esac
case "$text" in *"TB_Prog.zip goes into this computer's folder: $old_prog_win → $new_prog_win"*) \
  pass "window: the program goes from the recorded folder to this computer's" ;;
  *) fail "window: the program goes from the recorded folder to this computer's: [$text]" ;; esac
case "$text" in *"These registry values are set to the new folders:"*"ProgramDir: $old_prog_win → $new_prog_win"*) \
  pass "window: the registry values that change are named" ;;
  *) fail "window: the registry values that change are named: [$text]" ;; esac
check "window: this computer's folders preselected for mail and program" "1 1" \
  "$(drv checked restore_parts_form here_mail) $(drv checked restore_parts_form here_prog)"
check "window: the user folder, recorded on this computer, is not moved" "0" "$(drv checked restore_parts_form here_user)"
shot "new_computer_confirmation" restore_parts_form
# Unticked, the mail goes back to its recorded folder; ticked again, to this computer's.
click restore_parts_form here_mail
check_soon "window: the mail's own tick is off" "0" drv checked restore_parts_form here_mail
text="$(confirmation)"
case "$text" in *"TB_Mails.zip goes into this computer's folder"*) fail "window: unticked, the mail is not moved: [$text]" ;;
  *) pass "window: unticked, the mail is not moved" ;; esac
click restore_parts_form here_mail
check_soon "window: the mail's own tick is on again" "1" drv checked restore_parts_form here_mail
confirmation_yes || fail "window: the confirmation closes"
box_is "window: MSG_1 of the restore" 'If TheBat! is currently running, it will be close now!'
text="$(drv box 300000)"
case "$text" in *[Rr]egistry*) drv box-yes || fail "window: the registry question answered" ;;
  *) fail "window: the registry question: [$text]" ;; esac
box_has "window: the restore is reported" "Backup restored."
compare_restored window
stop

echo "# new PC: restore SET /here on the command line"
install_new_pc || fail "console: The Bat! installed again"
rm -rf "$root/var"
new_settings console
(cd "$work/console" && wine ./brimvault.com restore "$name" /here > "$work/dry.out" 2> "$work/dry.err")
check "console: the dry run is done" "0" "$?"
dry="$(tr -d '\r' < "$work/dry.out")"
for line in "TB_Mails.zip goes into this computer's folder: $old_mail_win → $new_mail_win" \
  "TB_Prog.zip goes into this computer's folder: $old_prog_win → $new_prog_win" \
  "ProgramDir: $old_prog_win → $new_prog_win" "Working Directory: %APPDATA%\\The Bat! → $new_mail_win" \
  "Folder: $old_prog_win\\Plugins → $new_prog_win\\Plugins"; do
  case "$dry" in *"$line"*) pass "console: the dry run says [$line]" ;;
    *) fail "console: the dry run says [$line]: [$dry]" ;; esac
done
check "console: the dry run leaves the mail folder empty" "" "$(ls -A "$new_mail")"
check "console: the dry run leaves the registry" "$new_mail_win\\" "$(reg_value "$key" 'Working Directory')"
(cd "$work/console" && wine ./brimvault.com restore "$name" /here /yes > "$work/here.out" 2> "$work/here.err")
check "console: the restore is done" "0" "$?"
compare_restored console

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
