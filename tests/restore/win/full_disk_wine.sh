#!/usr/bin/env bash
# Maps a small tmpfs as drive T: of the test prefix and runs the full-drive restore test on it.
# Usage: full_disk_wine.sh RESTORE_WIN_TESTS_EXE WORK_FOLDER. Exits 77 (skipped) where
# mounting is refused.
set -uo pipefail
exe="$1"; work="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../../scripts/lib/wine-env.sh"
brv_wine_ensure_prefix || exit 1
mkdir -p "$work/small"
if ! mount -t tmpfs -o size=512k tmpfs "$work/small" 2>/dev/null; then
  echo "SKIPPED: mounting a tmpfs is refused here"
  exit 77
fi
drive="$WINEPREFIX/dosdevices/t:"
cleanup() {
  rm -f "$drive"
  umount "$work/small" 2>/dev/null
}
trap cleanup EXIT
rm -f "$drive"
ln -s "$work/small" "$drive"
BRV_SMALL_DRIVE='T:\' WINEDEBUG=-all wine "$exe" --gtest_filter='Restore.AFullDriveLeavesTheFolderAsItWas'
