#!/usr/bin/env bash
# GUI test of a restore that was cut short: the journal it left beside the settings file leads to
# one question at the next start, and each answer puts the folders in order.
# Usage: recovery_gui_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE WORK_FOLDER
# Starts its own virtual display when DISPLAY is unset; leaves no process of its own behind.
set -uo pipefail
exe="$1"; driver_exe="$2"; work="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../gui/gui_lib.sh"

root="$WINEPREFIX/drive_c/brv-recovery-gui"
root_win='C:\brv-recovery-gui'
rm -rf "$work" "$root"
mkdir -p "$work"

# A restore of the mail folder killed between its two renames: the present content was moved
# aside, the restored copy not yet moved in, so the folder itself is missing.
cut_short() {  # cut_short NAME
  rm -rf "$root"
  mkdir -p "$root/mail.brv-previous/Inbox" "$root/mail.brv-restore/Inbox"
  printf 'before\r\n' > "$root/mail.brv-previous/Inbox/old.tbb"
  printf 'restored\r\n' > "$root/mail.brv-restore/Inbox/new.tbb"
  write_settings "$1"
  printf '[RESTORE]\r\nPhase=swapping\r\nSteps=1\r\n[STEP1]\r\nTarget=%s\r\nStaging=%s\r\nPrevious=%s\r\nReplaces=1\r\nExisted=1\r\nPrepared=1\r\nMoves=0\r\n' \
    "$root_win\\mail" "$root_win\\mail.brv-restore" "$root_win\\mail.brv-previous" > "$work/$1/brv_restore.dat"
}
question_asked() {  # question_asked NAME: the box asks about the interrupted restore and names the folder
  local text
  text="$(drv box 120000)"
  case "$text" in
    *"Eine Wiederherstellung wurde unterbrochen"*"$root_win\\mail"*) pass "$1: the question names the folder" ;;
    *) fail "$1: the question names the folder, got [$text]" ;;
  esac
}
leftovers() { ls -d "$root"/*.brv-* 2>/dev/null | wc -l | tr -d ' '; }

echo "# the previous content back"
cut_short back
start_program back
question_asked back
drv box-no || fail "back: the question closes with No"
box_is "back: the outcome" "Der vorherige Inhalt wurde zurückgelegt."
check "back: the previous content is in place" "before" "$(tr -d '\r' < "$root/mail/Inbox/old.tbb" 2>/dev/null)"
check "back: the restored copy is gone" "no" "$([ -e "$root/mail/Inbox/new.tbb" ] && echo yes || echo no)"
check "back: nothing left beside" "0" "$(leftovers)"
check "back: the journal is gone" "no" "$([ -e "$work/back/brv_restore.dat" ] && echo yes || echo no)"
stop

echo "# the restored content kept"
cut_short keep
start_program keep
question_asked keep
drv box-yes || fail "keep: the question closes with Yes"
outcome="$(drv box 120000)"
drv box-ok || fail "keep: the outcome box closes"
case "$outcome" in
  "Die unterbrochene Wiederherstellung wurde abgeschlossen."*) pass "keep: the outcome" ;;
  *) fail "keep: the outcome, got [$outcome]" ;;
esac
check "keep: the restored content is in place" "restored" "$(tr -d '\r' < "$root/mail/Inbox/new.tbb" 2>/dev/null)"
check "keep: no staging copy left" "no" "$([ -e "$root/mail.brv-restore" ] && echo yes || echo no)"
# The previous content is in the recycle bin, or still beside the folder and named in the box.
if [ -e "$root/mail.brv-previous" ]; then
  case "$outcome" in
    *"$root_win\\mail.brv-previous"*) pass "keep: the previous content that stayed is named" ;;
    *) fail "keep: the previous content stayed unnamed" ;;
  esac
else
  pass "keep: the previous content went to the recycle bin"
fi
check "keep: the journal is gone" "no" "$([ -e "$work/keep/brv_restore.dat" ] && echo yes || echo no)"
stop

rm -rf "$root"
[ "$failures" -eq 0 ]
