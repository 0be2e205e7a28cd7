#!/usr/bin/env bash
# Before a run of the Windows tests: ends and removes the prefixes the tests made last time, and
# makes the template they are copied from, once. ctest runs this as the fixture of every test
# that uses Wine, so that each test starts from the same fresh prefix of its own.
# Usage: wine-prefixes.sh TEMPLATE_PREFIX TESTS_FOLDER
set -uo pipefail
template="$1"; tests="$2"
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
if [ -d "$tests" ]; then
  brv_wine_stop_prefixes "$tests"/*/
  rm -rf "$tests"
fi
mkdir -p "$tests"
export WINEPREFIX="$template"
brv_wine_ensure_prefix || { echo "cannot make the template prefix $template"; exit 1; }
