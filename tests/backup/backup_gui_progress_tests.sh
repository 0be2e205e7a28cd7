#!/usr/bin/env bash
# GUI test of the progress window during a backup: brimvault.exe under Wine with a stand-in The
# Bat! installation, operated through brvdriver.exe. The archive component works with several
# threads here (one per core); its events reach the window in order all the same, so the
# figures only ever move forward and end at the totals, in the backup and in its check.
# Usage: backup_gui_progress_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
source "$here/../gui/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }

root="$WINEPREFIX/drive_c/brv-backup-gui"
root_win='C:\brv-backup-gui'
rm -rf "$work" "$root"
mkdir -p "$root/var" "$root/sets"
# Large files that take many blocks each, and small ones around them, so that the run lasts
# long enough to be watched and the file bar moves within a file.
python3 - "$root/var" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(14)
words = [b"From:", b"Subject:", b"backup", b"message", b"folder", b"regards", b"invoice", b"\r\n"]
for i in range(3):
    with open(os.path.join(root, "mailbox%d.tbb" % i), "wb") as f:
        for _ in range(40):
            f.write(b" ".join(rng.choice(words) for _ in range(60000)) + rng.randbytes(200000))
for i in range(30):
    with open(os.path.join(root, "note%02d.txt" % i), "wb") as f:
        f.write(b"note %d " % i * (50 + 40 * i))
PY
msg1='Sollte "The Bat!" noch gestartet sein, so wird es jetzt geschlossen!'
write_settings run "Auto_dir=$root_win\\sets\\" STD_DIR_Checked=1 WorkingDirectory_Check=1 ProgramDir_check=1 \
  variable_check=1 "Variable_dir=$root_win\\var\\"
start_program run || exit 1

# Checks a trace: within each showing of the window (each packing and the check show it anew),
# the overall bar never goes back, a file's bar never goes back while its label stays, and a
# file's label does not come back once another one was shown. The window hides before its bars
# are set to 100, so the totals are read afterwards. Prints the failures.
judge() {
  awk -F'\t' '
    $0 == "hidden" { shown = 0; delete seen; label = ""; next }
    NF != 3 { print "unreadable line: " $0; next }
    !shown { shown = 1; showing++; overall = 0 }
    $1 + 0 < overall { print "overall bar went back: " overall " -> " $1 }
    $3 == label && $2 + 0 < file { print "file bar went back for " $3 ": " file " -> " $2 }
    $3 != label { if ($3 in seen) print "label came back: " $3; seen[label] = 1; label = $3 }
    { overall = $1 + 0; file = $2 + 0; samples++; if ($1 > 0 && $1 < 100) between++ }
    END { if (showing < 2) print "the window showed " showing + 0 " times, not for the backup and its check";
          if (between < 3) print "only " between + 0 " samples between start and end" }'
}

echo "# a backup with its check: the progress figures move forward and end at the totals"
click tb_form bck_save
box_is "MSG_1" "$msg1"
drv progress-trace frmProgress tb_form bck_save 600000 > "$work/trace.txt" \
  && pass "progress watched until the run was over" || fail "progress watched until the run was over"
echo "#   $(grep -vc hidden "$work/trace.txt") states in $(grep -c hidden "$work/trace.txt") showings"
problems="$(judge < "$work/trace.txt")"
check "figures only move forward and end at the totals" "" "$problems"
check "overall bar at the total afterwards" "100" "$(drv pos frmProgress gOverall)"
check "file bar at the total afterwards" "100" "$(drv pos frmProgress gFile)"
label="$(drv text frmProgress lbFile)"
[ -n "$label" ] && [ "$label" != none ] && pass "the label names a file afterwards" \
  || fail "the label names a file afterwards: [$label]"
sets="$(ls "$root/sets" | grep -c .)"
check "one set written" "1" "$sets"

stop
exit $((failures > 0))
