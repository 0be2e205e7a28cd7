#!/usr/bin/env bash
# Seeds a stand-in The Bat! installation into the Wine prefix named by $WINEPREFIX
# (set it through scripts/lib/wine-env.sh first). Safe to run again: it rewrites the same content.
#   scripts/lib/seed-thebat.sh <path of the built thebat.exe stand-in>
# Leaves:
#   HKCU\Software\RIT\The Bat!: ProgramDir, Working Directory (%APPDATA%\The Bat!\), RegistrationBlock
#   C:\Program Files\The Bat!\  thebat.exe and a few program files
#   %APPDATA%\The Bat!\         marker files, two accounts with message files of a few MB, an empty folder

# The prefix's %APPDATA% as Windows names it. Only a line that is a drive path counts, and a busy
# Wine is asked again: a seed written to a wrong folder would leave every suite without its mail.
brv_appdata_win() {
  local attempt line
  for attempt in 1 2 3 4 5; do
    line="$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r' | grep -E '^[A-Za-z]:\\[^%]*[^\\%]$' | tail -n 1)"
    if [ -n "$line" ]; then printf '%s\n' "$line"; return 0; fi
    echo "seed-thebat: Wine did not tell %APPDATA% (attempt $attempt)" >&2
    sleep 1
  done
  return 1
}

# The Unix path of a Windows path inside the prefix, without a trailing slash; fails for a path
# that winepath does not place inside $WINEPREFIX.
brv_unix_path() {  # brv_unix_path WINDOWS_PATH
  local attempt path
  for attempt in 1 2 3; do
    path="$(winepath -u "$1" 2>/dev/null)"
    path="${path%/}"
    case "$path" in "$WINEPREFIX"/*) printf '%s\n' "$path"; return 0 ;; esac
    sleep 1
  done
  echo "seed-thebat: winepath placed [$1] at [$path], outside $WINEPREFIX" >&2
  return 1
}

# A registry value written and read back; a Wine busy starting its server is asked again.
brv_reg_set() {  # brv_reg_set KEY NAME TYPE DATA
  local attempt
  for attempt in 1 2 3 4 5; do
    wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 &&
      wine reg query "$1" /v "$2" >/dev/null 2>&1 && return 0
    sleep 1
  done
  echo "seed-thebat: cannot write the value $2 of $1" >&2
  return 1
}

brv_seed_thebat_once() (
  set -euo pipefail
  local standin="${1:-}"
  if [ -z "$standin" ] || [ ! -f "$standin" ]; then
    echo "seed-thebat: give the path of the built thebat.exe stand-in" >&2
    return 2
  fi
  if [ -z "${WINEPREFIX:-}" ] || [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "seed-thebat: WINEPREFIX does not name a ready Wine prefix" >&2
    return 2
  fi

  local program_dir="$WINEPREFIX/drive_c/Program Files/The Bat!"
  local appdata_win appdata
  appdata_win="$(brv_appdata_win)" || { echo "seed-thebat: cannot find the prefix's APPDATA folder" >&2; return 1; }
  appdata="$(brv_unix_path "$appdata_win")" || return 1
  local mail_dir="$appdata/The Bat!"

  mkdir -p "$program_dir/Plugins" "$mail_dir" || return 1
  cp -f "$standin" "$program_dir/thebat.exe" || return 1

  # Deterministic content: the same bytes on every run, message files that compress like mail.
  python3 - "$program_dir" "$mail_dir" <<'PY'
import os, sys
program_dir, mail_dir = sys.argv[1], sys.argv[2]

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)

def messages(account, folder, count, seed):
    parts = []
    for i in range(count):
        n = (seed * 7919 + i * 104729) % 1000003
        body = "".join("Line %d of message %d in %s: value %08x\r\n" % (k, i, folder, (n * (k + 1)) & 0xFFFFFFFF)
                       for k in range(40))
        parts.append(("From: sender%d@example.org\r\nTo: %s@example.org\r\nSubject: %s message %d\r\n"
                      "Date: Mon, %d Dec 2025 10:%02d:00 +0100\r\n\r\n%s\r\n") %
                     (n % 97, account, folder, i, 1 + i % 28, i % 60, body))
    return "".join(parts).encode("ascii")

write(os.path.join(program_dir, "TheBat.chm"), b"stand-in help file\r\n" * 2000)
write(os.path.join(program_dir, "Plugins", "readme.txt"), b"stand-in plug-in folder\r\n")
write(os.path.join(program_dir, "license.txt"), b"stand-in licence text\r\n" * 50)

write(os.path.join(mail_dir, "Account.CFN"), b"stand-in account list\r\nHome\r\nWork\r\n")
write(os.path.join(mail_dir, "CONFIG.CDB"), bytes(range(256)) * 64)
write(os.path.join(mail_dir, "AccOrder.CFG"), b"Home\r\nWork\r\n")
write(os.path.join(mail_dir, "Home", "Inbox", "messages.tbb"), messages("home", "Inbox", 900, 1))
write(os.path.join(mail_dir, "Home", "Sent", "messages.tbb"), messages("home", "Sent", 300, 2))
write(os.path.join(mail_dir, "Home", "Account.CFG"), b"stand-in account settings: Home\r\n")
write(os.path.join(mail_dir, "Work", "Inbox", "messages.tbb"), messages("work", "Inbox", 600, 3))
write(os.path.join(mail_dir, "Work", "Account.CFG"), b"stand-in account settings: Work\r\n")
os.makedirs(os.path.join(mail_dir, "Work", "Empty Folder"), exist_ok=True)
PY
  [ $? -eq 0 ] || { echo "seed-thebat: cannot write the stand-in's files" >&2; return 1; }

  local registration
  registration="$(python3 -c 'print("".join("%02x" % ((i * 37 + 11) & 255) for i in range(200)))')"
  local key='HKCU\Software\RIT\The Bat!'
  brv_reg_set "$key" ProgramDir REG_SZ 'C:\Program Files\The Bat!' || return 1
  brv_reg_set "$key" 'Working Directory' REG_SZ '%APPDATA%\The Bat!\' || return 1
  brv_reg_set "$key" RegistrationBlock REG_BINARY "$registration" || return 1

  # What the program will see: the mail folder named by the key holds the seeded files.
  local seen
  seen="$(wine cmd /c if exist '%APPDATA%\The Bat!\Home\Inbox\messages.tbb' echo seeded 2>/dev/null | tr -d '\r')"
  case "$seen" in *seeded*) ;; *)
    echo "seed-thebat: Windows does not see the seeded mail folder at %APPDATA%\The Bat! ($appdata_win, $mail_dir)" >&2
    echo "seed-thebat: cmd answered [$seen]; on disk: $(ls -d "$mail_dir"/* 2>&1 | tr '\n' ' ')" >&2
    return 1 ;; esac
)

# A seed that a loaded Wine let fail is tried once more; the content is the same each time.
brv_seed_thebat() {
  brv_seed_thebat_once "$@" && return 0
  local status=$?
  [ "$status" -eq 2 ] && return 2  # wrong use: the same again would not help
  echo "seed-thebat: seeding once more" >&2
  brv_seed_thebat_once "$@"
}

# Run as a program it seeds at once; sourced, it only defines its functions.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  brv_seed_thebat "$@"
fi
