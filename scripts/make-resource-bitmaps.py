#!/usr/bin/env python3
"""Makes the program's monochrome bitmap resources and their contact sheets.

    python3 scripts/make-resource-bitmaps.py            write the PBM files and the sheets
    python3 scripts/make-resource-bitmaps.py --check    only compare with the committed PBMs
    python3 scripts/make-resource-bitmaps.py --list     print the symbol numbers and names
    python3 scripts/make-resource-bitmaps.py --search-nudges
        look for small shifts that keep the symbols distinct when shrunk (the NUDGES table)

Writes src/resources/bitmaps/*.pbm (plain PBM, 1 = black ink): the 220 chart symbols
symbol_1..symbol_220 (40 x 40), the tool pictures tool_1..tool_22 (23 x 23), the spare tile
blank_tool (24 x 24), the palette arrows arrow_1..arrow_4 (23 x 23), the program icon xicon
(64 x 64) and the wait cursor waitcursor with its mask waitcursor_mask (32 x 32); and the contact sheets docs/symbols.png, docs/symbols-small.png and
docs/tool-pictures.png. Every run prints how distinct the symbols stay after nearest-neighbour
shrinking to the sizes the design window shows them at. The build embeds the committed files;
it never runs this script.

Shapes are drawn here with a small supersampling rasteriser. Letters, digits, Greek letters and
some pictograms come from DejaVu Sans Bold (fonts-dejavu-core) through ImageMagick's convert,
so their pixels depend on that font; --check tells whether a machine reproduces the files.
"""

import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "src", "resources", "bitmaps")
DOCS_DIR = os.path.join(ROOT, "docs")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

SS = 4  # samples per pixel along each axis
SYMBOL_SIZE = 40


# --------------------------------------------------------------------------------------------
# Rasteriser: a square canvas of size x size pixels, sampled SS x SS times per pixel.
# Coordinates are pixels as floats, (0, 0) the top-left corner of the top-left pixel.


class Canvas:
    def __init__(self, size=SYMBOL_SIZE):
        self.size = size
        self.n = size * SS
        self.s = [bytearray(self.n) for _ in range(self.n)]

    # Nonzero-winding polygon fill; ink 1 paints black, 0 paints white.
    def poly(self, pts, ink=1):
        n = self.n
        edges = []
        for i in range(len(pts)):
            x0, y0 = pts[i]
            x1, y1 = pts[(i + 1) % len(pts)]
            if y0 != y1:
                edges.append((x0 * SS, y0 * SS, x1 * SS, y1 * SS))
        for j in range(n):
            y = j + 0.5
            xs = []
            for x0, y0, x1, y1 in edges:
                if (y0 <= y < y1) or (y1 <= y < y0):
                    x = x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                    xs.append((x, 1 if y1 > y0 else -1))
            if not xs:
                continue
            xs.sort()
            row = self.s[j]
            wind = 0
            for k in range(len(xs) - 1):
                wind += xs[k][1]
                if wind != 0:
                    a = max(0, math.ceil(xs[k][0] - 0.5))
                    b = min(n, math.ceil(xs[k + 1][0] - 0.5))
                    for i in range(a, b):
                        row[i] = ink
        return self

    def ellipse(self, cx, cy, rx, ry, ink=1):
        n = self.n
        for j in range(n):
            dy = (j + 0.5) / SS - cy
            if abs(dy) >= ry:
                continue
            half = rx * math.sqrt(1 - (dy / ry) ** 2)
            a = max(0, math.ceil((cx - half) * SS - 0.5))
            b = min(n, math.ceil((cx + half) * SS - 0.5))
            row = self.s[j]
            for i in range(a, b):
                row[i] = ink
        return self

    def disc(self, cx, cy, r, ink=1):
        return self.ellipse(cx, cy, r, r, ink)

    def ring(self, cx, cy, r, w, ink=1):
        self.disc(cx, cy, r, ink)
        return self.disc(cx, cy, r - w, 1 - ink)

    def rect(self, x0, y0, x1, y1, ink=1):
        return self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], ink)

    def frame(self, x0, y0, x1, y1, w, ink=1):
        self.rect(x0, y0, x1, y1, ink)
        return self.rect(x0 + w, y0 + w, x1 - w, y1 - w, 1 - ink)

    # A stroke of width w; caps "butt", "square" or "round".
    def line(self, x0, y0, x1, y1, w, ink=1, cap="butt"):
        dx, dy = x1 - x0, y1 - y0
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        if cap == "square":
            x0, y0, x1, y1 = x0 - ux * w / 2, y0 - uy * w / 2, x1 + ux * w / 2, y1 + uy * w / 2
        nx, ny = -uy * w / 2, ux * w / 2
        self.poly([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)],
                  ink)
        if cap == "round":
            self.disc(x0, y0, w / 2, ink)
            self.disc(x1, y1, w / 2, ink)
        return self

    def polyline(self, pts, w, ink=1, cap="round"):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], w, ink, "butt")
        for p in pts[1:-1]:
            self.disc(p[0], p[1], w / 2, ink)
        if cap == "round":
            self.disc(pts[0][0], pts[0][1], w / 2, ink)
            self.disc(pts[-1][0], pts[-1][1], w / 2, ink)
        return self

    # A thick arc of outer radius r from angle a0 to a1 (degrees, counter-clockwise, 0 = east).
    def arc(self, cx, cy, r, w, a0, a1, ink=1):
        steps = max(8, int(abs(a1 - a0) / 4))
        outer, inner = [], []
        for k in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * k / steps)
            outer.append((cx + r * math.cos(a), cy - r * math.sin(a)))
            inner.append((cx + (r - w) * math.cos(a), cy - (r - w) * math.sin(a)))
        return self.poly(outer + inner[::-1], ink)

    # A regular polygon with k corners on radius r, the first at angle a (degrees, 90 = up).
    def ngon(self, cx, cy, r, k, a=90, ink=1):
        return self.poly(ngon_points(cx, cy, r, k, a), ink)

    def star(self, cx, cy, r_out, r_in, k, a=90, ink=1):
        pts = []
        for i in range(2 * k):
            r = r_out if i % 2 == 0 else r_in
            t = math.radians(a + 180 * i / k)
            pts.append((cx + r * math.cos(t), cy - r * math.sin(t)))
        return self.poly(pts, ink)

    # A font glyph fitted, aspect kept, into the box and centred there. grow widens the strokes
    # by that many pixels on each side.
    def glyph(self, text, box, ink=1, grow=0.0, font=FONT):
        x0, y0, x1, y1 = box
        w, h = round((x1 - x0) * SS), round((y1 - y0) * SS)
        img = render_glyph(text, w, h, grow, font)
        gw, gh, px = img
        ox = round(x0 * SS + (w - gw) / 2)
        oy = round(y0 * SS + (h - gh) / 2)
        for j in range(gh):
            yy = oy + j
            if not 0 <= yy < self.n:
                continue
            row = self.s[yy]
            for i in range(gw):
                if px[j * gw + i] < 128 and 0 <= ox + i < self.n:
                    row[ox + i] = ink
        return self

    # Ink wherever inside(x, y) holds at a sample centre.
    def mask(self, inside, ink=1):
        for j in range(self.n):
            y = (j + 0.5) / SS
            row = self.s[j]
            for i in range(self.n):
                if inside((i + 0.5) / SS, y):
                    row[i] = ink
        return self

    def pixels(self):
        """The canvas as rows of 0/1 (1 = ink): ink where at least half the samples are."""
        half = SS * SS / 2
        out = []
        for y in range(self.size):
            rows = self.s[y * SS:(y + 1) * SS]
            line = []
            for x in range(self.size):
                c = sum(sum(r[x * SS:(x + 1) * SS]) for r in rows)
                line.append(1 if c >= half else 0)
            out.append(line)
        return out


def ngon_points(cx, cy, r, k, a=90):
    pts = []
    for i in range(k):
        t = math.radians(a + 360 * i / k)
        pts.append((cx + r * math.cos(t), cy - r * math.sin(t)))
    return pts


_glyph_cache = {}


def render_glyph(text, w, h, grow, font):
    key = (text, w, h, grow, font)
    if key in _glyph_cache:
        return _glyph_cache[key]
    cmd = ["convert", "-background", "white", "-fill", "black", "-font", font, "-pointsize", "400",
           "label:" + text.replace("%", "%%"), "-trim", "+repage", "-resize", f"{w}x{h}"]
    if grow > 0:
        # Eroding the white background by a disc thickens the black strokes.
        cmd += ["-morphology", "Erode", f"Disk:{grow * SS:.1f}"]
    cmd += ["-depth", "8", "pgm:-"]
    data = subprocess.run(cmd, check=True, capture_output=True).stdout
    magic, dims, maxval, px = data.split(b"\n", 3)
    gw, gh = map(int, dims.split())
    assert magic == b"P5" and maxval == b"255" and len(px) == gw * gh, text
    _glyph_cache[key] = (gw, gh, px)
    return _glyph_cache[key]


# --------------------------------------------------------------------------------------------
# The chart symbols. Each maker draws one 40 x 40 symbol on a fresh canvas. Strokes are at
# least 6 pixels wide and gaps as wide, so that a symbol stays readable when a cell is small.

C = 20.0  # centre
W = 7.0  # standard stroke


def sym(fn):
    """A symbol maker: make(nudge) draws the symbol shifted by nudge = (dx, dy) pixels, or None
    when the shift would push ink over the edge."""
    def make(nudge=(0, 0)):
        c = Canvas()
        fn(c)
        p = c.pixels()
        return shifted(p, *nudge) if fits_shift(p, *nudge) else None
    make.__name__ = fn.__name__
    return make


def framed(fn):
    """A maker whose frame stays put: the nudge moves only what fn(c, dx, dy) draws inside."""
    def make(nudge=(0, 0)):
        if max(abs(nudge[0]), abs(nudge[1])) > 2:
            return None
        c = Canvas()
        fn(c, *nudge)
        return c.pixels()
    make.__name__ = fn.__name__
    return make


def letter(ch, box=(3, 4, 37, 36), grow=0.0):
    @sym
    def draw(c):
        c.glyph(ch, box, grow=grow)
    draw.__name__ = "letter_" + ch
    return draw


def glyph_symbol(ch, box=(3, 3, 37, 37), grow=0.0, name=None):
    @sym
    def draw(c):
        c.glyph(ch, box, grow=grow)
    draw.__name__ = name or ("glyph_" + ch)
    return draw


def digit_in_circle(d):
    @framed
    def draw(c, dx, dy):
        c.ring(C, C, 19.5, 5)
        c.glyph(d, (11 + dx, 8 + dy, 29 + dx, 32 + dy), grow=0.6)
    draw.__name__ = "circled_" + d
    return draw


def digit_in_box(d):
    @framed
    def draw(c, dx, dy):
        c.frame(1, 1, 39, 39, 5)
        c.glyph(d, (11 + dx, 9 + dy, 29 + dx, 31 + dy), grow=0.3)
    draw.__name__ = "boxed_" + d
    return draw


def digit_on_square(d):
    @framed
    def draw(c, dx, dy):
        c.rect(1, 1, 39, 39)
        c.glyph(d, (9 + dx, 5 + dy, 31 + dx, 35 + dy), ink=0, grow=0.8)
    draw.__name__ = "block_" + d
    return draw


# The five symbols with fixed meaning.
@sym
def solid_square(c):
    c.rect(0, 0, 40, 40)


@sym
def solid_disc(c):
    c.disc(C, C, 20)


@sym
def solid_triangle_down(c):
    c.poly([(1, 3), (39, 3), (20, 37)])


@sym
def outlined_diamond(c):
    c.poly([(20, 0), (40, 20), (20, 40), (0, 20)])
    c.poly([(20, 10), (30, 20), (20, 30), (10, 20)], 0)


@sym
def solid_diamond(c):
    c.poly([(20, 0), (40, 20), (20, 40), (0, 20)])


FIXED = [solid_square, solid_disc, solid_triangle_down, outlined_diamond, solid_diamond]


# Geometric shapes, most distinct first.
@sym
def square_frame(c):
    c.frame(1, 1, 39, 39, W)


@sym
def ring(c):
    c.ring(C, C, 19.5, W)


@sym
def triangle_up(c):
    c.poly([(1, 37), (39, 37), (20, 3)])


@sym
def plus(c):
    c.rect(15, 1, 25, 39)
    c.rect(1, 15, 39, 25)


@sym
def saltire(c):
    c.line(4, 4, 36, 36, 9, cap="square")
    c.line(36, 4, 4, 36, 9, cap="square")


@sym
def triangle_left(c):
    c.poly([(37, 1), (37, 39), (3, 20)])


@sym
def triangle_right(c):
    c.poly([(3, 1), (3, 39), (37, 20)])


@sym
def square_dot(c):
    c.frame(1, 1, 39, 39, 6)
    c.rect(14, 14, 26, 26)


@sym
def bullseye(c):
    c.ring(C, C, 19.5, 6)
    c.disc(C, C, 6)


@sym
def corner_upper_left(c):
    c.poly([(1, 1), (39, 1), (1, 39)])


@sym
def corner_lower_right(c):
    c.poly([(39, 1), (39, 39), (1, 39)])


@sym
def corner_upper_right(c):
    c.poly([(1, 1), (39, 1), (39, 39)])


@sym
def corner_lower_left(c):
    c.poly([(1, 1), (1, 39), (39, 39)])


@sym
def half_disc_up(c):
    c.poly([(1, 28)] + [(20 - 19 * math.cos(math.radians(a)), 28 - 19 * math.sin(math.radians(a)))
                        for a in range(0, 181, 5)])


@sym
def half_disc_down(c):
    c.poly([(1, 12)] + [(20 - 19 * math.cos(math.radians(a)), 12 + 19 * math.sin(math.radians(a)))
                        for a in range(0, 181, 5)])


@sym
def half_disc_left(c):
    c.poly([(28, 1)] + [(28 - 19 * math.sin(math.radians(a)), 20 - 19 * math.cos(math.radians(a)))
                        for a in range(0, 181, 5)])


@sym
def half_disc_right(c):
    c.poly([(12, 1)] + [(12 + 19 * math.sin(math.radians(a)), 20 - 19 * math.cos(math.radians(a)))
                        for a in range(0, 181, 5)])


@sym
def square_left_half(c):
    c.frame(1, 1, 39, 39, 5)
    c.rect(1, 1, 20, 39)


@sym
def square_top_half(c):
    c.frame(1, 1, 39, 39, 5)
    c.rect(1, 1, 39, 20)


@sym
def stripes_horizontal(c):
    for y in (2, 16, 30):
        c.rect(1, y, 39, y + 8)


@sym
def stripes_vertical(c):
    for x in (2, 16, 30):
        c.rect(x, 1, x + 8, 39)


@sym
def checker(c):
    c.rect(1, 1, 20, 20)
    c.rect(20, 20, 39, 39)


@sym
def checker_other(c):
    c.rect(20, 1, 39, 20)
    c.rect(1, 20, 20, 39)


@sym
def four_dots(c):
    for x in (10, 30):
        for y in (10, 30):
            c.disc(x, y, 7.5)


@sym
def three_dots(c):
    c.disc(20, 9, 7.5)
    c.disc(9, 30, 7.5)
    c.disc(31, 30, 7.5)


@sym
def small_square(c):
    c.rect(7, 7, 33, 33)


@sym
def small_disc(c):
    c.disc(C, C, 10.5)


@sym
def hexagon(c):
    c.ngon(C, C, 20, 6, 0)


@sym
def hexagon_outline(c):
    c.ngon(C, C, 20, 6, 0)
    c.ngon(C, C, 12, 6, 0, ink=0)


@sym
def pentagon(c):
    c.ngon(C, 21.5, 20, 5, 90)


@sym
def octagon_outline(c):
    c.ngon(C, C, 21, 8, 22.5)
    c.ngon(C, C, 11, 8, 22.5, ink=0)


@sym
def four_point_star(c):
    c.star(C, C, 20, 6, 4)


@sym
def hourglass(c):
    c.poly([(2, 1), (38, 1), (2, 39), (38, 39)])


@sym
def bowtie(c):
    c.poly([(1, 2), (1, 38), (39, 2), (39, 38)])


@sym
def circle_saltire(c):
    c.ring(C, C, 19.5, 7.5)
    d = 13.5 * 0.72  # the strokes end inside the ring
    c.line(C - d, C - d, C + d, C + d, 6)
    c.line(C + d, C - d, C - d, C + d, 6)


@sym
def circle_plus(c):
    c.ring(C, C, 19.5, 5)
    c.rect(17, 2, 23, 38)
    c.rect(2, 17, 38, 23)


@sym
def square_saltire(c):
    c.frame(1, 1, 39, 39, 5)
    c.line(4, 4, 36, 36, 6)
    c.line(36, 4, 4, 36, 6)


@sym
def square_plus(c):
    c.frame(1, 1, 39, 39, 5)
    c.rect(17, 1, 23, 39)
    c.rect(1, 17, 39, 23)


@sym
def diamond_dot(c):
    c.poly([(20, 0), (40, 20), (20, 40), (0, 20)])
    c.poly([(20, 8), (32, 20), (20, 32), (8, 20)], 0)
    c.rect(16, 16, 24, 24)


@sym
def square_bar(c):
    c.frame(1, 1, 39, 39, 5)
    c.rect(1, 16, 39, 24)


@sym
def ellipse_wide(c):
    c.ellipse(C, C, 19.5, 11)


@sym
def stripes_diagonal(c):
    for k in (-24, 0, 24):
        c.line(k - 4, -4, k + 44, 44, 8)


@sym
def wave(c):
    pts = [(x, 20 - 11 * math.sin(x / 40 * 2 * math.pi)) for x in range(3, 38, 2)]
    c.polyline(pts, 8)


@sym
def zigzag(c):
    c.polyline([(4, 28), (12, 12), (20, 28), (28, 12), (36, 28)], 7)


@sym
def triangle_dot(c):
    c.poly([(1, 37), (39, 37), (20, 2)])
    c.poly([(11, 32), (29, 32), (20, 14)], 0)
    c.disc(20, 26, 3.5)


@sym
def bar(c):
    c.rect(1, 13, 39, 27)


@sym
def equals(c):
    c.rect(1, 5, 39, 15)
    c.rect(1, 25, 39, 35)


@sym
def arch(c):
    c.poly([(1, 39), (1, 20)] + [(20 - 19 * math.cos(math.radians(a)),
                                  20 - 19 * math.sin(math.radians(a))) for a in range(0, 181, 5)]
           + [(39, 39), (29, 39), (29, 20)] +
           [(20 + 9 * math.cos(math.radians(a)), 20 - 9 * math.sin(math.radians(a)))
            for a in range(0, 181, 5)] + [(11, 39)])


@sym
def concentric_squares(c):
    c.frame(1, 1, 39, 39, 5)
    c.frame(11, 11, 29, 29, 5)


@sym
def triangle_down_outline(c):
    c.poly([(1, 3), (39, 3), (20, 37)])
    c.poly([(12, 9), (28, 9), (20, 24)], 0)


@sym
def square_hole(c):
    c.rect(1, 1, 39, 39)
    c.disc(C, C, 10, 0)


@sym
def disc_hole(c):
    c.disc(C, C, 20)
    c.rect(16, 16, 24, 24, 0)


@sym
def square_vbar(c):
    c.frame(1, 1, 39, 39, 5)
    c.rect(16, 1, 24, 39)


@sym
def pacman(c):
    c.disc(C, C, 19.5)
    c.poly([(20, 20), (40, 6), (40, 34)], 0)


@sym
def hexagram(c):
    c.ngon(C, C, 20, 3, 90)
    c.ngon(C, C, 20, 3, 270)


@sym
def brackets(c):
    c.poly([(1, 1), (13, 1), (13, 7), (7, 7), (7, 33), (13, 33), (13, 39), (1, 39)])
    c.poly([(39, 1), (27, 1), (27, 7), (33, 7), (33, 33), (27, 33), (27, 39), (39, 39)])


@sym
def ring_quarters(c):
    c.disc(C, C, 20)
    c.rect(0, 0, 20, 20, 0)
    c.rect(20, 20, 40, 40, 0)


GEOMETRIC = [square_frame, ring, triangle_up, plus, saltire, triangle_left, triangle_right,
             square_dot, bullseye, corner_upper_left, corner_lower_right, half_disc_up,
             half_disc_down, corner_upper_right, corner_lower_left, half_disc_left,
             half_disc_right, square_left_half, square_top_half, stripes_horizontal,
             stripes_vertical, checker, checker_other, four_dots, three_dots, small_square,
             small_disc, hexagon, hexagon_outline, pentagon, octagon_outline, four_point_star,
             hourglass, bowtie, circle_saltire, circle_plus, square_saltire, square_plus,
             diamond_dot, square_bar, square_vbar, ellipse_wide, stripes_diagonal, wave, zigzag,
             triangle_dot, bar, equals, arch, concentric_squares, triangle_down_outline,
             square_hole, disc_hole, brackets, ring_quarters, pacman, hexagram]


# Arrows: a shaft with a head, pointing at angle a (degrees, 0 = right, 90 = up).
def arrow(a, name):
    @sym
    def draw(c):
        pts = [(-17, -4), (2, -4), (2, -14), (18, 0), (2, 14), (2, 4), (-17, 4)]
        t = math.radians(a)
        ca, sa = math.cos(t), math.sin(t)
        c.poly([(C + x * ca + y * sa, C - x * sa + y * ca) for x, y in pts])
    draw.__name__ = name
    return draw


def arrow_double(a, name):
    @sym
    def draw(c):
        pts = [(-18, 0), (-4, -14), (-4, -4), (4, -4), (4, -14), (18, 0), (4, 14), (4, 4),
               (-4, 4), (-4, 14)]
        t = math.radians(a)
        ca, sa = math.cos(t), math.sin(t)
        c.poly([(C + x * ca + y * sa, C - x * sa + y * ca) for x, y in pts])
    draw.__name__ = name
    return draw


def chevron(a, name):
    @sym
    def draw(c):
        pts = [(-4, -18), (14, 0), (-4, 18), (-14, 18), (4, 0), (-14, -18)]
        t = math.radians(a)
        ca, sa = math.cos(t), math.sin(t)
        c.poly([(C + x * ca + y * sa, C - x * sa + y * ca) for x, y in pts])
    draw.__name__ = name
    return draw


ARROWS = [arrow(0, "arrow_right"), arrow(90, "arrow_up"), arrow(180, "arrow_left"),
          arrow(270, "arrow_down"), arrow(45, "arrow_ne"), arrow(225, "arrow_sw"),
          arrow(135, "arrow_nw"), arrow(315, "arrow_se"), arrow_double(0, "arrow_both_h"),
          arrow_double(90, "arrow_both_v"), chevron(180, "chevron_left"),
          chevron(0, "chevron_right")]

LATIN = [letter(ch) for ch in "AHKMEZRBNXVPWFTGSDYLJUCQOI"]

GREEK = [letter(ch) for ch in "ΔΩΣΦΨΛΠΓΘΞ"] + [
    letter(ch, grow=0.4) for ch in "αβδεζηθλμξπσφχψω"]

DIGITS = ([digit_in_circle(d) for d in "1234567890"] + [digit_in_box(d) for d in "1234567890"] +
          [digit_on_square(d) for d in "1234567890"])


# Pictograms drawn here.
@sym
def house(c):
    c.poly([(20, 1), (39, 18), (34, 18), (34, 39), (6, 39), (6, 18), (1, 18)])
    c.rect(16, 26, 24, 39, 0)


@sym
def tree(c):
    c.poly([(20, 1), (36, 27), (4, 27)])
    c.rect(15, 27, 25, 39)


@sym
def drop(c):
    c.disc(C, 26, 13)
    c.poly([(20, 1), (32.2, 21.5), (7.8, 21.5)])


@sym
def bell(c):
    c.disc(C, 13, 10)
    c.poly([(10, 13), (30, 13), (33, 28), (38, 33), (2, 33), (7, 28)])
    c.disc(C, 35, 4.5)


@sym
def key(c):
    c.ring(11, 20, 10.5, 6)
    c.rect(20, 16, 39, 24)
    c.rect(31, 24, 39, 32)


@sym
def fish(c):
    c.ellipse(16, 20, 15, 11)
    c.poly([(26, 20), (39, 8), (39, 32)])
    c.disc(9, 17, 2.5, 0)


@sym
def cup(c):
    c.poly([(3, 6), (29, 6), (27, 34), (5, 34)])
    c.ring(29, 18, 9.5, 5)
    c.rect(0, 34, 32, 39)


@sym
def mushroom(c):
    c.poly([(1, 22)] + [(20 - 19 * math.cos(math.radians(a)), 22 - 19 * math.sin(math.radians(a)))
                        for a in range(0, 181, 5)])
    c.rect(14, 22, 26, 39)


@sym
def candle(c):
    c.rect(13, 17, 27, 39)
    c.disc(C, 10, 5)
    c.poly([(20, 0), (25, 10), (15, 10)])


@sym
def crescent(c):
    c.disc(C, C, 19)
    c.disc(29, 15, 15, 0)


@sym
def leaf(c):
    # A lens between two circles, lying along the rising diagonal, with a stalk.
    def inside(x, y):
        return (x - 32) ** 2 + (y - 32) ** 2 < 27 ** 2 and (x - 8) ** 2 + (y - 8) ** 2 < 27 ** 2
    c.mask(lambda x, y: inside(40 - x, y))
    c.line(1, 39, 9, 31, 6)


@sym
def apple(c):
    c.disc(13, 25, 12)
    c.disc(27, 25, 12)
    c.rect(18, 3, 23, 14)
    c.poly([(23, 9), (33, 2), (37, 6), (26, 12)])


@sym
def cherries(c):
    c.disc(10, 30, 8.5)
    c.disc(30, 30, 8.5)
    c.polyline([(10, 24), (20, 4), (30, 24)], 5, cap="butt")
    c.rect(16, 1, 30, 6)


@sym
def cat(c):
    c.disc(C, 24, 15)
    c.poly([(6, 2), (17, 12), (6, 20)])
    c.poly([(34, 2), (23, 12), (34, 20)])
    c.disc(14, 22, 3, 0)
    c.disc(26, 22, 3, 0)


@sym
def cloud(c):
    c.disc(12, 24, 9)
    c.disc(22, 17, 11)
    c.disc(30, 26, 8)
    c.rect(12, 24, 30, 34)


@sym
def bolt(c):
    c.poly([(24, 0), (6, 23), (19, 23), (14, 40), (34, 16), (21, 16), (28, 0)])


@sym
def lock(c):
    c.rect(5, 17, 35, 39)
    c.ring(C, 16, 13, 6)
    c.rect(7, 16, 33, 17)
    c.disc(C, 26, 3.5, 0)
    c.rect(18, 26, 22, 34, 0)


@sym
def envelope(c):
    c.frame(1, 6, 39, 34, 5)
    c.polyline([(3, 9), (20, 23), (37, 9)], 6, cap="butt")


@sym
def sailboat(c):
    c.poly([(19, 1), (19, 27), (3, 27)])
    c.poly([(23, 6), (37, 27), (23, 27)])
    c.poly([(1, 30), (39, 30), (33, 39), (7, 39)])


@sym
def tulip(c):
    c.poly([(6, 4), (13, 11), (20, 3), (27, 11), (34, 4), (34, 16), (28, 26), (12, 26), (6, 16)])
    c.rect(17, 26, 23, 39)


@sym
def umbrella_drawn(c):
    c.poly([(1, 21)] + [(20 - 19 * math.cos(math.radians(a)), 21 - 18 * math.sin(math.radians(a)))
                        for a in range(0, 181, 5)])
    c.rect(17, 21, 23, 33)
    c.arc(14, 33, 9, 6, 180, 360)


PICTO_DRAWN = [house, tree, drop, bell, key, fish, cup, mushroom, apple, candle, crescent, leaf,
               cloud, cat, bolt, lock, envelope, sailboat, cherries, tulip, umbrella_drawn]

PICTO_GLYPHS = [
    glyph_symbol("♥", name="heart"), glyph_symbol("★", name="star"),
    glyph_symbol("♪", name="note"), glyph_symbol("☀", grow=1.2, name="sun"),
    glyph_symbol("⚓", grow=1.4, name="anchor"), glyph_symbol("✿", name="flower"),
    glyph_symbol("♠", name="spade"), glyph_symbol("♣", name="club"),
    glyph_symbol("♫", name="notes"), glyph_symbol("☻", name="face"),
    glyph_symbol("✈", grow=0.4, name="plane"), glyph_symbol("☎", name="phone"),
    glyph_symbol("♛", name="crown"), glyph_symbol("♞", name="knight"),
    glyph_symbol("☯", name="yin_yang"), glyph_symbol("⚑", name="flag"),
    glyph_symbol("☘", name="shamrock"), glyph_symbol("❄", grow=0.8, name="snowflake"),
    glyph_symbol("✝", name="cross"), glyph_symbol("☮", grow=1.0, name="peace"),
    glyph_symbol("☢", name="trefoil"), glyph_symbol("⚙", name="gear"),
    glyph_symbol("♜", name="rook"), glyph_symbol("♝", name="bishop"),
    glyph_symbol("♟", name="pawn"), glyph_symbol("♚", name="king"),
    glyph_symbol("♻", name="recycle"), glyph_symbol("♀", grow=1.3, name="female"),
    glyph_symbol("♂", grow=1.3, name="male"), glyph_symbol("✔", name="check"),
    glyph_symbol("✪", name="circled_star"), glyph_symbol("✸", name="many_star"),
    glyph_symbol("❀", name="blossom"), glyph_symbol("⚜", name="lily"),
    glyph_symbol("☥", grow=1.2, name="ankh"), glyph_symbol("✤", name="clover_four"),
    glyph_symbol("♡", grow=1.5, name="heart_outline"), glyph_symbol("☆", grow=1.5,
                                                                    name="star_outline"),
    glyph_symbol("♤", grow=1.5, name="spade_outline"), glyph_symbol("♧", grow=1.5,
                                                                    name="club_outline"),
    glyph_symbol("✂", grow=0.6, name="scissors"),
    glyph_symbol("⚒", name="hammers"), glyph_symbol("☪", name="star_crescent"),
]

PICTOGRAMS = PICTO_DRAWN[:9] + PICTO_GLYPHS[:12] + PICTO_DRAWN[9:] + PICTO_GLYPHS[12:]


def interleave(groups):
    """Spreads every group evenly over the sequence, each in its own order: the next item is
    the one furthest behind its even share, never from the group of the item before it."""
    taken = [0] * len(groups)
    seq, last = [], None
    for _ in range(sum(len(g) for g in groups)):
        open_groups = [g for g in range(len(groups)) if taken[g] < len(groups[g])]
        choices = [g for g in open_groups if g != last] or open_groups
        g = min(choices, key=lambda g: ((taken[g] + 0.5) / len(groups[g]), g))
        seq.append(groups[g][taken[g]])
        taken[g] += 1
        last = g
    return seq


# Sizes at which a symbol is shown in the design window (cells of 8, 12 and 24 pixels less the
# grid line) and a few more; the symbols must stay distinct there however the stretch samples.
# The search tries the tiers in order: first the hard sizes, then 5 x 5 (the default zoom), then
# 6 x 6.
HARD_SIZES = (23, 11, 8, 7)
SOFT_SIZES = (5, 6)
TIERS = (HARD_SIZES, (5,), (6,))
PHASES = (0, 0.5)

# Small shifts (dx, dy in pixels) of single symbols, found with --search-nudges, that keep them
# apart from others after nearest-neighbour shrinking. Keyed by maker name.
NUDGES = {
    'ankh': (-1, 0),
    'arrow_both_v': (-1, -1),
    'arrow_up': (-2, -2),
    'block_1': (-1, -1),
    'block_6': (-1, -1),
    'block_8': (-1, 0),
    'block_9': (-1, -1),
    'boxed_0': (0, -1),
    'boxed_1': (1, -1),
    'boxed_2': (1, -1),
    'boxed_4': (-1, -1),
    'boxed_5': (-1, -1),
    'boxed_6': (-1, 1),
    'boxed_8': (-1, -1),
    'candle': (-1, 0),
    'circled_0': (-1, -1),
    'circled_1': (-1, -1),
    'circled_2': (0, 1),
    'circled_4': (-2, -2),
    'circled_5': (-1, -1),
    'circled_6': (-1, 1),
    'circled_8': (1, -1),
    'circled_9': (-2, 2),
    'clover_four': (-1, -1),
    'concentric_squares': (-1, -1),
    'diamond_dot': (1, 0),
    'ellipse_wide': (0, -2),
    'envelope': (0, 1),
    'fish': (-1, -1),
    'four_dots': (-1, -1),
    'four_point_star': (-2, -1),
    'half_disc_down': (-1, -1),
    'half_disc_left': (-1, -1),
    'half_disc_up': (-1, -1),
    'hexagon': (0, -3),
    'hexagon_outline': (0, -1),
    'letter_A': (-1, -1),
    'letter_B': (-1, -1),
    'letter_E': (-2, -2),
    'letter_H': (-1, -1),
    'letter_J': (2, 1),
    'letter_T': (-1, -1),
    'letter_X': (-1, -1),
    'letter_Δ': (-1, 1),
    'letter_Π': (-2, -2),
    'letter_Φ': (-1, -1),
    'letter_Ψ': (-1, -1),
    'letter_Ω': (-1, -1),
    'letter_δ': (-1, -1),
    'letter_ζ': (-1, -1),
    'letter_θ': (-1, 0),
    'letter_φ': (-1, 0),
    'lock': (-1, -1),
    'phone': (-1, -1),
    'plane': (-1, -1),
    'plus': (-1, -1),
    'small_disc': (-2, -2),
    'small_square': (-2, -2),
    'snowflake': (-1, -1),
    'spade': (-1, -1),
    'square_dot': (-1, -1),
    'square_frame': (-1, -1),
    'square_hole': (-1, -1),
    'square_plus': (-1, -1),
    'square_saltire': (-1, -1),
    'square_top_half': (-1, -1),
    'square_vbar': (-1, -1),
    'sun': (-1, -1),
    'tree': (-1, -1),
    'zigzag': (0, -3),
}


def shifted(p, dx, dy):
    n = len(p)
    return [[p[y - dy][x - dx] if 0 <= y - dy < n and 0 <= x - dx < n else 0 for x in range(n)]
            for y in range(n)]


def fits_shift(p, dx, dy):
    """True when shifting by (dx, dy) loses no ink over the edge."""
    return shifted(shifted(p, dx, dy), -dx, -dy) == p


def collisions(symbols, sizes):
    """The number of symbols that share their shrunk picture with an earlier one."""
    count = 0
    for size in sizes:
        for phase in PHASES:
            seen = set()
            for p in symbols:
                key = shrink(p, size, phase)
                count += key in seen
                seen.add(key)
    return count


def search_nudges(makers):
    """Greedy search: shift single symbols (or what lies inside their frame) by up to 3 pixels
    while that lowers the collisions of the first tier, else of the next tier without raising
    an earlier one. Prints the resulting table."""
    from collections import Counter
    names = [make.__name__ for make in makers]
    combos = [(size, phase, t) for t, tier in enumerate(TIERS) for size in tier for phase in PHASES]
    chosen = dict(NUDGES)
    pics = [make(chosen.get(nm, (0, 0))) for make, nm in zip(makers, names)]
    keys = [[shrink(p, size, phase) for p in pics] for size, phase, _ in combos]
    counts = [Counter(k) for k in keys]
    best = [0] * len(TIERS)
    for c, (_, _, t) in zip(counts, combos):
        best[t] += sum(v - 1 for v in c.values())
    steps = [(dx, dy) for r in (0, 1, 2, 3) for dx in range(-r, r + 1) for dy in range(-r, r + 1)
             if max(abs(dx), abs(dy)) == r]
    improved = True
    while improved and any(best):
        improved = False
        for k in range(len(FIXED), len(pics)):
            for step in steps:
                q = makers[k](step)
                if q is None:
                    continue
                delta = [0] * len(TIERS)
                new_keys = []
                for ci, (size, phase, t) in enumerate(combos):
                    ok, nk = keys[ci][k], shrink(q, size, phase)
                    new_keys.append(nk)
                    if ok != nk:
                        delta[t] += (-1 if counts[ci][ok] > 1 else 0) + (counts[ci][nk] >= 1)
                trial = [b + d for b, d in zip(best, delta)]
                if trial < best:
                    for ci in range(len(combos)):
                        counts[ci][keys[ci][k]] -= 1
                        keys[ci][k] = new_keys[ci]
                        counts[ci][new_keys[ci]] += 1
                    best, improved = trial, True
                    chosen[names[k]] = step
                    print("  %s -> %s: %s" % (names[k], step, best), file=sys.stderr)
    chosen = {k: v for k, v in chosen.items() if v != (0, 0)}
    print("NUDGES = %r" % dict(sorted(chosen.items())))
    print("collisions left per tier:", best)


def symbol_makers():
    rest = interleave([GEOMETRIC, LATIN, PICTOGRAMS, DIGITS, GREEK, ARROWS])
    makers = FIXED + rest
    assert len(makers) == 220, len(makers)
    return makers


# --------------------------------------------------------------------------------------------
# Tool pictures (23 x 23): black strokes on white. The stitch and back-stitch tools show a
# dotted cell so that "a line along the top" reads as the top edge of a cell.

TOOL = 23


def blank(w, h):
    return [[0] * w for _ in range(h)]


def dotted_cell(p, x0=3, y0=3, x1=19, y1=19):
    for i in range(x0, x1 + 1, 2):
        p[y0][i] = p[y1][i] = 1
    for j in range(y0, y1 + 1, 2):
        p[j][x0] = p[j][x1] = 1


def thick_diagonal(p, x0, y0, x1, y1, half=1):
    """A 45-degree stroke from (x0, y0) to (x1, y1), 2 * half + 1 pixels thick across x."""
    n = abs(x1 - x0)
    sx = 1 if x1 > x0 else -1
    sy = 1 if y1 > y0 else -1
    for k in range(n + 1):
        x, y = x0 + sx * k, y0 + sy * k
        for d in range(-half, half + 1):
            if 0 <= x + d < len(p[0]):
                p[y][x + d] = 1


def from_art(rows):
    assert all(len(r) == len(rows[0]) for r in rows), rows
    return [[1 if ch == "#" else 0 for ch in r] for r in rows]


def cross_tool(arms):
    """An X of the named arms from the centre (11, 11): ul, ur, ll, lr."""
    p = blank(TOOL, TOOL)
    dotted_cell(p)
    ends = {"ul": (4, 4), "ur": (18, 4), "ll": (4, 18), "lr": (18, 18)}
    for a in arms:
        thick_diagonal(p, 11, 11, *ends[a])
    return p


def back_tool(kind):
    p = blank(TOOL, TOOL)
    dotted_cell(p)
    if kind == "top":
        for j in range(2, 5):
            for i in range(2, 21):
                p[j][i] = 1
    elif kind == "left":
        for j in range(2, 21):
            for i in range(2, 5):
                p[j][i] = 1
    elif kind == "fall":
        thick_diagonal(p, 4, 4, 18, 18)
    elif kind == "rise":
        thick_diagonal(p, 4, 18, 18, 4)
    return p


def back_line_tool():
    c = Canvas(TOOL)
    c.line(4.5, 17.5, 18.5, 6.5, 2.6)
    p = c.pixels()
    for cx, cy in ((4, 17), (18, 6)):
        for j in range(cy - 2, cy + 3):
            for i in range(cx - 2, cx + 3):
                p[j][i] = 1
    return p


def block_tool():
    p = blank(TOOL, TOOL)
    x0, y0, x1, y1 = 2, 4, 20, 18
    for i in range(x0, x1 + 1):
        if (i - x0) % 4 < 2:
            p[y0][i] = p[y0 + 1][i] = p[y1][i] = p[y1 - 1][i] = 1
    for j in range(y0, y1 + 1):
        if (j - y0) % 4 < 2:
            p[j][x0] = p[j][x0 + 1] = p[j][x1] = p[j][x1 - 1] = 1
    return p


FLOOD_ART = [
    ".......................",
    "......#########........",
    "......#########........",
    "..........#............",
    "..........#............",
    "...############........",
    "#################......",
    "###################....",
    "###################....",
    "#################.##...",
    "...############..###...",
    "...............####....",
    "...............####....",
    "...............####....",
    ".......................",
    "................##.....",
    "................##.....",
    "...............####....",
    "..............######...",
    "..............######...",
    "..............######...",
    "...............####....",
    ".......................",
]

TEXT_ART = [
    ".......................",
    ".......................",
    ".......................",
    "......###..............",
    ".....#####.............",
    ".....##.##.............",
    "....###.###............",
    "....##...##............",
    "....##...##............",
    "...###...###...#####...",
    "...##.....##..##...##..",
    "...##.....##.......##..",
    "..#############..####..",
    "..#############.#####..",
    "..##.......##..##..##..",
    ".###.......###.##..##..",
    ".##.........##.##..##..",
    ".##.........##.#######.",
    ".##.........##..###.##.",
    ".......................",
    ".......................",
    ".......................",
    ".......................",
]

SELECT_ART = [
    ".......................",
    ".......................",
    "......#................",
    "......##...............",
    "......###..............",
    "......####.............",
    "......#####............",
    "......######...........",
    "......#######..........",
    "......########.........",
    "......#########........",
    "......##########.......",
    "......###########......",
    "......#######..........",
    "......###.####.........",
    "......##..####.........",
    "......#....####........",
    "...........####........",
    "............####.......",
    "............####.......",
    ".............##........",
    ".......................",
    ".......................",
]

UNDO_ART = [
    ".......................",
    ".......................",
    ".......................",
    ".......................",
    "......#................",
    ".....##................",
    "....#######............",
    "...##########..........",
    "..############.........",
    "...##########.###......",
    "....##.......#####.....",
    ".....#.........####....",
    "................###....",
    "................####...",
    ".................###...",
    ".................###...",
    "................####...",
    "................###....",
    "...............####....",
    ".............#####.....",
    "...........######......",
    "..........#####........",
    ".......................",
]


def bitmap_tool():
    p = blank(TOOL, TOOL)
    x0, y0 = 3, 3
    for j in range(17):
        for i in range(17):
            edge = i in (0, 16) or j in (0, 16)
            inner = ((i - 1) // 5 + (j - 1) // 5) % 2 == 0 and 0 < i < 16 and 0 < j < 16
            if edge or inner:
                p[y0 + j][x0 + i] = 1
    return p


def dotted_quarters(p):
    """The dotted lines through the middle of the dotted cell: its four quarters."""
    for k in range(3, 20, 2):
        p[11][k] = p[k][11] = 1


# A petite: a bold small cross that fills the lower-left quarter inside the dotted lines.
PETITE_ART = [
    "##...##",
    "###.###",
    ".#####.",
    "..###..",
    ".#####.",
    "###.###",
    "##...##",
]


def quarter_tool(petite):
    """A quarter stitch from the lower-left corner to the centre, or a petite (a small cross)
    in the lower-left quarter."""
    p = blank(TOOL, TOOL)
    if petite:
        for j, row in enumerate(PETITE_ART):
            for i, ch in enumerate(row):
                if ch == "#":
                    p[12 + j][4 + i] = 1
    else:
        thick_diagonal(p, 4, 18, 11, 11)
    dotted_cell(p)
    dotted_quarters(p)
    return p


def tent_tool(kind):
    """A tent stitch: a broad band along one diagonal, the other diagonal dotted (half of the
    cross is left out)."""
    p = blank(TOOL, TOOL)
    dotted_cell(p)
    other = [(k, 22 - k) for k in range(5, 18, 2)] if kind == "fall" else \
        [(k, k) for k in range(5, 18, 2)]
    for x, y in other:
        p[y][x] = 1
    if kind == "fall":
        thick_diagonal(p, 4, 4, 18, 18, half=2)
    else:
        thick_diagonal(p, 4, 18, 18, 4, half=2)
    return p


def knot_tool():
    """A French knot: a round dot over the middle of the cell."""
    c = Canvas(TOOL)
    c.disc(11.5, 11.5, 5.5)
    p = c.pixels()
    dotted_cell(p)
    return p


def bead_tool():
    """A bead: an upright oval ring, the hole in its middle."""
    c = Canvas(TOOL)
    c.ellipse(11.5, 11.5, 5.0, 7.0)
    c.ellipse(11.5, 11.5, 2.4, 4.4, 0)
    p = c.pixels()
    dotted_cell(p)
    return p


def tool_pictures():
    return [
        cross_tool(["ul", "ur", "ll", "lr"]),
        cross_tool(["ul", "ur", "lr"]),  # no lower-left arm
        cross_tool(["ul", "ll", "lr"]),  # no upper-right arm
        cross_tool(["ur", "ll", "lr"]),  # no upper-left arm
        cross_tool(["ul", "ur", "ll"]),  # no lower-right arm
        back_tool("top"),
        back_tool("left"),
        back_tool("fall"),
        back_tool("rise"),
        back_line_tool(),
        block_tool(),
        from_art(FLOOD_ART),
        from_art(TEXT_ART),
        bitmap_tool(),
        from_art(SELECT_ART),
        from_art(UNDO_ART),
        quarter_tool(False),
        quarter_tool(True),
        tent_tool("fall"),
        tent_tool("rise"),
        knot_tool(),
        bead_tool(),
    ]


def blank_tool():
    """The spare tile below the buttons, 24 x 24: a light dot pattern where a button would be,
    and the one-pixel black gap along its right and bottom edges that separates the buttons."""
    p = blank(24, 24)
    for j in range(23):
        for i in range(23):
            if i % 2 == 1 and j % 2 == 1:
                p[j][i] = 1
    for k in range(24):
        p[23][k] = p[k][23] = 1
    return p


def palette_arrow(direction):
    """A solid triangle pointing left, right, up or down, inside 23 x 23."""
    c = Canvas(TOOL)
    tri = {"left": [(5, 11.5), (17, 3), (17, 20)], "right": [(18, 11.5), (6, 3), (6, 20)],
           "up": [(11.5, 5), (3, 17), (20, 17)], "down": [(11.5, 18), (3, 6), (20, 6)]}
    c.poly(tri[direction])
    return c.pixels()


def icon():
    """64 x 64: a heart of stitched cells on a piece of charted fabric (dotted grid, frame)."""
    size, cell, origin = 64, 8, 4
    heart = [
        ".##.##.",
        "#######",
        "#######",
        "#######",
        ".#####.",
        "..###..",
        "...#...",
    ]
    p = blank(size, size)
    for j in range(size):
        for i in range(size):
            if min(i, j, size - 1 - i, size - 1 - j) < 2:
                p[j][i] = 1
    for k in range(8):
        g = origin + k * cell
        for t in range(origin, origin + 7 * cell + 1, 2):
            p[g][t] = p[t][g] = 1
    for r, row in enumerate(heart):
        for q, ch in enumerate(row):
            if ch == "#":
                x0, y0 = origin + q * cell, origin + r * cell
                for j in range(y0 + 1, y0 + cell):
                    for i in range(x0 + 1, x0 + cell):
                        p[j][i] = 1
    return p


def wait_cursor():
    """WAITCURSOR, 32 x 32, hot spot at (15, 15): an hourglass with sand running down. Two
    planes, as a cursor has: the picture (1 = black) and the mask (1 = shown; a shown pixel
    that is not black is white)."""
    size, mid = 32, 15.5
    picture, mask = blank(size, size), blank(size, size)
    for y in list(range(2, 5)) + list(range(27, 30)):
        for x in range(6, 26):
            picture[y][x] = mask[y][x] = 1

    def half(y):  # the glass's half-width at row y: 7 at the ends, 1 at the neck
        return 1 + 6 * abs(y + 0.5 - 16) / 10.5

    for y in range(5, 27):
        for x in range(size):
            d = abs(x - mid)
            if d > half(y):
                continue
            mask[y][x] = 1
            edge = d > half(y) - 1.2
            sand_top = 10 <= y <= 14
            sand_bottom = y >= 20 and d <= y - 19.5
            stream = 15 <= y <= 20 and d < 0.6
            if edge or sand_top or sand_bottom or stream:
                picture[y][x] = 1
    return picture, mask


# --------------------------------------------------------------------------------------------
# Files.


def pbm_text(p):
    h, w = len(p), len(p[0])
    return "P1\n%d %d\n" % (w, h) + "".join("".join(str(v) for v in row) + "\n" for row in p)


def all_bitmaps():
    out = {}
    for n, make in enumerate(symbol_makers(), 1):
        out["symbol_%d" % n] = make(NUDGES.get(make.__name__, (0, 0)))
    for n, p in enumerate(tool_pictures(), 1):
        out["tool_%d" % n] = p
    out["blank_tool"] = blank_tool()
    for n, d in enumerate(["left", "right", "up", "down"], 1):
        out["arrow_%d" % n] = palette_arrow(d)
    out["xicon"] = icon()
    out["waitcursor"], out["waitcursor_mask"] = wait_cursor()
    return out


def shrink(p, size, phase):
    """Nearest-neighbour shrink of a square bitmap; phase 0 samples a block's first pixel,
    phase 0.5 its middle."""
    n = len(p)
    idx = [min(n - 1, int((k + phase) * n / size)) for k in range(size)]
    return tuple(tuple(p[y][x] for x in idx) for y in idx)


def report_distinctness(symbols):
    for size in HARD_SIZES + SOFT_SIZES:
        for phase in PHASES:
            seen = {}
            for n, p in enumerate(symbols, 1):
                seen.setdefault(shrink(p, size, phase), []).append(n)
            dups = [v for v in seen.values() if len(v) > 1]
            print("  %dx%d phase %.1f: %d distinct, same: %s" %
                  (size, size, phase, len(seen), " ".join("/".join(map(str, d)) for d in dups)))


def close_neighbours(symbols):
    """Pairs n, n + 1 whose 5 x 5 or 7 x 7 pictures (as the view stretches) differ in fewer
    than two pixels: neighbours in the palette strip should be told apart at a glance."""
    close = []
    for n in range(1, len(symbols)):
        for size in (5, 7):
            a, b = shrink(symbols[n - 1], size, 0.5), shrink(symbols[n], size, 0.5)
            if sum(x != y for ra, rb in zip(a, b) for x, y in zip(ra, rb)) < 2:
                close.append((n, n + 1, size))
    return close


def thin_pixels(p, k=5):
    """Ink pixels that lie in no all-ink k x k square: strokes thinner than k."""
    n = len(p)
    sat = [[0] * (n + 1) for _ in range(n + 1)]
    for y in range(n):
        for x in range(n):
            sat[y + 1][x + 1] = p[y][x] + sat[y][x + 1] + sat[y + 1][x] - sat[y][x]
    covered = [[0] * n for _ in range(n)]
    for y in range(n - k + 1):
        for x in range(n - k + 1):
            if sat[y + k][x + k] - sat[y][x + k] - sat[y + k][x] + sat[y][x] == k * k:
                for j in range(k):
                    covered[y + j][x:x + k] = [1] * k
    return sum(1 for y in range(n) for x in range(n) if p[y][x] and not covered[y][x])


def write_png_sheet(path, images, cols, labels, pad=8, label_h=14):
    """A contact sheet: the pictures on a grid, each in a grey frame with its label below."""
    cw = max(len(p[0]) for p in images) + pad
    ch = max(len(p) for p in images) + pad + label_h
    rows = (len(images) + cols - 1) // cols
    width, height = cols * cw, rows * ch
    sheet = [bytearray([255]) * width for _ in range(height)]
    args = ["convert", "-", "-font", "DejaVu-Sans", "-pointsize", "11", "-fill", "black"]
    for k, (p, label) in enumerate(zip(images, labels)):
        ox = (k % cols) * cw + (cw - len(p[0])) // 2
        oy = (k // cols) * ch + pad // 2
        for y in range(-1, len(p) + 1):
            for x in range(-1, len(p[0]) + 1):
                inside = 0 <= y < len(p) and 0 <= x < len(p[0])
                sheet[oy + y][ox + x] = (0 if p[y][x] else 255) if inside else 190
        tx = (k % cols) * cw + cw // 2 - round(len(label) * 3.3)
        ty = oy + len(p) + 2
        args += ["-annotate", "+%d+%d" % (tx, ty + 10), label]
    args += ["-define", "png:exclude-chunks=date,time", "+set", "date:create", "+set",
             "date:modify", "png:" + path]
    pgm = b"P5\n%d %d\n255\n" % (width, height) + b"".join(bytes(r) for r in sheet)
    subprocess.run(args, input=pgm, check=True)


def magnify(p, k):
    return [[v for v in row for _ in range(k)] for row in p for _ in range(k)]


def main():
    check = "--check" in sys.argv
    if "--search-nudges" in sys.argv:
        search_nudges(symbol_makers())
        return 0
    if "--list" in sys.argv:
        for n, make in enumerate(symbol_makers(), 1):
            print(n, make.__name__)
        return 0
    bitmaps = all_bitmaps()
    symbols = [bitmaps["symbol_%d" % n] for n in range(1, 221)]
    assert len(set(tuple(map(tuple, p)) for p in symbols)) == 220, "symbols not distinct"
    print("symbol distinctness after nearest-neighbour shrinking:")
    report_distinctness(symbols)
    print("neighbours hard to tell apart:", close_neighbours(symbols) or "none")
    thin = [n for n, p in enumerate(symbols, 1) if thin_pixels(p) > 100]
    print("symbols with many pixels in strokes thinner than 5 px:", thin or "none")

    if check:
        bad = []
        for name, p in bitmaps.items():
            path = os.path.join(OUT_DIR, name + ".pbm")
            if not os.path.exists(path) or open(path).read() != pbm_text(p):
                bad.append(name)
        print("differ from the committed files:", bad or "none")
        return 1 if bad else 0

    os.makedirs(OUT_DIR, exist_ok=True)
    for name, p in bitmaps.items():
        with open(os.path.join(OUT_DIR, name + ".pbm"), "w", newline="\n") as fh:
            fh.write(pbm_text(p))
    os.makedirs(DOCS_DIR, exist_ok=True)
    write_png_sheet(os.path.join(DOCS_DIR, "symbols.png"), symbols, 20,
                    [str(n) for n in range(1, 221)])
    # How the design window shows them with cells of 8 and 6 pixels (7 x 7 and 5 x 5, the
    # stretch sampling each pixel's centre), magnified four times.
    small = []
    for p in symbols:
        big7 = magnify([list(r) for r in shrink(p, 7, 0.5)], 4)
        big5 = magnify([list(r) for r in shrink(p, 5, 0.5)], 4) + [[0] * 20] * 8
        small.append([r7 + [0] * 4 + r5 for r7, r5 in zip(big7, big5)])
    write_png_sheet(os.path.join(DOCS_DIR, "symbols-small.png"), small, 20,
                    [str(n) for n in range(1, 221)])
    count = len(tool_pictures())
    tools = [bitmaps["tool_%d" % n] for n in range(1, count + 1)] + [bitmaps["blank_tool"]] + \
        [bitmaps["arrow_%d" % n] for n in range(1, 5)] + [bitmaps["xicon"]]
    names = ["TOOL_%d" % n for n in range(1, count + 1)] + ["BLANK_TOOL"] + \
        ["ARROW_%d" % n for n in range(1, 5)] + ["XICON"]
    tools = [magnify(p, 3) if len(p) < 30 else p for p in tools]
    write_png_sheet(os.path.join(DOCS_DIR, "tool-pictures.png"), tools, 8, names)
    return 0


if __name__ == "__main__":
    sys.exit(main())
