#!/usr/bin/env python3
"""Draws the tool-bar icons the program falls back on when the desktop's icon theme has none.

Plain Python (zlib only): shapes on a 24 x 24 grid, drawn four times finer and averaged down
so edges are smooth. Run from the repository root; writes src/ui/icons/*.png.
"""
import math
import struct
import zlib

N = 24
S = 4  # supersampling
W = N * S


class Icon:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * W for _ in range(W)]

    def _set(self, x, y, c):
        if 0 <= x < W and 0 <= y < W:
            self.px[y][x] = c

    def shape(self, inside, c, box=(0, 0, N, N)):
        x0, y0, x1, y1 = box
        for y in range(max(0, int(y0 * S) - 1), min(W, int(y1 * S) + 2)):
            for x in range(max(0, int(x0 * S) - 1), min(W, int(x1 * S) + 2)):
                if inside((x + 0.5) / S, (y + 0.5) / S):
                    self._set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        self.shape(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, c, (x0, y0, x1, y1))

    def frame(self, x0, y0, x1, y1, w, c):
        self.rect(x0, y0, x1, y0 + w, c)
        self.rect(x0, y1 - w, x1, y1, c)
        self.rect(x0, y0, x0 + w, y1, c)
        self.rect(x1 - w, y0, x1, y1, c)

    def poly(self, pts, c):
        def inside(x, y):
            n, hit = len(pts), False
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    hit = not hit
            return hit
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.shape(inside, c, (min(xs), min(ys), max(xs), max(ys)))

    def line(self, ax, ay, bx, by, w, c):
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        nx, ny = -dy / length * w / 2, dx / length * w / 2
        self.poly([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)], c)

    def circle(self, cx, cy, r, c):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c,
                   (cx - r, cy - r, cx + r, cy + r))

    def save(self, path):
        rows = []
        for y in range(N):
            row = bytearray([0])
            for x in range(N):
                acc = [0, 0, 0, 0]
                for sy in range(S):
                    for sx in range(S):
                        r, g, b, a = self.px[y * S + sy][x * S + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                a = acc[3]
                if a == 0:
                    row += bytes(4)
                else:
                    row += bytes([acc[0] // a, acc[1] // a, acc[2] // a, a // (S * S)])
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
        png += chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


INK = (60, 60, 70, 255)
PAPER = (255, 255, 255, 255)
BLUE = (40, 100, 190, 255)
GREEN = (40, 150, 60, 255)
YELLOW = (235, 190, 70, 255)
DARKYELLOW = (180, 130, 30, 255)
GREY = (150, 150, 160, 255)
RED = (200, 60, 50, 255)


def page(icon, lines=False):
    icon.poly([(5, 2), (15, 2), (20, 7), (20, 22), (5, 22)], INK)
    icon.poly([(6.2, 3.2), (14.4, 3.2), (18.8, 7.6), (18.8, 20.8), (6.2, 20.8)], PAPER)
    icon.poly([(14, 2.5), (19.5, 8), (14, 8)], INK)
    if lines:
        for y in (11, 14, 17):
            icon.rect(8, y, 17, y + 1, GREY)


def new_icon():
    i = Icon()
    page(i)
    i.circle(17, 17, 5.5, PAPER)
    i.rect(16, 12.5, 18, 21.5, GREEN)
    i.rect(12.5, 16, 21.5, 18, GREEN)
    return i


def open_icon():
    i = Icon()
    i.poly([(2, 5), (9, 5), (11, 7), (20, 7), (20, 20), (2, 20)], DARKYELLOW)
    i.poly([(5, 11), (23, 11), (20, 20), (2, 20)], YELLOW)
    return i


def add_icon():
    i = Icon()
    page(i, lines=True)
    i.circle(17, 17, 6, PAPER)
    i.circle(17, 17, 5, BLUE)
    i.rect(16.2, 13.5, 17.8, 20.5, PAPER)
    i.rect(13.5, 16.2, 20.5, 17.8, PAPER)
    return i


def floppy(i):
    i.poly([(3, 3), (18, 3), (21, 6), (21, 21), (3, 21)], BLUE)
    i.rect(6, 3, 17, 10, PAPER)
    i.rect(13, 4, 15.5, 9, BLUE)
    i.rect(6, 13, 18, 21, (225, 230, 240, 255))


def save_icon():
    i = Icon()
    floppy(i)
    return i


def save_as_icon():
    i = Icon()
    floppy(i)
    i.line(11, 21, 21.5, 10.5, 3.4, PAPER)
    i.line(12, 20, 21, 11, 2, DARKYELLOW)
    i.poly([(10, 22), (10.6, 19.4), (12.6, 21.4)], INK)
    return i


def print_icon():
    i = Icon()
    i.rect(6, 2, 18, 9, PAPER)
    i.frame(6, 2, 18, 9, 1.2, INK)
    i.poly([(2, 8), (22, 8), (22, 18), (2, 18)], GREY)
    i.frame(2, 8, 22, 18, 1.2, INK)
    i.circle(18.5, 11, 1, GREEN)
    i.rect(6, 14, 18, 22, PAPER)
    i.frame(6, 14, 18, 22, 1.2, INK)
    i.rect(8, 17, 16, 18, GREY)
    i.rect(8, 19.5, 14, 20.5, GREY)
    return i


def details_icon():
    i = Icon()
    page(i, lines=True)
    i.circle(17, 17, 6, PAPER)
    i.circle(17, 17, 5, BLUE)
    i.circle(17, 14.3, 1, PAPER)
    i.rect(16.2, 16, 17.8, 20.2, PAPER)
    return i


def settings_icon():
    # Three sliders: the usual picture for settings.
    i = Icon()
    for y, knob in ((5, 15), (12, 8), (19, 13)):
        i.rect(3, y - 1, 21, y + 1, INK)
        i.circle(knob, y, 3, PAPER)
        i.circle(knob, y, 2.3, BLUE)
    return i


def spreadsheet_icon():
    i = Icon()
    i.rect(3, 3, 19, 21, PAPER)
    i.frame(3, 3, 19, 21, 1.2, GREEN)
    i.rect(3, 3, 19, 7, GREEN)
    for x in (8.5, 13.5):
        i.rect(x, 7, x + 1, 21, GREEN)
    for y in (11, 15):
        i.rect(3, y, 19, y + 1, GREEN)
    # The arrow into the table.
    i.line(14, 17, 22, 17, 2.2, INK)
    i.poly([(13, 17), (17, 13.5), (17, 20.5)], INK)
    return i


ICONS = {
    "document-new": new_icon,
    "document-open": open_icon,
    "document-import": add_icon,
    "document-save": save_icon,
    "document-save-as": save_as_icon,
    "document-print": print_icon,
    "document-properties": details_icon,
    "preferences-system": settings_icon,
    "x-office-spreadsheet": spreadsheet_icon,
}

if __name__ == "__main__":
    for name, draw in ICONS.items():
        draw().save("src/ui/icons/%s.png" % name)
