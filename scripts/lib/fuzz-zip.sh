#!/usr/bin/env bash
# Builds the archive engine's libFuzzer target (the fuzz preset: clang and the sanitizers), seeds it with
# engine-written and hostile archives and the shared third-party corpus when present, runs it
# for a bounded time (default 60 s) with one fuzzer per core, and fails on a crash, a sanitizer
# report, or a name the engine created outside its target folder. The target works on an
# in-memory file system.
# Usage: scripts/lib/fuzz-zip.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
seconds="${1:-60}"
out="${BRV_FUZZ_OUT:-$root/build/fuzz}"
# The fuzz preset builds the target (build/fuzz/zip_reader_fuzz).
(cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j"$(nproc)" >/dev/null) ||
  { echo "fuzz-zip: the fuzz preset did not build" >&2; exit 1; }
fuzzer="$root/build/fuzz/zip_reader_fuzz"
mkdir -p "$out"

# The target writes nothing to disk; a sentinel folder beside the scratch folder must stay empty.
work="$(mktemp -d "${TMPDIR:-/tmp}/brv-fuzz.XXXXXX")"
pids=()  # the fuzzers still running when the script is stopped end with it
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
mkdir -p "$work/scratch" "$work/corpus" "$work/sentinel"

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

# Archives that lie: hand-made so that every field can be wrong.
import struct, zlib
def raw_zip(entries):
    """entries: dicts with name, data, method, flags, madeby, extra, comp, uncomp, same_as."""
    local, central, offsets = b"", b"", []
    for e in entries:
        data = e.get("data", b"x")
        method = e.get("method", 0)
        member = zlib.compress(data)[2:-4] if method == 8 else data
        crc = zlib.crc32(data)
        comp = e.get("comp", len(member)); uncomp = e.get("uncomp", len(data))
        name = e["name"]; flags = e.get("flags", 0); extra = e.get("extra", b"")
        if "same_as" in e:
            off = offsets[e["same_as"]]
        else:
            off = len(local)
            local += struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0, 0x5A21, crc, comp, uncomp, len(name), 0) + name + member
        offsets.append(off)
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, e.get("madeby", 20), 20, flags, method, 0, 0x5A21,
                               crc, comp, uncomp, len(name), len(extra), 0, 0, 0, 0x20, off) + name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(local), 0)
    return local + central + end
def upath(name, utf8):
    return struct.pack("<HHBI", 0x7075, 5 + len(utf8), 1, zlib.crc32(name)) + utf8
lies = {
    "stored-long": [{"name": b"ok.txt"}, {"name": b"h.bin", "data": b"hello world", "comp": 1000}],
    "stored-short": [{"name": b"h.bin", "data": b"hello world", "comp": 5}],
    "deflate-past-end": [{"name": b"h.bin", "data": b"abc" * 300, "method": 8, "comp": 2000}],
    "encrypted": [{"name": b"secret.txt", "data": b"noise", "flags": 1}],
    "deflate64": [{"name": b"d64.bin", "method": 9}],
    "devices": [{"name": n} for n in (b"CON", b"con.txt", b"sub/LPT1.log", b"aux .txt", b"NUL.tar.gz", b"com9", b"dir/Prn/x")],
    "overlap": [{"name": b"kernel.bin", "data": b"k" * 50000, "method": 8}] + [{"name": b"copy%d" % i, "data": b"k" * 50000, "method": 8, "same_as": 0} for i in range(10)],
    "unicode-path": [{"name": b"caf\x82.txt", "madeby": 0x0314, "extra": upath(b"caf\x82.txt", "日-café.txt".encode())}],
    "oem-dos": [{"name": b"\x84.txt", "madeby": 0x0014}],
    "duplicates": [{"name": b"dup.txt", "data": b"one"}, {"name": b"dup.txt", "data": b"two"}],
    "empty-file-and-folder": [{"name": b"empty.txt", "data": b""}, {"name": b"folder/", "data": b""}],
}
for label, entries in lies.items():
    open(os.path.join(out, "lie-%s.zip" % label), "wb").write(raw_zip(entries))
# A Zip64 locator that points at nothing, and an archive cut before its directory.
good = raw_zip([{"name": b"a.txt", "data": b"alpha"}, {"name": b"b.txt", "data": b"beta" * 100, "method": 8}])
locator = struct.pack("<IIQI", 0x07064B50, 0, 3, 1)
open(os.path.join(out, "lie-zip64-locator.zip"), "wb").write(good[:-22] + locator + good[-22:])
open(os.path.join(out, "no-directory.zip"), "wb").write(good[:good.index(b"PK\x01\x02")])
PY
seedsrc="$work/seedsrc"
mkdir -p "$seedsrc/sub/empty"
printf 'hello\n' > "$seedsrc/a.txt"
head -c 20000 /dev/urandom > "$seedsrc/sub/r.bin"
: > "$seedsrc/sub/e.txt"
if [ -x "$root/build/native/brvzip" ]; then "$root/build/native/brvzip" add "$work/corpus/engine.zip" "$seedsrc" || true; fi
if command -v zip >/dev/null; then (cd "$seedsrc" && zip -qr "$work/corpus/infozip.zip" .); fi

# Third-party archives seed it too, read where they lie (never copied into the project).
shared="${BRV_ZIP_CORPUS:-$root/../shared/zip-corpus}"
[ -d "$shared" ] || shared="$root/../../shared/zip-corpus"  # from a worktree beside the main checkout
extra=()
if [ -d "$shared" ]; then extra+=("$shared"); fi

# Run from inside the scratch folder, so that relative writes would show up there too.
# Freed memory is held back 32 MiB long instead of 256: still several times what one input
# allocates at most, so a use after free within an input is caught as before, while memory
# comes back warm instead of as fresh pages (the largest single cost of an input otherwise).
export ASAN_OPTIONS="quarantine_size_mb=32${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Inputs up to 128 KiB: past the end record's 64 KiB search window and the directory search's
# 64 KiB step, so every branch stays within reach, while an input's cost grows with its size.
# The only larger seeds (several MiB) lost their directories to any cut.
# The scheduler favours inputs that reach rarely seen features, and by default every feature
# seen fewer than 255 times counts as rare. With this engine's 12,000 features, the rare list
# then grows into the thousands, and searching it for each feature of each input took a third
# of all time. Up to 32 sightings still tells the rare features from the common ones.
# One fuzzer per core (up to four) on the same corpus: each writes what it finds there, and
# libFuzzer reads that folder again every second, so each takes up the others' finds. The
# inputs a run tries grow with the cores, with no change to what a single process does.
workers="$(nproc 2>/dev/null || echo 1)"
[ "$workers" -gt 4 ] && workers=4
for ((i = 0; i < workers; i++)); do
  (cd "$work/scratch" && exec "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=131072 -entropic_feature_frequency_threshold=32 -print_final_stats=1 \
    -artifact_prefix="$out/" "$work/corpus" "${extra[@]}" >"$out/fuzz-$i.log" 2>&1) &
  pids+=($!)
done
failed=0
for ((i = 0; i < workers; i++)); do
  status=0
  wait "${pids[$i]}" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "fuzz-zip: fuzzer $i failed (status $status); see $out/fuzz-$i.log and crash files in $out" >&2
    tail -40 "$out/fuzz-$i.log" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] || exit 1
# Nothing may appear outside the scratch folder: not beside it, not in the sentinel, not in /.
outside="$(find "$work" -mindepth 1 -maxdepth 1 ! -name scratch ! -name corpus ! -name sentinel ! -name seedsrc)"
if [ -n "$outside" ] || [ -n "$(ls -A "$work/sentinel")" ] || [ -n "$(ls -A "$work/scratch")" ] || [ -e /abs ] || [ -e /x ]; then
  echo "fuzz-zip: files were written outside the scratch folder:" >&2
  echo "$outside" >&2
  exit 1
fi
total=0
for ((i = 0; i < workers; i++)); do
  grep -E '^#[0-9]+.*DONE' "$out/fuzz-$i.log" | tail -1 | sed "s/^/fuzzer $i: /" || true
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/fuzz-$i.log")"
  total=$((total + ${runs:-0}))
done
echo "fuzz-zip: ok (${seconds}s, $workers fuzzers, $total inputs, $((total / seconds)) per second)"
