#!/usr/bin/env bash
# Runs the language tests under Wine in a prefix of its own whose system code page is not
# Windows-1252: a Greek locale (code page 1253), built under the build folder.
set -u
exe=${1:?usage: run_with_code_page.sh <lang_tests.exe> <work folder>}
work=${2:?}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mkdir -p "$work/locale"
if [ ! -d "$work/locale/el_GR.UTF-8" ]; then
  localedef -i el_GR -f UTF-8 "$work/locale/el_GR.UTF-8" >/dev/null 2>&1 || {
    echo "cannot build the Greek locale (package locales)"; exit 1; }
fi
export LOCPATH="$work/locale" LC_ALL=el_GR.UTF-8 LANG=el_GR.UTF-8
export BRV_WINEPREFIX="$work/prefix"
# Booted in this locale, not copied from a template booted in another.
unset BRV_WINE_TEMPLATE
export BRV_EXPECTED_ANSI_CODE_PAGE=1253
source "$here/../../scripts/lib/wine-env.sh"
# Wine's own services, started while the new prefix boots, may outlive its stop for a moment;
# holding the test's output they would keep ctest waiting. They get a file instead.
log="$work/run.log"
{
  brv_wine_ensure_prefix || { echo "no Wine prefix"; exit 1; }
  wine "$exe"
  status=$?
  brv_wine_stop
  exit $status
} >"$log" 2>&1 </dev/null &
wait $!
status=$?
cat "$log"
exit $status
