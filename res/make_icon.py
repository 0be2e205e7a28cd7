#!/usr/bin/env python3
"""Draws the program icon (a blue vault door with a white envelope) into brimvault.ico.

Pure Python so that it runs anywhere; the generated file is committed beside this script.
"""
import math
import struct
import sys

BLUE = (53, 95, 132)
DARK = (30, 58, 84)
GOLD = (226, 178, 64)
WHITE = (250, 250, 250)


def shade(px, py, size):
    """Colour and coverage of one point in unit coordinates (0..1)."""
    x, y = px / size, py / size
    # Rounded square body.
    r = 0.18
    dx = max(abs(x - 0.5) - (0.5 - r - 0.03), 0)
    dy = max(abs(y - 0.5) - (0.5 - r - 0.03), 0)
    if math.hypot(dx, dy) > r:
        return None
    # Envelope in the middle.
    if 0.24 <= x <= 0.76 and 0.34 <= y <= 0.68:
        ex, ey = (x - 0.24) / 0.52, (y - 0.34) / 0.34
        on_flap = abs(ey - 0.55 * (1 - abs(ex - 0.5) * 2)) < 0.09
        border = ex < 0.06 or ex > 0.94 or ey < 0.09 or ey > 0.91
        return DARK if (on_flap or border) else WHITE
    # Gold dial ring at the bottom edge of the door.
    d = math.hypot(x - 0.5, y - 0.84)
    if 0.045 < d < 0.085:
        return GOLD
    # Body with a soft vertical gradient and a darker rim.
    rim = math.hypot(dx, dy) > r - 0.06 or abs(x - 0.5) > 0.42 or abs(y - 0.5) > 0.42
    t = y
    base = tuple(int(c * (1.08 - 0.25 * t)) for c in BLUE)
    return DARK if rim else tuple(min(255, c) for c in base)


def render(size, samples=4):
    pixels = []
    for row in range(size):
        line = []
        for col in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    c = shade(col + (sx + 0.5) / samples, row + (sy + 0.5) / samples, size)
                    if c:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                line.append((acc[2] // hits, acc[1] // hits, acc[0] // hits, 255 * hits // (samples * samples)))
            else:
                line.append((0, 0, 0, 0))
        pixels.append(line)
    return pixels


def dib(size):
    pixels = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = b''.join(bytes(p) for row in reversed(pixels) for p in row)
    mask_row = ((size + 31) // 32) * 4
    mask = b'\0' * (mask_row * size)
    return header + body + mask


def main(path):
    sizes = [16, 24, 32, 48]
    images = [dib(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'brimvault.ico')
