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
stop() {
  drv close tb_form
  for _ in $(seq 1 100); do kill -0 "$program_pid" 2>/dev/null || return 0; sleep 0.1; done
  fail "the program did not end after closing its main window"
}
shot() {  # shot NAME WINDOW...: the screen part that holds the given windows
  local l=99999 t=99999 r=0 b=0 x y w h
  for win in "${@:2}"; do
    read -r x y w h <<< "$(drv rect "$win")"
    [ "$x" -lt "$l" ] && l=$x; [ "$y" -lt "$t" ] && t=$y
    [ $((x + w)) -gt "$r" ] && r=$((x + w)); [ $((y + h)) -gt "$b" ] && b=$((y + h))
  done
  import -window root -crop "$((r - l + 20))x$((b - t + 20))+$((l - 10))+$((t - 10))" "$work/screenshots/$1.png"
}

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
check "main window collapsed" "522 249" "$(drv rect tb_form | cut -d' ' -f3-)"
drv region tb_form >/dev/null && pass "rounded corners" || fail "rounded corners"

echo "# a second copy"
timeout 60 wine "$work/first/brimvault.exe" >/dev/null 2>&1
check "second copy ends with 0" "0" "$?"
check "still one main window" "1" "$(drv count Ttb_form)"

echo "# screenshots in German"
shot main_de tb_form
drv click tb_form menu_img; sleep 1.5
shot settings_de tb_form ext_form
drv click tb_form menu_img; sleep 1.5
drv show-window frmProgress; sleep 0.5
shot progress_de frmProgress
drv hide-window frmProgress

echo "# switching to English and back"
drv click tb_form en_lang; sleep 1
check "English start button" "Start Backup" "$(drv text tb_form bck_save)"
check "English settings title" "Settings" "$(drv text ext_form titel_label)"
check "English first column" "Date:" "$(drv header0 tb_form bck_list)"
check "English second column" "Size KB:" "$(drv header1 tb_form bck_list)"
check "lang stored as 1" "lang=1" "$(settings first | grep '^lang=')"
shot main_en tb_form
drv click tb_form menu_img; sleep 1.5
shot settings_en tb_form ext_form
drv click tb_form menu_img; sleep 1.5
drv click tb_form bck_restore; sleep 1
shot list_en tb_form
drv click tb_form bck_restore; sleep 1
drv click tb_form de_lang; sleep 1
check "German again" "Backup starten" "$(drv text tb_form bck_save)"
check "German first column" "Vom:" "$(drv header0 tb_form bck_list)"
check "lang stored as 0" "lang=0" "$(settings first | grep '^lang=')"

echo "# the settings panel"
read -r mx my mw mh <<< "$(drv rect tb_form)"
drv click tb_form menu_img; sleep 1.5
read -r nx ny nw nh <<< "$(drv rect tb_form)"
check "main window 200 px to the left" "$((mx - 200)) $my" "$nx $ny"
check "panel open and docked" "$((nx + nw)) $((ny + 30)) 450 202" "$(drv rect ext_form)"
drv drag tb_form footer_img 60 40
read -r dx dy dw dh <<< "$(drv rect tb_form)"
[ "$dx" != "$nx" ] && pass "dragging by the footer moves the window" || fail "dragging by the footer moves the window"
check "panel docked after dragging" "$((dx + dw)) $((dy + 30)) 450 202" "$(drv rect ext_form)"
drv click tb_form menu_img; sleep 1.5
check "panel hidden after closing" "0" "$(drv visible ext_form)"
check "main window back 200 px to the right" "$((dx + 200)) $dy" "$(drv rect tb_form | cut -d' ' -f1-2)"
drv drag tb_form bck_save 60 40
check "pressing a button does not move the window" "$((dx + 200)) $dy" "$(drv rect tb_form | cut -d' ' -f1-2)"

echo "# the backup list lengthens the window"
drv click tb_form bck_restore; sleep 1
check "expanded height" "479" "$(drv rect tb_form | cut -d' ' -f4)"
drv region tb_form >/dev/null && pass "rounded corners at the new height" || fail "rounded corners at the new height"
check "list button caption" "Liste ausblenden" "$(drv text tb_form bck_restore)"
drv click tb_form bck_restore; sleep 1
check "collapsed again" "249" "$(drv rect tb_form | cut -d' ' -f4)"
check "toggle caption again" "Backups verwalten" "$(drv text tb_form bck_restore)"

echo "# a language file with a property the control lacks"
printf '[tb_form]\r\nbck_save.Colour=red\r\nbck_restore.Caption=never' > "$temp_unix/german.lng"
drv click tb_form de_lang
check "error box" "Eigenschaft Colour existiert nicht" "$(drv box 30000)"
drv box-ok; sleep 0.5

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

echo "# /auto hides the window after about a second"
start auto /auto
drv wait tb_form || fail "main window shown"
drv gone tb_form 5000 && pass "hidden after start" || fail "hidden after start"
stop

exit $((failures > 0))
