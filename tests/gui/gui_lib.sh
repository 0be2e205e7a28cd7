# Shared by the GUI test scripts: the virtual display and Wine prefix, clean-up of what a script
# started, the checks and the driver. The sourcing script sets driver_exe and work first, and may
# define gui_extra_cleanup for what else it has to put back (the Startup folder's shortcut is
# removed here).
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine-env.sh"

own_display=0
if [ -z "${DISPLAY:-}" ]; then
  brv_xvfb_start || exit 1
  own_display=1
fi
started=()  # processes to end on the way out
failures=0
gui_cleanup() {
  local pid
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  if declare -F gui_extra_cleanup >/dev/null; then gui_extra_cleanup; fi
  # gui_startup_folder's: a shortcut left there would start the program at the prefix's next log-on.
  [ -n "${startup_dir:-}" ] && rm -f "$startup_dir/Brimvault.lnk"
  if [ "$own_display" = 1 ]; then brv_wine_stop; brv_xvfb_stop; fi
  if [ "$failures" -gt 0 ] && [ -s "$driver_log" ]; then
    echo "# what the driver reported on its error output:"
    tail -n 40 "$driver_log" | tr -d '\r' | sed 's/^/#   /'
  fi
}
trap gui_cleanup EXIT
brv_wine_ensure_prefix || { echo "no Wine prefix"; exit 1; }

pass() { echo "ok   - $1"; }
fail() { echo "FAIL - $1"; failures=$((failures + 1)); }
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1: expected [$2], got [$3]"; fi
}
# Beside the work folder, which the scripts empty at their start.
driver_log="${work%/}.driver.log"
mkdir -p "$(dirname "$driver_log")" && : > "$driver_log"
drv() {  # drv COMMAND ARGS...: runs the driver; a run that Wine itself failed to complete is retried
  local out status attempt
  for attempt in 1 2 3; do
    out="$(wine "$driver_exe" "$@" 2>>"$driver_log")"
    status=$?
    [ "$status" -le 2 ] && break  # the driver's own answers: 0 done, 1 condition not met, 2 usage
    echo "driver run $attempt of [$*] ended with $status" >> "$driver_log"
  done
  [ -n "$out" ] && printf '%s\n' "$out" | tr -d '\r'
  return "$status"
}
# How long a state may take to come about on a loaded machine; a state that comes sooner ends
# the wait at once.
state_limit=90
soon() {  # soon EXPECTED COMMAND...: polls until COMMAND prints EXPECTED; prints what it printed last
  local expected="$1" actual deadline=$((SECONDS + state_limit))
  shift
  while :; do
    actual="$("$@")"
    [ "$actual" = "$expected" ] || [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.3
  done
  printf '%s\n' "$actual"
}
check_soon() {  # check_soon NAME EXPECTED COMMAND...: COMMAND prints EXPECTED within the limit
  local name="$1" expected="$2"
  shift 2
  check "$name" "$expected" "$(soon "$expected" "$@")"
}
balloon_with() { drv balloons | grep -m1 -F "$1"; }  # balloon_with TEXT: a balloon on screen holding TEXT
output_of() {  # output_of COMMAND...: polls until COMMAND prints something, within the limit
  local out deadline=$((SECONDS + state_limit))
  while :; do
    out="$("$@")"
    [ -n "$out" ] || [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.3
  done
  printf '%s\n' "$out"
}
until_true() {  # until_true COMMAND...: polls until COMMAND succeeds, within the limit
  local deadline=$((SECONDS + state_limit))
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.3
  done
}
wait_ready() {  # wait_ready WHAT [unattended]: the main window is up and has read its settings
  # An unattended start hides its window a second after showing it, which a driver that itself
  # starts slowly on a loaded machine would miss: there the window need only be there.
  if [ "${2:-}" = unattended ]; then
    until_true eval 'filled tb_form WorkingDirectory_Label 2>/dev/null' || { fail "$1: settings read"; return 1; }
    return 0
  fi
  # A loaded machine can take long to start a Wine process: allow a minute.
  if ! drv wait tb_form 60000; then
    fail "$1: main window shown"
    local running=yes status=""
    if ! kill -0 "${program_pid:-0}" 2>/dev/null; then
      running=no
      wait "${program_pid:-0}" 2>/dev/null; status=", ended with $?"
    fi
    echo "#   program running: $running$status, dialogs: $(drv dialogs | tr '\n' ' ')"
    tail -n 5 "$program_log" | sed 's/^/#   wine: /'
    return 1
  fi
  # The source labels are empty until reading the settings has run the discovery of The Bat!,
  # which fills them with a folder or a notice; the mail folder's label comes last.
  if ! until_true filled tb_form WorkingDirectory_Label; then
    fail "$1: settings read"
    return 1
  fi
}
# The program under test runs from a folder of its own below $work, named after the case.
write_settings() {  # write_settings NAME [lang=N] [KEY=VALUE...]: the folder, its program and [INFOS]
  local name="$1"; shift
  mkdir -p "$work/$name"
  cp "$exe" "$work/$name/brimvault.exe"
  local lang=0 line
  case "${1:-}" in lang=*) lang="${1#lang=}"; shift ;; esac
  { printf '[INFOS]\r\nlang=%s\r\n' "$lang"; for line in "$@"; do printf '%s\r\n' "$line"; done; } > "$work/$name/brv_settings.dat"
}
catalogued() {  # the one set name in section BCK, waiting up to 120 s for it
  for _ in $(seq 1 240); do
    local name
    name="$(settings "$1" | sed -n '/^\[BCK\]/,/^\[/p' | grep '=' | head -1 | cut -d= -f1)"
    [ -n "$name" ] && { echo "$name"; return 0; }
    sleep 0.5
  done
  return 1
}
# What Wine itself says when it starts the programs under test, kept for a start that fails.
program_log="${work%/}.programs.log"
: > "$program_log"
start_program() {  # start_program NAME [ARGS...]: starts the folder's program, waits until it has read its settings
  local name="$1"; shift
  # A copy that has just ended may still hold the one-copy lock until a loaded wineserver has
  # dealt with its end; a new copy would take itself for a second one and end at once.
  if [ -z "${program_pid:-}" ] || ended; then
    drv unlocked Brimvault 90000 || fail "$name: an ended copy still holds the one-copy lock"
  fi
  echo "--- $name $*" >> "$program_log"
  wine "$work/$name/${program_file:-brimvault.exe}" "$@" >/dev/null 2>>"$program_log" &
  started+=($!)
  program_pid=$!
  case " $* " in *" /auto "*) wait_ready "$name" unattended ;; *) wait_ready "$name" ;; esac
}
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
hidden_or_ended() { ended || [ "$(drv visible tb_form 2>/dev/null)" = 0 ]; }
# WM_CLOSE ends the program; one that has just shown a completion notice lets it finish first.
# While the automatic backup is on, a close only hides the window: then the end of the session
# ends it, as at log-off.
stop() {
  local closed=yes
  drv close tb_form || closed="no answer"
  until_true hidden_or_ended
  ended || drv end-session tb_form >/dev/null 2>&1
  until_true ended && return 0
  fail "the program did not end after closing its main window"
  echo "#   WM_CLOSE answered: $closed; main window: $(drv count Ttb_form), visible $(drv visible tb_form)," \
    "commands enabled $(drv enabled tb_form bck_save); dialogs: $(drv dialogs-after tb_form 2>&1 | tr '\n' ' ')"
}
# A click is posted by a driver run of its own. The driver finds every control before it posts
# anything, so a run that answered with an error posted nothing and is safe to repeat. One such
# run in a whole test run once left a click unposted with nothing on the driver's error output.
# A click that never gets through is a failure here, not a click the program left unanswered.
click() {
  local attempt
  for attempt in 1 2 3; do
    drv click "$@" && return 0
    echo "click on [$*]: driver run $attempt failed, nothing posted" >> "$driver_log"
    sleep 1
  done
  fail "click on $* posted"
}
# Wine gives the user's own account every file, so switching on always asks whether the log-on
# task may start a program that others could replace; switch_on says Yes.
switch_on() {
  click ext_form auto_button
  check "switching on asks about the program's place" "1" \
    "$(drv box 60000 | grep -c 'Benutzer ohne Administratorrechte\|users without administrator rights')"
  drv box-yes || fail "the place's question answered Yes"
}
gui_startup_folder() {  # sets startup_dir to the prefix user's Startup folder, made and without Brimvault.lnk
  appdata_win="$(drv env APPDATA)"
  startup_dir="$(winepath -u "$appdata_win\\Microsoft\\Windows\\Start Menu\\Programs\\Startup")"
  startup_dir="${startup_dir%/}"
  mkdir -p "$startup_dir"
  rm -f "$startup_dir/Brimvault.lnk"
}
filled() { [ -n "$(drv text "$1" "$2")" ]; }  # filled WINDOW CONTROL: the control has a text
box_has() {  # box_has NAME TEXT...: the next box holds every TEXT; it is confirmed and gone
  local name="$1" text missing=""
  shift
  text="$(drv box 120000)"
  for part in "$@"; do case "$text" in *"$part"*) ;; *) missing="$missing [$part]" ;; esac; done
  [ -z "$missing" ] && pass "$name" || fail "$name: lacks$missing in [$text]"
  drv box-ok || fail "$name: the box closes when confirmed"
}
box_gone() {  # box_gone TEXT: no box shows TEXT any more
  local text="$1"
  until_true eval '[ "$(drv box 0)" != "$text" ]'
}
restore_ticks() {  # the restore confirmation's tick boxes: mail, program, user, registry
  local p
  for p in part_mail part_prog part_user part_reg; do drv checked restore_parts_form "$p"; done | tr '\n' ' ' | sed 's/ $//'
}
box_is() {  # box_is NAME TEXT: the next message box shows TEXT; it is confirmed and gone
  check "$1" "$2" "$(drv box 120000)"
  drv box-ok || fail "$1: the box closes when confirmed"
}
# Where the settings panel stands against the main window: "0 30 450 202" when it is fully
# open and docked at the right edge, 30 pixels down.
panel_place() {
  local mx my mw mh px py pw ph
  read -r mx my mw mh <<< "$(drv rect tb_form)"
  read -r px py pw ph <<< "$(drv rect ext_form)"
  [ "$(drv visible ext_form)" = 1 ] || { echo "hidden"; return; }
  echo "$((px - mx - mw)) $((py - my)) $pw $ph"
}
panel_docked="0 30 450 202"
settings() { tr -d '\r' < "$work/$1/brv_settings.dat"; }
# The backup list's texts as the program forms them, and screenshots.
caption_of() {  # caption_of SET_NAME: 14_12_2025#10_48_05 -> 14.12.2025 10:48:05
  echo "$1" | sed -E 's/^([^_]*)_([^_]*)_([^#]*)#([^_]*)_([^_]*)_(.*)$/\1.\2.\3 \4:\5:\6/'
}
kib_of() {  # kib_of FOLDER: the size column of a folder: every file below it but in point folders, in KiB
  python3 - "$1" <<'PY'
import os, sys
total = 0
for base, dirs, files in os.walk(sys.argv[1]):
    dirs[:] = [d for d in dirs if not d.startswith(".")]
    total += sum(os.path.getsize(os.path.join(base, f)) for f in files)
print(total // 1024)
PY
}
windows_rect() {  # windows_rect WINDOW...: "X Y WIDTH HEIGHT" of the screen part that holds the windows
  local l=99999 t=99999 r=0 b=0 x y w h win
  for win in "$@"; do
    read -r x y w h <<< "$(drv rect "$win")"
    [ "$x" -lt "$l" ] && l=$x; [ "$y" -lt "$t" ] && t=$y
    [ $((x + w)) -gt "$r" ] && r=$((x + w)); [ $((y + h)) -gt "$b" ] && b=$((y + h))
  done
  echo "$l $t $((r - l)) $((b - t))"
}
shot() {  # shot NAME WINDOW...: the screen part that holds the given windows, into $work/screenshots
  local x y w h
  read -r x y w h <<< "$(windows_rect "${@:2}")"
  mkdir -p "$work/screenshots"
  import -window root -crop "$((w + 20))x$((h + 20))+$((x - 10))+$((y - 10))" "$work/screenshots/$1.png"
}
# The restore's confirmation: its window with the text of every step, the parts' tick boxes
# and the buttons to go on or stop. Its text is printed as one line, as the lines it was
# broken into for the window's width are joined again.
confirmation() {  # confirmation [MS]: waits for the confirmation and prints its text
  drv wait restore_parts_form "${1:-120000}" >/dev/null || return 1
  drv text restore_parts_form parts_text | tr '\n' ' ' | sed 's/ $//'
}
confirmation_answer() {  # confirmation_answer parts_ok|parts_cancel: the button is pressed, the window goes
  click restore_parts_form "$1"
  drv gone restore_parts_form 60000 >/dev/null
}
confirmation_yes() { confirmation_answer parts_ok; }
confirmation_no() { confirmation_answer parts_cancel; }
