# Sourced by the scripts: the Wine prefix and X display that belong to this checkout's test runs.
# BRV_WINEPREFIX may name another prefix under build/ (helpers running side by side use their own).
brv_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEPREFIX="${BRV_WINEPREFIX:-$brv_root/build/wine}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts while the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Creates the prefix once, set to Windows 10; later calls return at once.
brv_wine_ensure_prefix() {
  if [ -f "$WINEPREFIX/.brv-ready" ]; then return 0; fi
  mkdir -p "$WINEPREFIX"
  (
    exec 9>"$WINEPREFIX.lock"
    flock 9
    [ -f "$WINEPREFIX/.brv-ready" ] && exit 0
    wineboot --init >/dev/null 2>&1 || exit 1
    wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f >/dev/null 2>&1 || exit 1
    wineserver -w
    touch "$WINEPREFIX/.brv-ready"
  )
}

# Stops this prefix's wineserver and everything running in it.
brv_wine_stop() {
  [ -d "$WINEPREFIX" ] && wineserver -k >/dev/null 2>&1 || true
}

# Starts Xvfb on a free display number and exports DISPLAY; brv_xvfb_stop ends it by its id.
brv_xvfb_start() {
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      BRV_XVFB_PID=$!
      # The display is ours once the lock names our server: another run may have taken the same
      # number a moment earlier, and then ours ends while that one's socket is already there.
      for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" = "$BRV_XVFB_PID" ] && break
        kill -0 "$BRV_XVFB_PID" 2>/dev/null || break
        sleep 0.1
      done
      if kill -0 "$BRV_XVFB_PID" 2>/dev/null && [ "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" = "$BRV_XVFB_PID" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill "$BRV_XVFB_PID" 2>/dev/null; wait "$BRV_XVFB_PID" 2>/dev/null
      BRV_XVFB_PID=""
    fi
  done
  echo "no free X display found" >&2
  return 1
}

brv_xvfb_stop() {
  if [ -n "${BRV_XVFB_PID:-}" ]; then
    kill "$BRV_XVFB_PID" 2>/dev/null || true
    wait "$BRV_XVFB_PID" 2>/dev/null || true
    BRV_XVFB_PID=""
  fi
}
