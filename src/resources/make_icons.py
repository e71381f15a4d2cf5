#!/usr/bin/env python3
"""Draws the program's icons and writes them as .ico files (32-bit with alpha).

vlm.ico  the program: a clock face with a power mark
101-103  the traffic light: red, yellow, green lit
104      the alternate tray picture shown while a task runs

Run it again after changing a drawing; the .ico files are committed.
"""
import math
import os
import struct

SIZES = (16, 24, 32, 48, 64)


def blend(dst, src):
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa + da * (1 - sa)
    if a == 0:
        return (0, 0, 0, 0)
    mix = lambda s, d: (s * sa + d * da * (1 - sa)) / a
    return (mix(sr, dr), mix(sg, dg), mix(sb, db), a)


class Canvas:
    def __init__(self, size):
        self.n = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def shape(self, inside, colour, samples=4):
        """Fills the pixels where inside(x, y) holds (coordinates 0..1), antialiased."""
        n = self.n
        for y in range(n):
            for x in range(n):
                hit = 0
                for sy in range(samples):
                    for sx in range(samples):
                        u = (x + (sx + 0.5) / samples) / n
                        v = (y + (sy + 0.5) / samples) / n
                        hit += inside(u, v)
                if hit:
                    r, g, b = colour
                    cover = hit / (samples * samples)
                    self.px[y][x] = blend(self.px[y][x], (r, g, b, cover))

    def circle(self, cx, cy, r, colour):
        self.shape(lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r, colour)

    def ring(self, cx, cy, r0, r1, colour, gap=None):
        def inside(u, v):
            d = math.hypot(u - cx, v - cy)
            if not (r0 <= d <= r1):
                return False
            if gap:
                ang = math.degrees(math.atan2(u - cx, cy - v)) % 360
                return not (ang < gap or ang > 360 - gap)
            return True
        self.shape(inside, colour)

    def rect(self, x0, y0, x1, y1, colour, radius=0.0):
        def inside(u, v):
            if not (x0 <= u <= x1 and y0 <= v <= y1):
                return False
            if radius:
                cx = min(max(u, x0 + radius), x1 - radius)
                cy = min(max(v, y0 + radius), y1 - radius)
                return (u - cx) ** 2 + (v - cy) ** 2 <= radius * radius
            return True
        self.shape(inside, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        def inside(u, v):
            dx, dy = x1 - x0, y1 - y0
            t = max(0, min(1, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
            return math.hypot(u - (x0 + t * dx), v - (y0 + t * dy)) <= width / 2
        self.shape(inside, colour)

    def bmp_entry(self):
        n = self.n
        header = struct.pack('<IiiHHIIiiII', 40, n, n * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        rows = []
        for y in reversed(range(n)):
            row = b''
            for x in range(n):
                r, g, b, a = self.px[y][x]
                row += bytes((round(b), round(g), round(r), round(a * 255)))
            rows.append(row)
        mask_row = ((n + 31) // 32) * 4
        mask = b'\0' * (mask_row * n)
        return header + b''.join(rows) + mask


def write_ico(path, draw):
    images = []
    for n in SIZES:
        c = Canvas(n)
        draw(c)
        images.append((n, c.bmp_entry()))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in images:
        out += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(d for _, d in images)
    with open(path, 'wb') as f:
        f.write(out)


DARK = (40, 44, 52)
RED, AMBER, GREEN = (226, 52, 45), (245, 180, 30), (46, 184, 76)
DIM_RED, DIM_AMBER, DIM_GREEN = (90, 40, 38), (95, 80, 35), (35, 80, 45)


def program(c):
    c.circle(0.5, 0.5, 0.47, (30, 90, 170))
    c.circle(0.5, 0.5, 0.39, (245, 248, 252))
    for h in range(12):
        a = math.radians(h * 30)
        c.line(0.5 + 0.31 * math.sin(a), 0.5 - 0.31 * math.cos(a),
               0.5 + 0.36 * math.sin(a), 0.5 - 0.36 * math.cos(a), 0.04, (30, 90, 170))
    c.ring(0.5, 0.55, 0.14, 0.2, RED, gap=35)
    c.line(0.5, 0.28, 0.5, 0.5, 0.07, RED)


def traffic(lit):
    def draw(c):
        c.rect(0.26, 0.03, 0.74, 0.97, DARK, radius=0.12)
        lamps = [(0.19, RED, DIM_RED), (0.5, AMBER, DIM_AMBER), (0.81, GREEN, DIM_GREEN)]
        for i, (y, on, off) in enumerate(lamps):
            c.circle(0.5, y, 0.13, on if i == lit else off)
    return draw


def alternate(c):
    # The program's clock with its hand turned: the tray alternates the two pictures.
    c.circle(0.5, 0.5, 0.47, (30, 90, 170))
    c.circle(0.5, 0.5, 0.39, (255, 236, 170))
    c.line(0.5, 0.5, 0.5, 0.2, 0.08, DARK)
    c.line(0.5, 0.5, 0.72, 0.62, 0.08, DARK)
    c.circle(0.5, 0.5, 0.06, RED)


if __name__ == '__main__':
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'icons')
    os.makedirs(here, exist_ok=True)
    write_ico(os.path.join(here, 'vlm.ico'), program)
    write_ico(os.path.join(here, 'light_red.ico'), traffic(0))
    write_ico(os.path.join(here, 'light_yellow.ico'), traffic(1))
    write_ico(os.path.join(here, 'light_green.ico'), traffic(2))
    write_ico(os.path.join(here, 'tray_alternate.ico'), alternate)
