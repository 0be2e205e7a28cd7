#!/usr/bin/env bash
# GUI tests of the tray icon's menu, the system's close command while the automatic backup is
# on, the question before the log-on task would start a program that others could replace, and
# the Task Scheduler's failures in the window's language: brimvault.exe under Wine with a
# stand-in The Bat! installation, operated through brvdriver.exe, in German and English.
# Usage: tray_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process, shortcut or task of
# its own behind.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  [ -n "${blocker:-}" ] && rm -rf "$blocker"
  [ -n "${task:-}" ] && drv task-delete "$task" >/dev/null
}
source "$here/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

root="$WINEPREFIX/drive_c/brv-tray-gui"
root_win='C:\brv-tray-gui'
rm -rf "$work" "$root"
mkdir -p "$work/screenshots" "$root"
gui_startup_folder
task="Brimvault Autostart $(drv user-sid)"
drv task-delete "$task"
msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'

# A daily time still to come and a run recorded today: no daily or catch-up run interferes.
configure() {  # configure NAME [lang=N] [KEY=VALUE...]: with a standard folder of its own
  local name="$1"; shift
  local lang=lang=0
  case "${1:-}" in lang=*) lang="$1"; shift ;; esac
  mkdir -p "$root/$name"
  write_settings "$name" "$lang" "Auto_dir=$root_win\\$name\\" STD_DIR_Checked=1 Auto_Time=23:59:59 \
    "Last_Auto_Run=$(date +%Y-%m-%d) 00:00:01" "$@"
}
# Wine's tray may hold icons of ended programs; the program's icons are those that came with it.
own_icons() { comm -13 <(printf '%s\n' "$tray_before" | sort) <(drv tray-list | sort); }
own_icon() { own_icons | grep -m1 . || echo none; }
tray_state() { [ -n "$(own_icons)" ] && echo shown || echo none; }
shot_rect() {  # shot_rect NAME "X Y W H"
  local x y w h
  read -r x y w h <<< "$2"
  import -window root -crop "$((w + 20))x$((h + 20))+$((x > 10 ? x - 10 : 0))+$((y > 10 ? y - 10 : 0))" \
    "$work/screenshots/$1.png"
}
next_box() {  # next_box OLD: the text of the next box that shows something else than OLD
  local text deadline=$((SECONDS + state_limit))
  while :; do
    text="$(drv box 1000)"
    [ -n "$text" ] && [ "$text" != "$1" ] && break
    [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.3
  done
  printf '%s\n' "$text"
}
shot_box() {  # shot_box NAME: the open message box
  import -window root "$work/screenshots/$1.png"
}
first_set() {  # first_set NAME: the first set name in section BCK, once there is one (up to 120 s)
  local name
  for _ in $(seq 1 240); do
    name="$(settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | cut -d= -f1 | head -1)"
    [ -n "$name" ] && break
    sleep 0.5
  done
  printf '%s' "$name"
}
shortcut() { [ -e "$startup_dir/Brimvault.lnk" ] && echo present || echo absent; }
program_win() { winepath -w "$work/$1/brimvault.exe" 2>/dev/null | tr -d '\r'; }
folder_win() { winepath -w "$work/$1" 2>/dev/null | tr -d '\r' | sed 's/\\$//'; }
panel_width() { drv rect ext_form | cut -d' ' -f3; }
open_panel() {
  click tb_form menu_img
  check_soon "panel open" "450" panel_width
}

for lang in 0 1; do
  if [ "$lang" = 0 ]; then
    ask_exit='Wird Brimvault beendet, macht es keine täglichen Backups mehr, bis es wieder gestartet wird.'
    lang_name=de
  else
    ask_exit='Once Brimvault has ended, it makes no daily backups until it is started again.'
    lang_name=en
  fi
  echo "# the tray menu: Open, and Exit with its question (lang=$lang)"
  configure "menu$lang" "lang=$lang"
  touch "$startup_dir/Brimvault.lnk"  # a file of that name counts as the shortcut
  tray_before="$(drv tray-list)"
  start_program "menu$lang"
  check_soon "tray icon shown ($lang_name)" "shown" tray_state
  drv tray-menu "$(own_icon)" && pass "right click opens the menu ($lang_name)" || fail "right click opens the menu ($lang_name)"
  shot_rect "tray_menu_$lang_name" "$(drv popup-rect)"
  drv popup-dismiss || fail "menu dismissed ($lang_name)"
  check "dismissed menu: window still shown ($lang_name)" "1 none" "$(drv visible tb_form) $(drv dialogs)"
  click tb_form close_label
  check_soon "close button hides while on ($lang_name)" "0" drv visible tb_form
  drv tray-menu "$(own_icon)" || fail "menu opened again ($lang_name)"
  drv popup-pick 0 || fail "Open picked ($lang_name)"
  check_soon "Open shows the window ($lang_name)" "1" drv visible tb_form
  drv tray-menu "$(own_icon)" || fail "menu opened for Exit ($lang_name)"
  drv popup-pick 2 || fail "Exit picked ($lang_name)"
  box="$(drv box 60000)"
  check "Exit asks first ($lang_name)" "1" "$(grep -cF "$ask_exit" <<<"$box")"
  shot_box "exit_question_$lang_name"
  drv box-no || fail "Exit question answered No ($lang_name)"
  check_soon "No: the question is gone ($lang_name)" "none" drv dialogs
  check "No: the program keeps running ($lang_name)" "1 shown" "$(ended && echo 0 || echo 1) $(tray_state)"
  drv tray-menu "$(own_icon)" || fail "menu opened for Exit again ($lang_name)"
  drv popup-pick 2 || fail "Exit picked again ($lang_name)"
  check "Exit asks again ($lang_name)" "1" "$(drv box 60000 | grep -cF "$ask_exit")"
  drv box-yes || fail "Exit question answered Yes ($lang_name)"
  until_true ended && pass "Yes: the program ends ($lang_name)" || fail "Yes: the program ends ($lang_name)"
  check_soon "Yes: tray icon gone ($lang_name)" "none" tray_state
  rm -f "$startup_dir/Brimvault.lnk"
done

echo "# every way of closing hides the window while the automatic backup is on"
configure sysclose
touch "$startup_dir/Brimvault.lnk"
tray_before="$(drv tray-list)"
start_program sysclose
check_soon "sysclose: tray icon shown" "shown" tray_state
drv alt-f4 tb_form
check_soon "Alt+F4 hides the window while on" "0" drv visible tb_form
check "Alt+F4: the program keeps running with its icon" "1 shown" "$(ended && echo 0 || echo 1) $(tray_state)"
drv tray-click "$(own_icon)" || fail "tray icon clicked"
check_soon "the icon brings the window back" "1" drv visible tb_form
drv taskbar-close tb_form || fail "the taskbar's Close handled"
check_soon "the taskbar's Close hides the window while on" "0" drv visible tb_form
check "taskbar's Close: the program keeps running" "1" "$(ended && echo 0 || echo 1)"
drv tray-click "$(own_icon)" || fail "tray icon clicked again"
check_soon "the window is back again" "1" drv visible tb_form
click tb_form CloseButton
check_soon "the Beenden button hides the window while on" "0" drv visible tb_form
check "Beenden: the program keeps running" "1 shown" "$(ended && echo 0 || echo 1) $(tray_state)"
drv tray-click "$(own_icon)" || fail "tray icon clicked for the close from another program"
check_soon "the window is back for the close from another program" "1" drv visible tb_form
drv close-handled tb_form || fail "a close from another program is answered"
check_soon "a close from another program hides the window while on" "0" drv visible tb_form
check "a close from another program: the program keeps running" "1 shown" \
  "$(ended && echo 0 || echo 1) $(tray_state)"
echo "# a close while a box of the program is open hides the window and leaves the box"
drv tray-click "$(own_icon)" || fail "tray icon clicked for the close during a box"
check_soon "the window is back for the close during a box" "1" drv visible tb_form
drv tray-menu "$(own_icon)" || fail "menu opened for the close during a box"
drv popup-pick 2 || fail "Exit picked for the close during a box"
box="$(drv box 60000)"
check "the Exit question is open" "1" "$(grep -cF 'Wird Brimvault beendet' <<<"$box")"
drv close tb_form || fail "a close posted while the question is open"
check_soon "a close during a box hides the window while on" "0" drv visible tb_form
check "a close during a box: the question is still open" "1" "$(drv box 0 | grep -cF 'Wird Brimvault beendet')"
drv box-no || fail "the question answered No after the close"
check_soon "a close during a box: the question is gone" "none" drv dialogs
check "a close during a box: the program keeps running" "1 shown" "$(ended && echo 0 || echo 1) $(tray_state)"
echo "# log-off ends the program without a question, though the automatic backup is on"
check "log-off: the session's question is agreed to" "agreed" "$(drv end-session tb_form)"
until_true ended && pass "log-off: the program ends" || fail "log-off: the program ends"
check "log-off: no box on the way" "none" "$(drv dialogs)"
check_soon "log-off: tray icon gone" "none" tray_state
tray_before="$(drv tray-list)"
start_program sysclose
check_soon "sysclose: the program runs again" "shown" tray_state
rm -f "$startup_dir/Brimvault.lnk"
# With the automatic backup off, the system's close command ends the program as before.
drv taskbar-close tb_form
until_true ended && pass "off: the taskbar's Close ends the program" || fail "off: the taskbar's Close ends the program"

echo "# Back up now from the tray menu"
configure backupnow
touch "$startup_dir/Brimvault.lnk"
tray_before="$(drv tray-list)"
start_program backupnow
check_soon "backupnow: tray icon shown" "shown" tray_state
click tb_form close_label
check_soon "backupnow: hidden" "0" drv visible tb_form
drv tray-menu "$(own_icon)" || fail "menu opened for Back up now"
drv popup-pick 1 || fail "Back up now picked"
check "Back up now starts the backup" "$msg1" "$(drv box 120000)"
check "Back up now: the window is shown for its box" "1" "$(drv visible tb_form)"
drv box-ok || fail "Back up now: the box closes when confirmed"
found="$(first_set backupnow)"
check "Back up now: the set lies in the standard folder" "1" "$([ -n "$found" ] && ls "$root/backupnow" | grep -c "^$found$" || echo 0)"
rm -f "$startup_dir/Brimvault.lnk"
stop

for lang in 0 1; do
  if [ "$lang" = 0 ]; then
    unsafe='Brimvault liegt an einem Ort, den auch Benutzer ohne Administratorrechte ändern können:'
    off='Autobackup aktivieren'; on='Autobackup deaktivieren'; lang_name=de
  else
    unsafe='Brimvault lies in a place that users without administrator rights can change:'
    off='Activate Auto-Backup'; on='Deactivate Auto-Backup'; lang_name=en
  fi
  echo "# switching on where others could replace the program asks first (lang=$lang)"
  # Wine gives every file the user's own account as owner, with full control: the program's
  # folder is always one that a user without administrator rights could change.
  configure "unsafe$lang" "lang=$lang"
  start_program "unsafe$lang"
  open_panel
  click ext_form auto_button
  box="$(drv box 60000)"
  check "the question names the danger ($lang_name)" "1" "$(grep -cF "$unsafe" <<<"$box")"
  check "the question names the folder ($lang_name)" "1" "$(grep -cxF "$(folder_win "unsafe$lang")" <<<"$(tr -d '\r' <<<"$box")")"
  check "the question names the program file ($lang_name)" "1" "$(grep -cxF "$(program_win "unsafe$lang")" <<<"$(tr -d '\r' <<<"$box")")"
  shot_box "unsafe_place_$lang_name"
  drv box-no || fail "unsafe question answered No ($lang_name)"
  check_soon "No: the question is gone ($lang_name)" "none" drv dialogs
  check "No: still off, no shortcut, no task ($lang_name)" "$off absent absent" \
    "$(drv text ext_form auto_button) $(shortcut) $(drv task "$task")"
  click ext_form auto_button
  check "asked again ($lang_name)" "1" "$(drv box 60000 | grep -cF "$unsafe")"
  drv box-yes || fail "unsafe question answered Yes ($lang_name)"
  check_soon "Yes: on ($lang_name)" "$on" drv text ext_form auto_button
  check "Yes: shortcut and task ($lang_name)" "present present" "$(shortcut) $(drv task "$task")"
  check "the task cannot be started on demand ($lang_name)" "on-demand=0" "$(drv task-actions "$task" | grep on-demand)"
  check "no further box ($lang_name)" "none" "$(drv dialogs)"
  click ext_form auto_button
  check_soon "off again without a question ($lang_name)" "$off" drv text ext_form auto_button
  check "off: shortcut and task gone ($lang_name)" "absent absent none" "$(shortcut) $(drv task "$task") $(drv dialogs)"
  stop
done

echo "# a shortcut without its task: no task registered silently where others could replace the program"
configure sync
touch "$startup_dir/Brimvault.lnk"
start_program sync
check_soon "sync: icon and caption on" "Autobackup deaktivieren" drv text ext_form auto_button
check "sync: no task registered for a program others could replace" "absent" "$(drv task "$task")"
check "sync: nothing said" "none" "$(drv dialogs)"
rm -f "$startup_dir/Brimvault.lnk"
stop

for lang in 0 1; do
  if [ "$lang" = 0 ]; then
    failed='Brimvault konnte nicht für den Start bei der Anmeldung eingetragen werden.'; lang_name=de
  else
    failed='Brimvault could not be set up to start at log-on.'; lang_name=en
  fi
  echo "# the Task Scheduler refuses the task: said in the window's language, without the SID (lang=$lang)"
  # Wine keeps a task as a file of its name; a folder in its place makes the registration fail.
  blocker="$WINEPREFIX/drive_c/windows/system32/tasks/$task"
  mkdir -p "$blocker/inside"
  configure "refused$lang" "lang=$lang"
  start_program "refused$lang"
  open_panel
  click ext_form auto_button
  question="$(drv box 60000)"
  drv box-yes || fail "unsafe question answered Yes ($lang_name)"
  box="$(next_box "$question")"
  check "the failure in the window's language ($lang_name)" "1" "$(grep -cF "$failed" <<<"$box")"
  check "no SID in the failure ($lang_name)" "0" "$(grep -c 'S-1-5-' <<<"$box")"
  check "no English action names in the failure ($lang_name)" "0" "$(grep -c 'Registering the task' <<<"$box")"
  shot_box "task_refused_$lang_name"
  drv box-ok || fail "failure confirmed ($lang_name)"
  rm -rf "$blocker"
  # The shortcut was written, so the program counts as on; off again for the next case.
  click ext_form auto_button
  check_soon "refused: off again ($lang_name)" "absent" shortcut
  rm -f "$startup_dir/Brimvault.lnk"
  stop
done

rm -rf "$root"
exit $((failures > 0))
