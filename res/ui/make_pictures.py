#!/usr/bin/env python3
"""Draws the pictures of Brimvault's windows as BMP files next to this script.

Everything is drawn here from simple shapes, smoothed by sampling each pixel 4 x 4 times.
Pictures with a transparent part use magenta (255, 0, 255) for it; their edges are smoothed
against the window colour they stand on. Run it again after a change; the BMPs are committed.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
WINDOW = (243, 243, 243)
ACCENT = (53, 95, 132)
MAGENTA = (255, 0, 255)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def shape(self, inside, colour, under=None, samples=4):
        """Paints `colour` where inside(x, y) holds, smoothing the edge against what is there."""
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples):
                            hits += 1
                if hits:
                    base = self.px[y][x]
                    if base == MAGENTA:
                        base = under or WINDOW
                        if hits < samples * samples // 3:
                            continue
                    c = colour(x, y) if callable(colour) else colour
                    self.px[y][x] = mix(base, c, hits / (samples * samples))

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.px[y][x] = colour(x, y) if callable(colour) else colour

    def save(self, name):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in reversed(range(self.h)):
            line = bytearray()
            for r, g, b in self.px[y]:
                line += bytes((b, g, r))
            data += line + b"\0" * (row - len(line))
        write_bmp(name, self.w, self.h, 24, b"", bytes(data))


def write_bmp(name, w, h, bits, palette, pixels):
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette) // 4 if palette else 0, 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + palette + pixels)


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2
    return inside


def header_band(c, height, top=(255, 255, 255), bottom=(231, 236, 242)):
    c.rect(0, 0, c.w, height, lambda x, y: mix(top, bottom, y / max(1, height - 1)))
    c.rect(0, height, c.w, height + 1, (196, 208, 220))


def envelope(c, x0, y0, x1, y1, paper, ink, under):
    c.shape(rounded_rect(x0, y0, x1, y1, 1.5), paper, under)
    mx = (x0 + x1) / 2
    my = y0 + (y1 - y0) * 0.55
    c.shape(segment(x0 + 1, y0 + 1, mx, my, max(1.2, (x1 - x0) / 14)), ink, under)
    c.shape(segment(x1 - 1, y0 + 1, mx, my, max(1.2, (x1 - x0) / 14)), ink, under)


def main_background():
    c = Canvas(522, 235, WINDOW)
    header_band(c, 38)
    # A quiet line above the command buttons.
    c.rect(16, 186, 506, 187, (222, 227, 233))
    c.save("bg_main.bmp")


def footer():
    c = Canvas(522, 14, ACCENT)
    c.rect(0, 0, 522, 14, lambda x, y: mix((60, 104, 143), (37, 68, 98), y / 13))
    c.save("footer.bmp")


def line():
    c = Canvas(1, 1, (160, 178, 196))
    c.save("line.bmp")


def logo():
    c = Canvas(32, 32, MAGENTA)
    c.shape(rounded_rect(1, 1, 31, 31, 7), lambda x, y: mix((72, 122, 166), (37, 68, 98), y / 31), (255, 255, 255))
    envelope(c, 7, 10, 25, 23, (255, 255, 255), (72, 122, 166), (255, 255, 255))
    c.save("logo.bmp")


def decoration():
    # A vault door seen from the front, with a letter in its middle.
    c = Canvas(161, 146, MAGENTA)
    cx, cy = 80.5, 73
    c.shape(lambda x, y: math.hypot(x - cx, y - cy) <= 66, (226, 233, 241))
    c.shape(lambda x, y: 58 <= math.hypot(x - cx, y - cy) <= 66, (201, 214, 228))
    c.shape(lambda x, y: math.hypot(x - cx, y - cy) <= 44, (236, 241, 246))
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        c.shape(segment(cx + 46 * math.cos(a), cy + 46 * math.sin(a), cx + 56 * math.cos(a), cy + 56 * math.sin(a), 5),
                (189, 204, 220))
    c.shape(lambda x, y: 42 <= math.hypot(x - cx, y - cy) <= 45, (201, 214, 228))
    envelope(c, cx - 24, cy - 16, cx + 24, cy + 16, (255, 255, 255), (150, 176, 202), (236, 241, 246))
    c.save("decor.bmp")


def flag_de():
    c = Canvas(18, 12, (0, 0, 0))
    c.rect(0, 4, 18, 8, (221, 0, 0))
    c.rect(0, 8, 18, 12, (255, 206, 0))
    c.save("flag_de.bmp")


def flag_en():
    c = Canvas(20, 12, (1, 33, 105))
    for a, b in (((0, 0), (20, 12)), ((20, 0), (0, 12))):
        c.shape(segment(a[0], a[1], b[0], b[1], 2.6), (255, 255, 255), samples=3)
        c.shape(segment(a[0], a[1], b[0], b[1], 0.9), (200, 16, 46), samples=3)
    c.rect(8, 0, 12, 12, (255, 255, 255))
    c.rect(0, 4, 20, 8, (255, 255, 255))
    c.rect(9, 0, 11, 12, (200, 16, 46))
    c.rect(0, 5, 20, 7, (200, 16, 46))
    c.save("flag_en.bmp")


def donate():
    # A heart.
    c = Canvas(13, 16, MAGENTA)
    def heart(x, y):
        u = (x - 6.5) / 6.0
        v = (8.5 - y) / 6.0
        return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0
    c.shape(heart, (204, 52, 64), WINDOW)
    c.save("donate.bmp")


def arrow(name, pointing_right):
    # 8 x 100, 256 colours: a tab with a small chevron.
    w, h = 8, 100
    c = Canvas(w, h, MAGENTA)
    c.shape(rounded_rect(0, 0, 11, 100, 4), lambda x, y: mix((72, 122, 166), (44, 80, 114), y / 99), WINDOW)
    mid = 50
    tip, back = (5.8, 2.2) if pointing_right else (2.2, 5.8)
    c.shape(segment(back, mid - 4, tip, mid, 1.4), (255, 255, 255), WINDOW)
    c.shape(segment(tip, mid, back, mid + 4, 1.4), (255, 255, 255), WINDOW)
    colours = []
    for row in c.px:
        for p in row:
            if p not in colours:
                colours.append(p)
    assert len(colours) <= 256
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours) + b"\0" * 4 * (256 - len(colours))
    row = (w + 3) & ~3
    data = bytearray()
    for y in reversed(range(h)):
        line = bytes(colours.index(p) for p in c.px[y])
        data += line + b"\0" * (row - len(line))
    write_bmp(name, w, h, 8, palette, bytes(data))


def settings_background():
    c = Canvas(450, 202, WINDOW)
    header_band(c, 21)
    c.rect(20, 84, 330, 85, (222, 227, 233))
    c.rect(20, 160, 330, 161, (222, 227, 233))
    for x0, y0, x1, y1 in ((0, 0, 450, 1), (0, 201, 450, 202), (449, 0, 450, 202)):
        c.rect(x0, y0, x1, y1, (160, 178, 196))
    c.save("bg_settings.bmp")


def config():
    # A gear.
    c = Canvas(99, 99, MAGENTA)
    cx = cy = 49.5
    def gear(x, y):
        r = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        tooth = 0.5 + 0.5 * math.copysign(1, math.cos(a * 8))
        return r <= 36 + 8 * tooth and r >= 15
    c.shape(gear, (205, 217, 230))
    c.shape(lambda x, y: 15 <= math.hypot(x - cx, y - cy) <= 27, (222, 231, 240))
    c.save("config.bmp")


def progress_background():
    c = Canvas(312, 128, (255, 255, 255))
    header_band(c, 20)
    for x0, y0, x1, y1 in ((0, 0, 312, 1), (0, 127, 312, 128), (0, 0, 1, 128), (311, 0, 312, 128)):
        c.rect(x0, y0, x1, y1, ACCENT)
    c.save("bg_progress.bmp")


for draw in (main_background, footer, line, logo, decoration, flag_de, flag_en, donate, settings_background,
             config, progress_background):
    draw()
arrow("m_open.bmp", True)
arrow("m_close.bmp", False)
