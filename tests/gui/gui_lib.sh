# Shared by the GUI test scripts: the virtual display and Wine prefix, clean-up of what a script
# started, the checks and the driver. The sourcing script sets driver_exe and work first, and may
# define gui_extra_cleanup for what else it has to put back.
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
check_soon() {  # check_soon NAME EXPECTED COMMAND...: COMMAND prints EXPECTED within 15 s
  local name="$1" expected="$2" actual
  shift 2
  for _ in $(seq 1 30); do
    actual="$("$@")"
    [ "$actual" = "$expected" ] && break
    sleep 0.5
  done
  check "$name" "$expected" "$actual"
}
wait_ready() {  # wait_ready WHAT: the main window is up and has read its settings
  # A loaded machine can take long to start a Wine process: allow a minute.
  if ! drv wait tb_form 60000; then
    fail "$1: main window shown"
    echo "#   program running: $(kill -0 "${program_pid:-0}" 2>/dev/null && echo yes || echo no)," \
      "dialogs: $(drv dialogs | tr '\n' ' ')"
    return 1
  fi
  # The settings window's first button gets its caption once the settings have been read.
  for _ in $(seq 1 30); do
    [ -n "$(drv text ext_form auto_button)" ] && return 0
    sleep 0.5
  done
  fail "$1: settings read"
  return 1
}
box_is() {  # box_is NAME TEXT: the next message box shows TEXT; it is confirmed
  check "$1" "$2" "$(drv box 120000)"
  drv box-ok; sleep 0.5
}
settings() { tr -d '\r' < "$work/$1/brv_settings.dat"; }
