#!/usr/bin/env bash
# Builds the archive reader's libFuzzer target with clang and the sanitizers, seeds it with
# engine-written and hostile archives, runs it for a bounded time (default 60 s), and fails on a
# crash, a sanitizer report, or anything written outside the scratch folder.
# Usage: scripts/lib/fuzz-zip.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-60}"
out="$root/build/fuzz"
mkdir -p "$out"
clangxx="$(command -v clang++-14 || command -v clang++)"

# The engine's portable sources, without the Windows adapter.
sources=()
for f in "$root"/src/zip/*.cpp; do
  [[ "$f" == *_win32.cpp ]] && continue
  sources+=("$f")
done
"$clangxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "${sources[@]}" "$root/src/common/codepage.cpp" "$root/tests/zip/fuzz/zip_reader_fuzz.cpp" \
  -lz -o "$out/zip_reader_fuzz"

# Everything the target writes goes below this folder; a sentinel folder beside it must stay empty.
work="$(mktemp -d "${TMPDIR:-/tmp}/brv-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scratch" "$work/corpus" "$work/sentinel"
export BRV_FUZZ_SCRATCH="$work/scratch"

# Seeds: hostile names in hand-made archives, plus archives written by the engine itself.
python3 - "$work/corpus" <<'PY'
import io, os, sys, zipfile
out = sys.argv[1]
hostile = ["../x", "..\\x", "C:\\x", "C:x", "/abs", "\\abs", "a/../../x", "\\\\srv\\share\\x", ".. /x", "a/b/../../../x", "../../../../../../tmp/x"]
for i, name in enumerate(hostile):
    # Written under a placeholder of the same length, then renamed in both headers.
    buf = io.BytesIO()
    placeholder = "Q" * len(name)
    with zipfile.ZipFile(buf, "w", zipfile.ZIP_STORED) as z:
        z.writestr(placeholder, b"evil")
        z.writestr("ok.txt", b"fine")
    raw = buf.getvalue().replace(placeholder.encode(), name.encode("utf-8"))
    open(os.path.join(out, "hostile%02d.zip" % i), "wb").write(raw)
# Data descriptors, Zip64, stored and deflated entries, folders, a comment.
buf = io.BytesIO()
class NoSeek(io.RawIOBase):
    def __init__(self): self.b = bytearray()
    def writable(self): return True
    def write(self, d): self.b += d; return len(d)
ns = NoSeek()
with zipfile.ZipFile(ns, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("dd/a.txt", b"streamed " * 100)
open(os.path.join(out, "descriptor.zip"), "wb").write(bytes(ns.b))
with zipfile.ZipFile(os.path.join(out, "zip64.zip"), "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("big.txt", "w", force_zip64=True) as f: f.write(b"z" * 5000)
    z.writestr("dir/", b"")
    z.comment = b"comment"
PY
seedsrc="$work/seedsrc"
mkdir -p "$seedsrc/sub/empty"
printf 'hello\n' > "$seedsrc/a.txt"
head -c 20000 /dev/urandom > "$seedsrc/sub/r.bin"
: > "$seedsrc/sub/e.txt"
if [ -x "$root/build/native/brvzip" ]; then "$root/build/native/brvzip" add "$work/corpus/engine.zip" "$seedsrc" || true; fi
if command -v zip >/dev/null; then (cd "$seedsrc" && zip -qr "$work/corpus/infozip.zip" .); fi

# Run from inside the scratch folder, so that relative writes would show up there too.
status=0
(cd "$work/scratch" && "$out/zip_reader_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -artifact_prefix="$out/" "$work/corpus" >"$out/fuzz.log" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
  echo "fuzz-zip: the fuzzer failed (status $status); see $out/fuzz.log and crash files in $out" >&2
  tail -40 "$out/fuzz.log" >&2
  exit 1
fi
# Nothing may appear outside the scratch folder: not beside it, not in the sentinel, not in /.
outside="$(find "$work" -mindepth 1 -maxdepth 1 ! -name scratch ! -name corpus ! -name sentinel ! -name seedsrc)"
if [ -n "$outside" ] || [ -n "$(ls -A "$work/sentinel")" ] || [ -e /abs ] || [ -e /x ]; then
  echo "fuzz-zip: files were written outside the scratch folder:" >&2
  echo "$outside" >&2
  exit 1
fi
grep -E '^(Done|#[0-9]+.*DONE)' "$out/fuzz.log" | tail -1 || true
echo "fuzz-zip: ok (${seconds}s)"
