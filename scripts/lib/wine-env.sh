# Sourced by the scripts: the Wine prefix and X display that belong to this checkout's test runs.
# BRV_WINEPREFIX may name another prefix under build/ (helpers running side by side use their own).
brv_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export WINEPREFIX="${BRV_WINEPREFIX:-$brv_root/build/wine}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer prompts while the prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

# Creates the prefix once, set to Windows 10; later calls return at once. With BRV_WINE_TEMPLATE
# naming another prefix, the new one is a copy of that template (made first if need be), which
# takes a second where a fresh wineboot takes a minute: the test suites each get their own.
brv_wine_ensure_prefix() {
  if [ -f "$WINEPREFIX/.brv-ready" ]; then return 0; fi
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    exec 9>"$WINEPREFIX.lock"
    flock 9
    [ -f "$WINEPREFIX/.brv-ready" ] && exit 0
    local template="${BRV_WINE_TEMPLATE:-}"
    if [ -n "$template" ] && [ "$template" != "$WINEPREFIX" ]; then
      WINEPREFIX="$template" BRV_WINE_TEMPLATE="" brv_wine_ensure_prefix || exit 1
      rm -rf "$WINEPREFIX"
      mkdir -p "$WINEPREFIX"
      # The template's server has ended (wineserver -w below), so its files are at rest. The
      # system's DLLs (nine tenths of a prefix) are never written to: links, not copies.
      local linked=(drive_c/windows/system32 drive_c/windows/winsxs) d excludes=()
      for d in "${linked[@]}"; do excludes+=(--exclude="./$d"); done
      (cd "$template" && tar "${excludes[@]}" -cf - .) | (cd "$WINEPREFIX" && tar -xpf -) || exit 1
      for d in "${linked[@]}"; do
        [ -d "$template/$d" ] && { cp -al "$template/$d" "$WINEPREFIX/$d" || exit 1; }
      done
      exit 0
    fi
    mkdir -p "$WINEPREFIX"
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

# Stops the wineserver of every prefix given (those that exist), whatever this shell's WINEPREFIX.
brv_wine_stop_prefixes() {
  local prefix
  for prefix in "$@"; do
    [ -d "$prefix" ] && WINEPREFIX="${prefix%/}" wineserver -k >/dev/null 2>&1
  done
  return 0
}

# Starts Xvfb on a free display number and exports DISPLAY; brv_xvfb_stop ends it by its id.
# The range is wide: several checkouts may run their GUI suites side by side on one machine.
brv_xvfb_start() {
  local n
  for n in $(seq 90 400); do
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
