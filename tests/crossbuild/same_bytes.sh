#!/usr/bin/env bash
# The Windows build and the native build write the same archive bytes for the same files: each
# file's local header, name, extra fields and compressed data, and its reuse record; and each
# reuses the other's archive in full. Folders carry the time they were listed at and are left out.
# Usage: same_bytes.sh NATIVE_BRVZIP WINDOWS_BRVZIP_EXE WORK_FOLDER
# Exits 77 (skipped) when the Windows build has not been made.
set -euo pipefail
native="$1" windows="$2" work="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ ! -f "$windows" ]; then
  echo "skipped: $windows is not built (cmake --build --preset windows makes it)"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
export BRV_WINEPREFIX="$work/../wine-same-bytes" BRV_WINE_TEMPLATE=""
source "$here/../../scripts/lib/wine-env.sh"
trap brv_wine_stop EXIT
wine_run() { "$here/../../scripts/lib/wine-run" "$@"; }

# Files of every kind the engine treats its own way: many blocks, one block, incompressible,
# empty, tiny files read ahead in batches, a name outside the ANSI code page.
python3 - "$work/tree" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(37)
words = "backup mail folder inbox message thanks regards subject from reply attachment".split()
def text(n):
    out = []
    size = 0
    while size < n:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(4, 12))) + "\r\n"
        out.append(line)
        size += len(line)
    return "".join(out)[:n].encode()
def put(name, data):
    path = os.path.join(root, *name.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
put("mail/inbox.tbb", text(5 * 524288 + 777))
put("mail/one.tbb", text(300000))
put("prog/app.bin", rng.randbytes(700000))
put("empty.txt", b"")
for i in range(300):
    put("mail/msgs/%03d.msg" % i, text(rng.randint(10, 6000)))
put("mail/\u0416\u0443\u0440\u043d\u0430\u043b.txt", text(2000))
os.makedirs(os.path.join(root, "empty/inner"), exist_ok=True)
PY

tree_win="$(wine_run winepath -w "$work/tree" 2>/dev/null | tr -d '\r')"
win() { wine_run winepath -w "$1" 2>/dev/null | tr -d '\r'; }
"$native" --threads 1 add "$work/native1.zip" "$work/tree" >/dev/null
"$native" --threads 4 add "$work/native4.zip" "$work/tree" >/dev/null
wine_run "$windows" --threads 1 add "$(win "$work/windows1.zip")" "$tree_win" >/dev/null
wine_run "$windows" --threads 4 add "$(win "$work/windows4.zip")" "$tree_win" >/dev/null
# Each build takes the other's archive as the previous one.
reused_win="$(wine_run "$windows" add "$(win "$work/windows-again.zip")" "$tree_win" "$(win "$work/native4.zip")" | tr -d '\r')"
reused_native="$("$native" add "$work/native-again.zip" "$work/tree" "$work/windows4.zip")"

python3 - "$work" "$reused_win" "$reused_native" <<'PY'
import struct, sys, zipfile
work, reused = sys.argv[1], sys.argv[2:]
def members(path):
    out = {}
    with open(path, "rb") as f:
        for i in zipfile.ZipFile(path).infolist():
            if i.is_dir():
                continue
            f.seek(i.header_offset)
            head = f.read(30)
            skip = sum(struct.unpack("<HH", head[26:30]))
            out[i.filename] = (head, f.read(skip + i.compress_size), i.extra, i.CRC)
    return out
archives = ["native1", "native4", "windows1", "windows4", "windows-again", "native-again"]
ref = members("%s/native1.zip" % work)
failed = False
for name in archives[1:]:
    other = members("%s/%s.zip" % (work, name))
    if other.keys() != ref.keys():
        print("%s: other members than native1: %s" % (name, sorted(set(other) ^ set(ref))))
        failed = True
        continue
    for m in ref:
        if other[m] != ref[m]:
            print("%s: member %s differs from native1's" % (name, m))
            failed = True
for line in reused:
    words = line.split()
    if len(words) != 5 or words[0] != "reused" or words[1] != words[3]:
        print("not all reused: %s" % line)
        failed = True
sys.exit(1 if failed else 0)
PY
echo "same bytes from both builds, on 1 and 4 threads, and each reuses the other's archive whole"
