#!/usr/bin/env bash
# GUI tests of the run history and the alerts of unattended runs: brimvault.exe under Wine with
# a stand-in The Bat! installation, operated through brvdriver.exe, in German and English.
# Usage: history_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process or shortcut of its
# own behind.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
gui_extra_cleanup() {
  [ -n "${work:-}" ] && chmod -R u+w "$work" 2>/dev/null
}
source "$here/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

root="$WINEPREFIX/drive_c/brv-history-gui"
root_win='C:\brv-history-gui'
rm -rf "$work" "$root"
mkdir -p "$work/screenshots" "$root/var"
printf 'user file\r\n' > "$root/var/notes.txt"
gui_startup_folder
msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
iso='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}'

configure() { write_settings "$@"; }  # configure NAME [lang=N] [KEY=VALUE...]
start() { start_program "$@"; }
history_file() { printf '%s' "$work/$1/brv_history.txt"; }
lines() { [ -f "$(history_file "$1")" ] && grep -c . "$(history_file "$1")" || echo 0; }
field() { sed -n "${2}p" "$(history_file "$1")" | cut -f"$3"; }  # field NAME LINE FIELD
catalogued() {  # the one set name in section BCK, once there is one
  local name
  for _ in $(seq 1 240); do
    name="$(settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | head -1 | cut -d= -f1)"
    [ -n "$name" ] && { echo "$name"; return 0; }
    sleep 0.5
  done
  return 1
}
shot() {  # shot NAME WINDOW: the screen part that holds the window
  local x y w h
  read -r x y w h <<< "$(drv rect "$2")"
  import -window root -crop "$((w + 20))x$((h + 20))+$((x - 10))+$((y - 10))" "$work/screenshots/$1.png"
}
# Wine's tray may keep icons of ended programs; the program's own icon is the one that came.
own_icon() { comm -13 <(printf '%s\n' "$tray_before" | sort) <(drv tray-list | sort) | grep -m1 . || echo none; }
tray_tip() { drv tray-tip "$(own_icon)"; }
has_own_icon() { [ "$(own_icon)" != none ] && echo 1 || echo 0; }
footer_is() { drv text tb_form last_run_label | grep -cE "$1"; }  # footer_is REGEX: 1 when the footer matches
alert_keys() { settings "$1" | grep -c '^Alert_'; }

echo "# a manual backup writes a completed line; the footer names it (German, then English)"
configure manual "Auto_dir=$root_win\\manual\\" STD_DIR_Checked=1 WorkingDirectory_Check=1 ProgramDir_check=1 \
  variable_check=1 "Variable_dir=$root_win\\var\\"
mkdir -p "$root/manual"
start manual
check "manual: no history yet, empty footer" "" "$(drv text tb_form last_run_label)"
click tb_form bck_save
box_is "manual: MSG_1" "$msg1"
name="$(catalogued manual)" || fail "manual: set catalogued"
check_soon "manual: one line" "1" lines manual
line="$(tr -d '\n' < "$(history_file manual)")"
echo "$line" | grep -qE "^$iso	manual	completed	" && pass "manual: time, kind and outcome" \
  || fail "manual: time, kind and outcome: [$line]"
check "manual: set folder" "$root_win\\manual\\$name" "$(field manual 1 4)"
check "manual: eight fields" "8" "$(sed -n 1p "$(history_file manual)" | awk -F'\t' '{print NF}')"
[ "$(field manual 1 6)" -gt 300 ] 2>/dev/null && pass "manual: bytes read counted" || fail "manual: bytes read [$(field manual 1 6)]"
[ "$(field manual 1 7)" -gt 0 ] 2>/dev/null && pass "manual: archive bytes counted" || fail "manual: archive bytes [$(field manual 1 7)]"
check "manual: no reason" "" "$(field manual 1 8)"
check_soon "manual: main window back" "1" drv visible tb_form
check_soon "manual: German footer" "1" footer_is '^Letztes Backup: heute [0-9:]+ \((gerade eben|vor [0-9]+ Min\.)\) – abgeschlossen$'
echo "#   footer: $(drv text tb_form last_run_label)"
shot history_footer_de tb_form
click tb_form en_lang
check_soon "manual: English footer" "1" footer_is '^Last backup: today [0-9:]+ \((just now|[0-9]+ min ago)\) – completed$'
shot history_footer_en tb_form
click tb_form de_lang

echo "# a read-only history file: the backup still completes, the file stays as it was"
before="$(cat "$(history_file manual)")"
chmod a-w "$(history_file manual)"
sed -i '/^\[BCK\]/,$d' "$work/manual/brv_settings.dat"
click tb_form bck_save
box_is "read-only: MSG_1" "$msg1"
catalogued manual >/dev/null && pass "read-only: set catalogued" || fail "read-only: set catalogued"
check_soon "read-only: commands back after the run" "1" drv enabled tb_form bck_save
check "read-only: no box about the history" "" "$(drv box 2000)"
check "read-only: history unchanged" "$before" "$(cat "$(history_file manual)")"
chmod u+w "$(history_file manual)"

echo "# a repeat backup takes the unchanged files over from the last set; its line says how much"
click tb_form bck_save
box_is "repeat: MSG_1" "$msg1"
check_soon "repeat: a second line" "2" lines manual
check "repeat: nine fields" "9" "$(sed -n 2p "$(history_file manual)" | awk -F'\t' '{print NF}')"
reused="$(field manual 2 9 | tr -d '\r')"
[ "$reused" -gt 300 ] 2>/dev/null && [ "$reused" -le "$(field manual 2 6)" ] && pass "repeat: reused bytes counted" \
  || fail "repeat: reused bytes [$reused of $(field manual 2 6)]"
check_soon "repeat: commands back after the run" "1" drv enabled tb_form bck_save
stop

echo "# a daily run with its standard folder missing: skipped, warning tray icon, one box (German)"
touch "$startup_dir/Brimvault.lnk"  # a file of that name counts as the autostart shortcut
tray_before="$(drv tray-list)"
configure skipped "Auto_dir=$root_win\\gone\\" STD_DIR_Checked=1 Auto_Time=00:00:00 \
  "Last_Auto_Run=$(date -d yesterday +%Y-%m-%d) 00:00:00"
start skipped /auto
check_soon "skipped: one line" "1" lines skipped
check "skipped: kind and outcome" "catch-up skipped" "$(field skipped 1 2) $(field skipped 1 3)"
check "skipped: reason" "Das Backup wurde nicht gestartet: Der Standard-Backup-Ordner $root_win\\gone ist nicht vorhanden." \
  "$(field skipped 1 8)"
check "skipped: alert kept in the settings" "3" "$(alert_keys skipped)"
check_soon "skipped: window hidden after the unattended start" "0" drv visible tb_form
check_soon "skipped: own tray icon" "1" has_own_icon
# The tooltip names what happened and the state, without the reason's repetition; the reason
# and the next step stand in the notification.
skipped_tip="Brimvault: Automatisches Backup ausgelassen
Letztes Backup: noch keines
Nächstes tägliches Backup: morgen 00:00"
check "skipped: warning tooltip" "$skipped_tip" "$(soon "$skipped_tip" tray_tip)"
note="$(output_of balloon_with "Standard-Backup-Ordner $root_win\gone ist nicht vorhanden.")"
case "$note" in
  "$(date +%Y-%m-%d) "[0-2][0-9]:[0-5][0-9]" Das Backup wurde nicht gestartet: Der Standard-Backup-Ordner $root_win\gone ist nicht vorhanden. Ein Klick auf das Symbol öffnet Brimvault; dort steht, was zu tun ist.")
    pass "skipped: the notification names moment, reason and next step" ;;
  *) fail "skipped: the notification [$note] [$(drv balloons | tr '\n' ' ')]" ;;
esac
import -window root -crop 400x120+0+0 "$work/screenshots/history_tray_warning.png"
drv tray-click "$(own_icon)" || fail "skipped: tray icon clicked"
check_soon "skipped: tray click shows the window" "1" drv visible tb_form
box="$(drv box 60000)"
case "$box" in
  "Das automatische Backup vom $(date +%Y-%m-%d) "[0-2][0-9]:[0-5][0-9]" ist nicht gelungen (ausgelassen):"*"Standard-Backup-Ordner $root_win\\gone ist nicht vorhanden."*"Es gibt noch kein gelungenes Backup.")
    pass "skipped: the box at the opening names date and reason" ;;
  *) fail "skipped: the box at the opening [$box]" ;;
esac
shot history_alert_box_de tb_form
import -window root "$work/screenshots/history_alert_box_de_screen.png"
drv box-ok || fail "skipped: box confirmed"
check_soon "skipped: alert cleared in the settings" "0" alert_keys skipped
normal_tip="Brimvault
Letztes Backup: noch keines
Nächstes tägliches Backup: morgen 00:00"
tip="$(soon "$normal_tip" tray_tip)"
[ -z "$tip" ] || check "skipped: tooltip back to normal" "$normal_tip" "$tip"
click tb_form close_label  # hides it: the automatic backup is on
check_soon "skipped: hidden again" "0" drv visible tb_form
drv tray-click "$(own_icon)" || fail "skipped: tray icon clicked again"
check_soon "skipped: shown again" "1" drv visible tb_form
check "skipped: no second box" "" "$(drv box 3000)"
check "skipped: told once, one line" "1" "$(lines skipped)"
rm -f "$startup_dir/Brimvault.lnk"
stop

echo "# a daily run that fails: failed line, and the box after a restart (English)"
touch "$startup_dir/Brimvault.lnk"
mkdir -p "$root/var/sets"
tray_before="$(drv tray-list)"
configure failed lang=1 "Auto_dir=$root_win\\var\\sets\\" STD_DIR_Checked=1 Auto_Time=00:00:00 \
  "Last_Auto_Run=$(date -d yesterday +%Y-%m-%d) 00:00:00" WorkingDirectory_Check=0 ProgramDir_check=0 \
  variable_check=1 "Variable_dir=$root_win\\var\\"
start failed
case "$(drv box 60000)" in
  "The daily backup of $(date +%Y-%m-%d) 00:00 was missed. Make up for it now?"*) pass "failed: asked first" ;;
  *) fail "failed: asked first" ;;
esac
drv box-yes || fail "failed: back up now"
check_soon "failed: one line" "1" lines failed
check "failed: kind and outcome" "catch-up failed" "$(field failed 1 2) $(field failed 1 3)"
case "$(field failed 1 8)" in
  "The backup folder $root_win\\var\\sets lies inside $root_win\\var, a folder being backed up."*) pass "failed: reason in English" ;;
  *) fail "failed: reason [$(field failed 1 8)]" ;;
esac
check "failed: nothing catalogued" "" "$(settings failed | sed -n '/^\[BCK\]/,/^\[/p' | grep '=')"
check_soon "failed: the refusal was answered by the run" "" drv box 1000
check "failed: alert kept" "3" "$(alert_keys failed)"
tip_starts() { case "$(tray_tip)" in "$1"*) return 0 ;; *) return 1 ;; esac; }
until_true tip_starts "Brimvault: Automatic backup failed
Last backup: none yet" \
  && pass "failed: warning tooltip" || fail "failed: warning tooltip [$(tray_tip)]"
check_soon "failed: footer" "1" footer_is '^Last backup: today [0-9:]+ \((just now|[0-9]+ min ago)\) – failed; none has succeeded yet$'
rm -f "$startup_dir/Brimvault.lnk"
stop
start failed
box="$(drv box 60000)"
case "$box" in
  "The automatic backup of $(date +%Y-%m-%d) "[0-2][0-9]:[0-5][0-9]" did not succeed (failed):"*"lies inside"*"There is no completed backup yet.") pass "failed: the box after a restart" ;;
  *) fail "failed: the box after a restart [$box]" ;;
esac
shot history_alert_box_en tb_form
drv box-ok || fail "failed: box confirmed"
check_soon "failed: alert cleared" "0" alert_keys failed
stop
start failed
# The footer is filled on the same way as the alert: the start has been handled.
until_true filled tb_form last_run_label && pass "failed: footer after the restart" || fail "failed: footer after the restart"
check "failed: no second box at the next start" "" "$(drv box 3000)"
stop

rm -rf "$root"
exit $((failures > 0))
