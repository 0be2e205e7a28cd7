#!/usr/bin/env bash
# The command line through the console companion brimvault.com under Wine: list, check and
# history on sets in the catalogue, their exit codes, wrong use, a missing set, the settings'
# language, output redirected to files, backup and restore with the results compared on disk,
# Ctrl+C during a backup on a terminal (tmux), and a command refused while the window runs.
# Usage: cli_tests.sh BRIMVAULT_EXE BRVDRIVER_EXE THEBAT_STANDIN_EXE WORK_FOLDER
# brimvault.com is taken from beside BRIMVAULT_EXE, where the build puts it.
set -uo pipefail
exe="$1"; driver_exe="$2"; standin_exe="$3"; work="$4"
companion="$(dirname "$exe")/brimvault.com"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/../../scripts/lib/seed-thebat.sh"
# The terminal of the Ctrl+C case: a tmux server of this run's own, on its own socket.
tmux_socket="brv-cli-$$"
gui_extra_cleanup() { tmux -L "$tmux_socket" kill-server 2>/dev/null; rm -f "${mail_dir:-/nonexistent}/big.bin"; }
source "$here/gui_lib.sh"
brv_seed_thebat "$standin_exe" || { echo "cannot seed the stand-in installation"; exit 1; }
[ -f "$companion" ] || { echo "no brimvault.com beside $exe"; exit 1; }

# A blank in the folder: every path argument has to come through the companion's quoting.
root="$WINEPREFIX/drive_c/brv cli"
root_win='C:\brv cli'
rm -rf "$work" "$root"
mkdir -p "$work" "$root/sets"
prog="$work/prog"
mkdir -p "$prog"
cp "$exe" "$companion" "$prog/"

appdata_win="$(brv_appdata_win)" || { echo "no %APPDATA% in the prefix"; exit 1; }
mail_dir="$(brv_unix_path "$appdata_win")/The Bat!" || exit 1

# A set as a backup run leaves it: the mail folder's archive, the registry export, the
# description with the key that a run writes last.
make_set() {  # make_set NAME
  local dir="$root/sets/$1"
  mkdir -p "$dir"
  python3 - "$mail_dir" "$dir/TB_Mails.zip" <<'PY'
import os, sys, zipfile
src, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
    for base, dirs, files in os.walk(src):
        for f in files:
            path = os.path.join(base, f)
            z.write(path, os.path.relpath(path, src).replace(os.sep, "\\"))
PY
  wine reg export 'HKCU\Software\RIT' "$root_win\\sets\\$1\\TheBat!.reg" /y >/dev/null 2>&1
  printf '[INFOS]\r\nTB_Mail_Dir=%s\\\r\nTB_Reg=TheBat!.reg\r\n' "$appdata_win\\The Bat!" > "$dir/bck_info.dat"
}
good=01_01_2027#10_00_00
bad=02_01_2027#11_30_00
half=03_01_2027#12_00_00
make_set "$good"
make_set "$bad"
# Damage in the middle of the archive: a member's data no longer matches its checksum.
python3 - "$root/sets/$bad/TB_Mails.zip" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
for i in range(len(data) // 3, len(data) // 3 + 64):
    data[i] ^= 0x5A
open(path, "wb").write(bytes(data))
PY
mkdir -p "$root/sets/$half"
printf '[INFOS]\r\nTB_Mail_Dir=x\r\n' > "$root/sets/$half/bck_info.dat"

settings_with() {  # settings_with LANG
  { printf '[INFOS]\r\nlang=%s\r\n[BCK]\r\n' "$1"
    for s in "$good" "$bad" "$half"; do printf '%s=%s\\sets\\%s\\\r\n' "$s" "$root_win" "$s"; done
  } > "$prog/brv_settings.dat"
}
settings_with 1

# Runs the companion with its output and error output in files; prints the exit code.
run() {  # run NAME ARGS...
  local name="$1"; shift
  wine "$prog/brimvault.com" "$@" > "$work/$name.out" 2> "$work/$name.err.raw"
  local status=$?
  # Wine's own complaints go to the same error output; only the program's lines count.
  grep -v '^[0-9a-f]\{4\}:\(err\|fixme\|warn\):' "$work/$name.err.raw" > "$work/$name.err"
  echo "$status"
}
out() { tr -d '\r' < "$work/$1.out"; }
err() { tr -d '\r' < "$work/$1.err"; }
has() {  # has NAME FILE-TEXT PATTERN: the text holds a line matching PATTERN
  if grep -q -- "$3" <<< "$2"; then pass "$1"; else fail "$1: no line like [$3] in [$2]"; fi
}

# list: every catalogued set with date, size and state; the size is that of the set's folder.
check "list ends done" 0 "$(run list list)"
# Sizes as the window's texts give them: KB with the language's thousands separator.
kb_words() { python3 -c 'import sys; print(f"{int(sys.argv[1]):,} KB".replace(",", sys.argv[2]))' "$1" "$2"; }
has "list: the good set complete, with its size and folder" "$(out list)" \
  "^01\.01\.2027 10:00:00  $(kb_words "$(kib_of "$root/sets/$good")" ,)  complete  C:\\\\brv cli\\\\sets\\\\$good\$"
has "list: the half-written set" "$(out list)" "^03\.01\.2027 12:00:00  -  half  "
check "list: one line per set" 3 "$(out list | grep -c .)"
# The window's marks: a set marked to keep shows it behind its date.
printf '[BCK_KEEP]\r\n%s=1\r\n' "$good" >> "$prog/brv_settings.dat"
run list_kept list > /dev/null
has "list: the keep mark" "$(out list_kept)" "^01\.01\.2027 10:00:00 (kept)  "
settings_with 1

# check by catalogue name: whole; its history line like the window's.
check "check of a whole set ends done" 0 "$(run check_good check "$good")"
has "check tells the set is whole" "$(out check_good)" "$good"
check "the check's history line" "check	completed" "$(tail -n 1 "$prog/brv_history.txt" | cut -f2,3)"
# Progress lines when redirected: plain lines, no carriage return rewriting.
has "redirected progress: percentage lines labelled with their part" "$(out check_good)" \
  "^Check, part 1 of 1: mail folder: 100 %$"
check "redirected output holds no bare carriage return" 0 \
  "$(python3 -c 'import re,sys; print(len(re.findall(rb"\r(?!\n)", open(sys.argv[1], "rb").read())))' "$work/check_good.out")"

# check by folder, with blanks and a trailing backslash: the same set.
check "check by folder ends done" 0 "$(run check_folder check "$root_win\\sets\\$good\\")"
# A damaged archive: exit 1, named, and the list shows it damaged from now on.
check "check of a damaged set ends failed" 1 "$(run check_bad check "$bad")"
has "check names the damage" "$(out check_bad)" "damaged"
check "list shows the checked set damaged" 1 "$(run list2 list >/dev/null; out list2 | grep -c "^02\.01\.2027 11:30:00  .*  damaged  ")"
check "the damaged check's history line" "check	failed" "$(tail -n 1 "$prog/brv_history.txt" | cut -f2,3)"

# A set that does not exist: refused, nothing recorded.
lines_before="$(grep -c . "$prog/brv_history.txt")"
check "check of a missing set ends refused" 3 "$(run check_missing check 'C:\no such set')"
has "the missing set is named" "$(err check_missing)" 'No backup "C:\\no such set" found'
check "a missing set leaves no history line" "$lines_before" "$(grep -c . "$prog/brv_history.txt")"

# history: the last lines of the run history.
check "history ends done" 0 "$(run history1 history 1)"
# In words: moment, kind and outcome, size, duration and set folder; the reason indented below.
has "history 1 is the last run in words" "$(out history1)" \
  "^$(date +%Y-%m-%d) [0-2][0-9]:[0-5][0-9]  check – failed, [0-9]* s  C:\\\\brv cli\\\\sets\\\\$bad\\\\\\?\$"
has "history 1: the reason below it" "$(out history1)" "^    The backup .* is damaged:"
check "history 1: one run" 1 "$(out history1 | grep -c '^[0-9]\{4\}-')"
run history_all history > /dev/null
check "history without a number gives every run up to ten" "$(grep -c . "$prog/brv_history.txt")" \
  "$(out history_all | grep -c '^[0-9]\{4\}-')"
check "history holds no tab" 0 "$(out history_all | grep -c $'\t')"

# Wrong use: usage on the error output, exit 2; help: the usage, exit 0.
check "an unknown command ends with wrong use" 2 "$(run wrong lisst)"
has "an unknown command names itself" "$(err wrong)" 'unknown command "lisst"'
has "an unknown command prints the usage" "$(err wrong)" '^Usage: brimvault COMMAND'
check "a wrong option ends with wrong use" 2 "$(run wrong_option history 0)"
check "check without a set ends with wrong use" 2 "$(run wrong_check check)"
check "help ends done" 0 "$(run help help)"
has "help prints the usage" "$(out help)" '^Usage: brimvault COMMAND'

# The settings' language: German words, as UTF-8 in the redirected file.
settings_with 0
run list_de list > /dev/null
has "German list" "$(out list_de)" "^01\.01\.2027 10:00:00  [0-9.]* KB  vollständig  "
check "German wrong use ends with wrong use" 2 "$(run wrong_de restore "$good" /only briefe)"
has "German wrong use says why" "$(err wrong_de)" '^Falscher Aufruf: unbekannter Teil "briefe" nach /only'
has "German wrong use prints the usage" "$(err wrong_de)" '^Aufruf: brimvault BEFEHL'
settings_with 1

# backup: refused without a standard folder or with a folder that is not there.
check "backup without a standard folder ends refused" 3 "$(run backup_nostd backup)"
has "the refusal names the standard folder" "$(err backup_nostd)" "standard backup folder"
check "backup /to a missing folder ends refused" 3 "$(run backup_missing backup /to "$root_win\\nowhere")"
check "a refused backup writes no set" "" "$(ls "$root" | grep -v '^sets$')"

# backup /to a folder given with a trailing backslash: a complete, catalogued set, the
# history line of a manual run, plain progress lines.
mkdir -p "$root/out"
check "backup /to ends done" 0 "$(run backup_to backup /to "$root_win\\out\\")"
made="$(ls "$root/out" | head -1)"
check "backup /to: one set in the folder" 1 "$(ls "$root/out" | grep -c '^[0-9_]*#[0-9_]*$')"
check "backup /to: the set's files" "TB_Mails.zip TB_Prog.zip TheBat!.reg bck_info.dat" \
  "$(ls "$root/out/$made" | sort | tr '\n' ' ' | sed 's/ $//')"
check "backup /to: the set is catalogued" "$made=$root_win\\out\\$made\\" \
  "$(tr -d '\r' < "$prog/brv_settings.dat" | grep -F "$made=")"
check "backup /to: its history line" "manual	completed" "$(tail -n 1 "$prog/brv_history.txt" | cut -f2,3)"
has "backup /to: progress lines of the mail part" "$(out backup_to)" "^Part 1 of 2: mail folder: 100 %$"
has "backup /to: progress lines of the mail part's test" "$(out backup_to)" "^Part 1 of 2: mail folder (test): 100 %$"
has "backup /to: progress lines of the program part" "$(out backup_to)" "^Part 2 of 2: program folder: 100 %$"
# The archives hold what the folders held.
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$root/out/$made/TB_Mails.zip")
if diff -r "$mail_dir" "$work/unpacked" >/dev/null; then pass "backup /to: the mail archive holds the mail folder"
else fail "backup /to: the mail archive differs from the mail folder"; fi
check "list shows the new set complete" 1 \
  "$(run list3 list >/dev/null; out list3 | grep -c "  complete  C:\\\\brv cli\\\\out\\\\$made\$")"
check "check of the new set ends done" 0 "$(run check_new check "$made")"

# backup into the standard folder of the settings.
mkdir -p "$root/std"
python3 - "$prog/brv_settings.dat" "$root_win" <<'PY'
import sys
path, root = sys.argv[1], sys.argv[2]
text = open(path, "rb").read().decode("latin-1").replace("\r\n", "\n").split("\n")
text = [l for l in text if not l.startswith("Auto_dir=")]
text.insert(text.index("[INFOS]") + 1, "Auto_dir=" + root + "\\std")
open(path, "wb").write("\r\n".join(text).encode("latin-1"))
PY
# Set names are the time to the second: the next backup comes in the next second.
next_second() { [ "$(date +%d_%m_%Y#%H_%M_%S)" != "$made" ]; }
until_true next_second
check "backup into the standard folder ends done" 0 "$(run backup_std backup)"
check "backup into the standard folder: one set there" 1 "$(ls "$root/std" | grep -c '#')"
# A set that a run killed on the way left in the standard folder: archives, no description, no
# catalogue entry. The list shows it as half; nothing is deleted.
mkdir -p "$root/std/04_01_2027#09_00_00"
head -c 2048 /dev/zero > "$root/std/04_01_2027#09_00_00/TB_Mails.zip"
check "list with a half-written set in the standard folder ends done" 0 "$(run list_half list)"
has "list: the uncatalogued half-written set" "$(out list_half)" \
  "^04\.01\.2027 09:00:00  -  half  C:\\\\brv cli\\\\std\\\\04_01_2027#09_00_00\$"
check "list: the half-written set is left on disk" "yes" "$([ -f "$root/std/04_01_2027#09_00_00/TB_Mails.zip" ] && echo yes)"
rm -rf "$root/std/04_01_2027#09_00_00"
check "both new sets catalogued" 2 "$(tr -d '\r' < "$prog/brv_settings.dat" | grep -c '^[0-9_]*#[0-9_]*=C:\\brv cli\\\(out\|std\)\\')"

# restore without /yes: says what it would do, changes nothing.
cp -a "$mail_dir" "$work/mail-as-backed-up"
printf 'changed after the backup\r\n' > "$mail_dir/AccOrder.CFG"
printf 'new after the backup\r\n' > "$mail_dir/later.txt"
check "restore without /yes ends done" 0 "$(run restore_dry restore "$made" /into "$root_win\\into")"
has "restore without /yes says nothing changed" "$(out restore_dry)" "Nothing changed"
has "restore without /yes says where the parts would go" "$(out restore_dry)" "goes into the new folder C:\\\\brv cli\\\\into\\\\Mail"
check "restore without /yes into the places of the set ends done" 0 "$(run restore_dry_here restore "$made" /only mail)"
has "restore without /yes names what it would replace" "$(out restore_dry_here)" "will be replaced by the content of TB_Mails.zip"
has "restore without /yes in place says nothing changed" "$(out restore_dry_here)" "Nothing changed"
check "restore without /yes leaves the mail folder" "new after the backup" "$(tr -d '\r' < "$mail_dir/later.txt")"
check "restore without /yes makes no target folder" "no" "$([ -e "$root/into" ] && echo yes || echo no)"
lines_before="$(grep -c . "$prog/brv_history.txt")"
check "restore without /yes leaves no history line" "$lines_before" "$(grep -c . "$prog/brv_history.txt")"

# restore /into a new folder: the parts in their subfolders, The Bat!'s folders untouched.
check "restore /into ends done" 0 "$(run restore_into restore "$made" /into "$root_win\\into" /yes)"
if diff -r "$work/mail-as-backed-up" "$root/into/Mail" >/dev/null; then pass "restore /into: the mail folder as backed up"
else fail "restore /into: Mail differs from the mail folder as backed up"; fi
if diff -r "$WINEPREFIX/drive_c/Program Files/The Bat!" "$root/into/Program" >/dev/null; then pass "restore /into: the program folder"
else fail "restore /into: Program differs from the program folder"; fi
check "restore /into leaves the mail folder itself" "new after the backup" "$(tr -d '\r' < "$mail_dir/later.txt")"
check "restore /into: its history line" "restore	completed" "$(tail -n 1 "$prog/brv_history.txt" | cut -f2,3)"

# restore of the mail part in place: the folder as it was backed up, later files gone.
check "restore /only mail ends done" 0 "$(run restore_mail restore "$made" /only mail /yes)"
if diff -r "$work/mail-as-backed-up" "$mail_dir" >/dev/null; then pass "restore /only mail: the mail folder as backed up"
else fail "restore /only mail: the mail folder differs from the backup"; fi
# The registry's question under /yes: asked, and the answer printed below it.
check "restore /only registry ends done" 0 "$(run restore_reg restore "$made" /only registry /yes)"
check "restore /yes: the question, then its answer" "Answer: yes (/yes)" \
  "$(out restore_reg | grep -A1 -F "$(out restore_reg | grep -m1 -F 'Registry-Informationen')" | sed -n 2p)"

# restore of one folder of the mail archive into a new folder: that folder and nothing else.
check "restore /folder ends done" 0 \
  "$(run restore_folder restore "$made" /only mail /folder 'home/inbox' /into "$root_win\\into3" /yes)"
if diff -r "$work/mail-as-backed-up/Home/Inbox" "$root/into3/Mail/Home/Inbox" >/dev/null; then
  pass "restore /folder: the folder as backed up"
else
  fail "restore /folder: Home/Inbox differs from the folder as backed up"
fi
check "restore /folder: nothing else of the mail folder" "Home/Inbox" \
  "$(cd "$root/into3/Mail" && find . -type f | sed 's|^\./||; s|/[^/]*$||' | sort -u | tr '\n' ' ' | sed 's/ $//')"

# One folder of the mail alone, in place: that folder comes back, and no other part is touched
# unless /only names it.
prog_dir="$WINEPREFIX/drive_c/Program Files/The Bat!"
printf 'program file after the backup\r\n' > "$prog_dir/later.dll"
printf 'inbox after the backup\r\n' > "$mail_dir/Home/Inbox/later.tbb"
printf 'work after the backup\r\n' > "$mail_dir/Work/later.tbb"
check "restore /folder alone without /yes ends done" 0 "$(run folder_alone_dry restore "$made" /folder 'Home\Inbox')"
has "restore /folder alone keeps the program folder" "$(out folder_alone_dry)" \
  "C:\\\\Program Files\\\\The Bat! stays as it is"
has "restore /folder alone imports no registry data" "$(out folder_alone_dry)" "registry stays as it is"
check "restore /folder alone ends done" 0 "$(run folder_alone restore "$made" /folder 'Home\Inbox' /yes)"
if diff -r "$work/mail-as-backed-up/Home/Inbox" "$mail_dir/Home/Inbox" >/dev/null; then
  pass "restore /folder alone: the folder as backed up"
else
  fail "restore /folder alone: Home/Inbox differs from the folder as backed up"
fi
check "restore /folder alone: the program folder keeps its later file" "program file after the backup" \
  "$(tr -d '\r' < "$prog_dir/later.dll" 2>/dev/null)"
check "restore /folder alone: the rest of the mail folder stays" "work after the backup" \
  "$(tr -d '\r' < "$mail_dir/Work/later.tbb" 2>/dev/null)"
case "$(out folder_alone)" in *Registry-Informationen*) fail "restore /folder alone asks for no import: [$(out folder_alone)]" ;;
  *) pass "restore /folder alone asks for no registry import" ;; esac
rm -f "$prog_dir/later.dll" "$mail_dir/Work/later.tbb"

# restore's errors.
check "restore of a missing set ends refused" 3 "$(run restore_missing restore 09_09_2099#09_09_09 /yes)"
check "restore /only with an unknown part ends with wrong use" 2 "$(run restore_wrong restore "$made" /only letters)"
check "restore /folder of a folder the set lacks ends refused" 3 \
  "$(run restore_nofolder restore "$made" /only mail /folder 'No\Such' /into "$root_win\\into2" /yes)"

# /into that cannot take a restore: refused before anything is made, with its own reason.
check "restore /into a relative folder ends refused" 3 "$(run into_relative restore "$made" /into 'restored' /yes)"
has "a relative /into says it wants a full path" "$(err into_relative)" "needs a full path"
check "restore /into a device ends refused" 3 "$(run into_device restore "$made" /into "$root_win\\NUL" /yes)"
has "a device /into says it is a device" "$(err into_device)" "names a Windows device"
check "restore /into a drive that is not there ends refused" 3 "$(run into_nodrive restore "$made" /into 'Q:\x' /yes)"
has "an unreachable /into says so" "$(err into_nodrive)" "cannot be reached"
# A folder the checks refuse (in the system folder): nothing of it is left behind, exit refused.
check "restore /into a folder in the system folder ends refused" 3 \
  "$(run into_system restore "$made" /into 'C:\windows\brv-into' /yes)"
check "a refused /into leaves no folder" "no" "$([ -e "$WINEPREFIX/drive_c/windows/brv-into" ] && echo yes || echo no)"

# "keep the newest 2" and the mail folder gone: each later backup is incomplete, exits failed
# and removes nothing, so the sets with the mail stay.
python3 - "$prog/brv_settings.dat" <<'PY'
import sys
path = sys.argv[1]
text = open(path, "rb").read().decode("latin-1").replace("\r\n", "\n").split("\n")
text.insert(text.index("[INFOS]") + 1, "Keep_Mode=1\nKeep_Last=2")
open(path, "wb").write("\r\n".join("\n".join(text).split("\n")).encode("latin-1"))
PY
check "a second backup into the standard folder ends done" 0 "$(run backup_std2 backup)"
with_mail() { ls "$root/std"/*/TB_Mails.zip 2>/dev/null | wc -l | tr -d ' '; }
check "two sets with the mail in the standard folder" 2 "$(with_mail)"
mv "$mail_dir" "$mail_dir.away"
for run_number in 1 2; do
  check "backup $run_number without the mail folder ends failed" 1 "$(run backup_nomail$run_number backup)"
  has "backup $run_number without the mail folder says it is incomplete" "$(out backup_nomail$run_number)" \
    "is incomplete. Not backed up:"
  has "backup $run_number names the mail folder" "$(out backup_nomail$run_number)" "^Mail folder"
  check "backup $run_number without the mail folder: its history line" "manual	incomplete" \
    "$(tail -n 1 "$prog/brv_history.txt" | cut -f2,3)"
  check "after backup $run_number both sets with the mail are still there" 2 "$(with_mail)"
done
mv "$mail_dir.away" "$mail_dir"

# A restore cut short between its two renames: every command that changes something refuses,
# names the folders and says how to settle it; recover undo and recover keep settle it.
cut_short() {
  rm -rf "$root/victim" "$root/victim.brv-previous" "$root/victim.brv-restore"
  mkdir -p "$root/victim.brv-previous" "$root/victim.brv-restore"
  printf 'before\r\n' > "$root/victim.brv-previous/old.tbb"
  printf 'restored\r\n' > "$root/victim.brv-restore/new.tbb"
  printf '[RESTORE]\r\nPhase=swapping\r\nSteps=1\r\n[STEP1]\r\nTarget=%s\r\nStaging=%s\r\nPrevious=%s\r\nReplaces=1\r\nExisted=1\r\nPrepared=1\r\nMoves=0\r\n' \
    "$root_win\\victim" "$root_win\\victim.brv-restore" "$root_win\\victim.brv-previous" > "$prog/brv_restore.dat"
  cp "$prog/brv_restore.dat" "$work/journal-as-left"
}
cut_short
sets_before="$(ls "$root/std" | wc -l)"
check "backup after a restore cut short ends refused" 3 "$(run pending_backup backup)"
has "the refusal names the folder" "$(out pending_backup)" "^C:\\\\brv cli\\\\victim$"
has "the refusal names the folder left beside it" "$(out pending_backup)" "victim.brv-previous$"
has "the refusal says how to settle it" "$(out pending_backup)" "brimvault recover keep"
check "the refused backup writes no set" "$sets_before" "$(ls "$root/std" | wc -l)"
check "the refused backup's history line" "manual	skipped" "$(tail -n 1 "$prog/brv_history.txt" | cut -f2,3)"
check "restore after a restore cut short ends refused" 3 "$(run pending_restore restore "$made" /only mail /yes)"
check "the refused restore leaves the journal as it was" "same" \
  "$(cmp -s "$prog/brv_restore.dat" "$work/journal-as-left" && echo same || echo changed)"
check "the refused restore leaves the mail folder" "$(tr -d '\r' < "$work/mail-as-backed-up/AccOrder.CFG")" \
  "$(tr -d '\r' < "$mail_dir/AccOrder.CFG")"
check "check after a restore cut short ends refused" 3 "$(run pending_check check "$good")"
check "list still works beside a restore cut short" 0 "$(run pending_list list)"
check "recover undo ends done" 0 "$(run recover_undo recover undo)"
has "recover undo says the previous content is back" "$(out recover_undo)" "previous content has been put back"
check "recover undo: the previous content in place" "before" "$(tr -d '\r' < "$root/victim/old.tbb" 2>/dev/null)"
check "recover undo: nothing left beside" 0 "$(ls -d "$root"/victim.brv-* 2>/dev/null | wc -l | tr -d ' ')"
check "recover undo: the journal is gone" "no" "$([ -e "$prog/brv_restore.dat" ] && echo yes || echo no)"
cut_short
check "recover keep ends done" 0 "$(run recover_keep recover keep)"
check "recover keep: the restored content in place" "restored" "$(tr -d '\r' < "$root/victim/new.tbb" 2>/dev/null)"
check "recover keep: no staging copy left" "no" "$([ -e "$root/victim.brv-restore" ] && echo yes || echo no)"
check "recover keep: the journal is gone" "no" "$([ -e "$prog/brv_restore.dat" ] && echo yes || echo no)"
check "recover with nothing to settle ends done" 0 "$(run recover_none recover undo)"
has "recover with nothing to settle says so" "$(out recover_none)" "No restore is waiting"
check "recover without keep or undo ends with wrong use" 2 "$(run recover_wrong recover)"
check "backup after the restore is settled ends done" 0 "$(run settled_backup backup)"
rm -rf "$root/victim" "$root"/victim.brv-*

# Ctrl+C during a backup on a terminal: the keys reach the companion and brimvault.exe on the
# console they share; the run ends cancelled, as the progress window's cancel link ends it.
# tmux gives Wine a terminal, so that Wine delivers the keys as a console's Ctrl+C.
head -c 200000000 /dev/urandom > "$mail_dir/big.bin"
mkdir -p "$root/cancel"
lines_before="$(grep -c . "$prog/brv_history.txt")"
tmux -L "$tmux_socket" new-session -d -s cancel -x 160 -y 40 \
  "cd '$prog' && WINEPREFIX='$WINEPREFIX' WINEDEBUG=-all wine ./brimvault.com backup /to 'C:\\brv cli\\cancel'; echo \$? > '$work/cancel.exit'; sleep 120"
pane() { tmux -L "$tmux_socket" capture-pane -p -t cancel; }
pane_shows_progress() { pane | grep -q '[0-9] %'; }
until_true pane_shows_progress || fail "the backup on the terminal shows its progress"
tmux -L "$tmux_socket" send-keys -t cancel C-c
until_true test -s "$work/cancel.exit" || fail "the backup on the terminal ends after Ctrl+C"
check "Ctrl+C ends the backup cancelled" 4 "$(cat "$work/cancel.exit" 2>/dev/null)"
has "Ctrl+C: the run says it was cancelled" "$(pane)" "Procedure aborted"
check "Ctrl+C: the terminal's progress is one line rewritten in place" 1 "$(pane | grep -c '[0-9] %')"
check "Ctrl+C: no set is left" "" "$(ls "$root/cancel")"
check "Ctrl+C: nothing catalogued" 0 "$(tr -d '\r' < "$prog/brv_settings.dat" | grep -c 'cancel')"
check "Ctrl+C: the history line of a cancelled run" "manual	cancelled" "$(tail -n 1 "$prog/brv_history.txt" | cut -f2,3)"
tmux -L "$tmux_socket" kill-server 2>/dev/null
rm -f "$mail_dir/big.bin"

# The companion alone, without brimvault.exe beside it: it says so and fails; it never looks
# for the program elsewhere.
mkdir -p "$work/alone"
cp "$prog/brimvault.com" "$work/alone/"
wine "$work/alone/brimvault.com" list > "$work/alone.out" 2> "$work/alone.err"
check "the companion without the program ends failed" 1 "$?"
has "the companion names the program it cannot start" "$(tr -d '\r' < "$work/alone.err")" "brimvault.exe"

# The companion without a command opens the window and returns at once. An idle window does
# not stand in the command line's way; an operation of the window refuses one of the command
# line, and one of the command line refuses the window's, each naming what runs and since when.
mkdir -p "$work/window" "$root/busy"
cp "$prog/brimvault.exe" "$prog/brimvault.com" "$prog/brv_settings.dat" "$work/window/"
# Without the retention rule of the cases above: these backups remove no set.
sed -i '/^Keep_/d' "$work/window/brv_settings.dat"
record="$work/window/brv_operation.dat"
beside() {  # beside NAME ARGS...: the companion of the window's copy; prints the exit code
  local name="$1"; shift
  wine "$work/window/brimvault.com" "$@" > "$work/$name.out" 2> "$work/$name.err.raw"
  local status=$?
  grep -v '^[0-9a-f]\{4\}:\(err\|fixme\|warn\):' "$work/$name.err.raw" > "$work/$name.err"
  echo "$status"
}
check "the companion alone returns at once, done" 0 "$(wine "$work/window/brimvault.com" >/dev/null 2>&1; echo $?)"
if wait_ready "the window opened through the companion"; then
  check "check beside the idle window ends done" 0 "$(beside idle_check check "$good")"
  check "list beside the idle window ends done" 0 "$(beside idle_list list)"
  check "backup beside the idle window ends done" 0 "$(beside idle_backup backup /to "$root_win\\busy")"
  check "no record of a running operation is left" "no" "$([ -e "$record" ] && echo yes || echo no)"

  echo "# the window's restore waits in its folder dialog: its operation runs"
  click tb_form bck_restore
  # The half-written set is offered for deletion first: kept.
  has "the list asks about the half-written set" "$(drv box 120000)" "The Backup \"$half\" is damaged"
  drv box-no || fail "the half-written set is kept"
  listed() { [ "$(drv rows tb_form bck_list 2>/dev/null | grep -c .)" -gt 0 ]; }
  until_true listed || fail "the window lists the sets"
  drv select tb_form bck_list 0
  click tb_form restore_bck_button
  until_true test -s "$record" || fail "the window's restore records what runs"
  check "check while the window restores ends refused" 3 "$(beside busy_check check "$good")"
  has "the refusal names the restore and its start" "$(err busy_check)" \
    "^Brimvault is already running an operation: a restore, since $(date +%Y-%m-%d) [0-9:]*\. Please wait"
  check "backup while the window restores ends refused" 3 "$(beside busy_backup backup /to "$root_win\\busy")"
  check "restore /yes while the window restores ends refused" 3 \
    "$(beside busy_restore restore "$good" /only mail /yes)"
  check "recover while the window restores ends refused" 3 "$(beside busy_recover recover undo)"
  check "list while the window restores ends done" 0 "$(beside busy_list list)"
  check "history while the window restores ends done" 0 "$(beside busy_history history 1)"
  check "restore without /yes while the window restores ends done" 0 \
    "$(beside busy_dry restore "$good" /only mail)"
  has "restore without /yes still says what it would do" "$(out busy_dry)" "Nothing changed"
  drv dialog-cancel >/dev/null || fail "the window's folder dialog is cancelled"
  until_true eval '[ ! -e "$record" ]' || fail "the record goes with the window's restore"
  check "check after the window's restore ends done" 0 "$(beside after_check check "$good")"

  echo "# a backup of the command line runs: the window's backup is refused"
  head -c 200000000 /dev/urandom > "$mail_dir/big.bin"
  wine "$work/window/brimvault.com" backup /to "$root_win\\busy" > "$work/long_backup.out" 2>&1 &
  long_backup=$!
  until_true test -s "$record" || fail "the command line's backup records what runs"
  click tb_form bck_save
  text="$(drv box 120000)"
  case "$text" in "Brimvault is already running an operation: a backup, since $(date +%Y-%m-%d) "*)
      pass "the window names the command line's backup" ;;
    *) fail "the window names the command line's backup: [$text]" ;; esac
  drv box-ok || fail "the window's refusal closes"
  wait "$long_backup"
  check "the command line's backup ends done" 0 "$?"
  check "the window's refused backup wrote no second set" 2 "$(ls "$root/busy" | grep -c '#')"
  rm -f "$mail_dir/big.bin"
  drv close tb_form
  drv gone tb_form 60000 >/dev/null || fail "the window closes"
fi

exit $(( failures > 0 ))
