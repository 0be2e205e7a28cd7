#!/usr/bin/env python3
"""Generates a mail-like tree from a fixed seed: a few large message files of mail text with
base64 attachments, thousands of small messages, and empty folders.
Usage: make_tree.py TARGET [MEGABYTES]   (default about 300 MB)"""
import base64, os, random, sys

target = sys.argv[1]
megabytes = int(sys.argv[2]) if len(sys.argv) > 2 else 300
rng = random.Random(20251214)
words = ("backup restore mail folder message account inbox sent draft attachment meeting report "
         "invoice thanks regards please tomorrow project update schedule review question answer").split()


def text(n):
    out, size = [], 0
    while size < n:
        line = " ".join(rng.choice(words) for _ in range(rng.randint(6, 14))) + "\r\n"
        out.append(line)
        size += len(line)
    return "".join(out)


def message(body_bytes, attachment_bytes):
    head = ("From: person%d@example.org\r\nTo: you@example.org\r\nSubject: %s\r\n"
            "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
            % (rng.randint(1, 999), " ".join(rng.choice(words) for _ in range(5))))
    parts = [head, text(body_bytes)]
    if attachment_bytes:
        # Attachments are mostly compressed already: random bytes, base64-encoded.
        raw = rng.randbytes(attachment_bytes)
        parts.append("\r\n--b\r\nContent-Transfer-Encoding: base64\r\n\r\n")
        parts.append(base64.encodebytes(raw).decode().replace("\n", "\r\n"))
    parts.append("--b--\r\n")
    return "".join(parts).encode()


total = megabytes * 1024 * 1024
written = 0
# A few large mailbox files (about 60 % of the tree).
for i in range(6):
    path = os.path.join(target, "Mail", "account%d" % (i % 3), "messages%d.tbb" % i)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        goal = total * 0.1
        size = 0
        while size < goal:
            chunk = message(rng.randint(2000, 20000), rng.choice([0, 0, 30000, 200000]))
            f.write(chunk)
            size += len(chunk)
        written += size
# Thousands of small files.
n = 0
while written < total:
    path = os.path.join(target, "Mail", "account%d" % (n % 3), "folder%02d" % (n % 40), "msg%05d.eml" % n)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = message(rng.randint(500, 6000), rng.choice([0, 0, 0, 8000, 60000]))
    with open(path, "wb") as f:
        f.write(data)
    written += len(data)
    n += 1
for i in range(50):
    os.makedirs(os.path.join(target, "Mail", "empty%02d" % i, "inner"), exist_ok=True)
print("%d small files, %.0f MB" % (n, written / 1048576))
