#!/usr/bin/env python3
"""Generates a tree of many small files from a fixed seed: FOLDERS folders of FILES files of
about 100 bytes each (default 100 x 500 = 50,000 files), the shape of a mail folder of single
messages or a program's settings.
Usage: make_small_tree.py TARGET [FOLDERS] [FILES]"""
import os, random, sys

target = sys.argv[1]
folders = int(sys.argv[2]) if len(sys.argv) > 2 else 100
files = int(sys.argv[3]) if len(sys.argv) > 3 else 500
rng = random.Random(20251215)
words = "mail backup folder message account inbox sent draft note flag read reply".split()
for f in range(folders):
    folder = os.path.join(target, "folder%03d" % f)
    os.makedirs(folder, exist_ok=True)
    for i in range(files):
        line = " ".join(rng.choice(words) for _ in range(rng.randint(12, 20)))
        with open(os.path.join(folder, "msg%04d.eml" % i), "w") as out:
            out.write(line[:rng.randint(80, 120)] + "\n")
print("%d files in %d folders" % (folders * files, folders))
