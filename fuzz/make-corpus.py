#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus (fuzz/corpus/): small valid design files of
each layout, built field by field, plus compact forms ('Z' + the file without
its cell section, which the fuzz target expands with zero cells). Also writes
hand-made hostile inputs into fuzz/regressions/ (hostile-*), which the unit
tests replay with the fuzzer's crash files."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus")
REGRESSIONS = os.path.join(HERE, "regressions")

V1197 = bytes([0x84, 0x52, 0xB8, 0x1E, 0x85, 0x3F])
V12 = bytes([0x84, 0, 0, 0, 0, 0x40])
V95 = bytes([0x84, 0, 0, 0, 0, 0x18])
V02 = bytes([0x7E, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C])


def text(s, size=31):
    b = s.encode("ascii")[: size - 1]
    return b + bytes(size - len(b))


def cells(width, height, marks):
    c = bytearray(width * height * 4)
    for (x, y), v in marks.items():
        c[(y * width + x) * 4 : (y * width + x) * 4 + 4] = bytes(v)
    return bytes(c)


def current(version, width, height, lines, objects, tail=b""):
    head = version + struct.pack("<ii", width, height) + text("Seed")
    head += b"".join(bytes([i, 255 - i, (3 * i) % 256, 1]) for i in range(220))
    head += b"".join(text("%d" % (100 + i)) for i in range(1, 220))
    body = struct.pack("<i", len(lines))
    body += b"".join(struct.pack("<hhhhB", *l) for l in lines)
    body += struct.pack("<i", len(objects)) + b"".join(objects)
    body += b"".join(struct.pack("<h", i) for i in range(1, 220)) + tail
    grid = cells(width, height, {(0, 0): (1, 1, 1, 1), (width - 1, height - 1): (2, 0, 0, 8)})
    return head, grid, body


def text_object(x, y, w, h, s, colour):
    font = struct.pack("<hhhhh", -24, 0, 0, 0, 400) + bytes([0, 0, 0, 0, 0, 0, 0, 0x12])
    font += text("Liberation Serif", 32)
    return bytes([0]) + struct.pack("<iiii", x, y, w, h) + text(s) + font + bytes([colour])


def bitmap_object(x, y, bw, bh):
    values = [((i * 7) % 220) for i in range((bw + 1) * (bh + 1))]
    return (bytes([1]) + struct.pack("<iiii", x, y, bw, bh) + struct.pack("<ii", bw, bh)
            + b"".join(struct.pack("<h", v) for v in values))


def other_object(kind):
    return bytes([kind]) + struct.pack("<iiii", 1, 2, 3, 4)


def extension(*records):
    """The extension block after the symbols: magic, version 1, records."""
    return b"LWXB" + struct.pack("<H", 1) + b"".join(
        struct.pack("<HI", kind, len(payload)) + payload for kind, payload in records)


def fabric(hundredths, rgb):
    return (1, struct.pack("<H", hundredths) + bytes(rgb))


def part_stitches(*cells):
    """Part-stitch cells: (x, y, (q0, q1, q2, q3), petite, fall, rise)."""
    return (2, struct.pack("<I", len(cells)) + b"".join(
        struct.pack("<HH", x, y) + bytes(quarters) + bytes([petite, fall, rise])
        for x, y, quarters, petite, fall, rise in cells))


def knots(*points):
    """French knots: (x, y, colour) on half-grid points."""
    return (3, struct.pack("<I", len(points)) + b"".join(
        struct.pack("<HHB", x, y, colour) for x, y, colour in points))


def beads(*points):
    """Beads: (x, y, colour, size) on cell corners and centres."""
    return (4, struct.pack("<I", len(points)) + b"".join(
        struct.pack("<HHBB", x, y, colour, size) for x, y, colour, size in points))


def old(version, names):
    head = version + b"".join(bytes([i * 16, i * 8, i, 1]) for i in range(16))
    if names:
        head += b"".join(text("OLD%d" % i) for i in range(1, 16))
    return head, cells(150, 100, {(0, 0): (3, 3, 1, 2), (149, 99): (15, 15, 0, 4)}), b""


def main():
    os.makedirs(OUT, exist_ok=True)
    objects = [text_object(5, 6, 10, 3, "Hello", 12), bitmap_object(20, 30, 2, 1),
               other_object(7), bitmap_object(0, 0, 5, 4)]
    lines = [(0, 0, 150, 100, 7), (-3, 5, 10, 20, 219), (1, 1, 1, 1, 0)]
    files = {
        "current-150x100": current(V1197, 150, 100, lines, objects),
        "current-empty": current(V1197, 150, 100, [], []),
        "current-100x150-trailing": current(V1197, 100, 150, lines[:1], objects[:1], b"\xEE" * 9),
        "current-v12": current(V12, 150, 100, lines[1:], objects[1:3]),
        # An unknown record kind before the fabric, and one after it.
        "current-fabric": current(V1197, 150, 100, lines[:2], objects[:1],
                                  extension((90, b"later"), fabric(1800, (240, 234, 218)),
                                            (12, b""))),
        # Quarters, petites and tents, knots at corners, edge midpoints and
        # centres, beads with and without a size, an unknown record among them.
        "current-stitches": current(
            V1197, 150, 100, lines[:1], [],
            extension(part_stitches((0, 0, (1, 0, 0, 2), 8, 0, 0), (5, 2, (0, 0, 0, 0), 0, 4, 5),
                                    (5, 3, (10, 11, 12, 13), 15, 0, 0),
                                    (149, 99, (0, 219, 218, 0), 4, 0, 0)),
                      (91, b"x"),
                      knots((0, 0, 6), (0, 1, 7), (1, 0, 8), (3, 3, 9), (300, 200, 219)),
                      beads((1, 1, 20, 25), (2, 4, 21, 0), (299, 199, 22, 255)))),
        "current-300x200-knots": current(
            V12, 300, 200, [], [],
            extension(fabric(1400, (0, 0, 0)), knots((600, 399, 3)), beads((600, 400, 4, 0)))),
        "old-v9.5-names": old(V95, True),
        "old-v0.2-no-names": old(V02, False),
    }
    for name, (head, grid, body) in files.items():
        with open(os.path.join(OUT, name + ".tpz"), "wb") as f:
            f.write(head + grid + body)
        with open(os.path.join(OUT, name + ".z"), "wb") as f:
            f.write(b"Z" + head + body)
    hostile()


def hostile():
    """Compact files whose counts and sizes lie about what follows."""
    head, _, _ = current(V1197, 150, 100, [], [])
    symbols = b"".join(struct.pack("<h", i) for i in range(1, 220))
    big = struct.pack("<i", 0x7FFFFFFF)
    neg = struct.pack("<i", -1)
    zero = struct.pack("<i", 0)
    one = struct.pack("<i", 1)
    cases = {
        "line-count-max": big + zero + symbols,
        "line-count-negative": neg + zero + symbols,
        "object-count-max": zero + big + symbols,
        "object-count-negative": zero + neg + symbols,
        "bitmap-int32-max": zero + one + bytes([1]) + bytes(16) + big + big + symbols,
        "bitmap-negative": zero + one + bytes([1]) + bytes(16) + neg + one + symbols,
        "bitmap-eats-symbols": zero + one + bytes([1]) + bytes(16) + struct.pack("<ii", 218, 0)
        + symbols,
        "object-far-away": zero + one + bytes([3]) + struct.pack("<iiii", 2**31 - 1, 0, 1, 1)
        + symbols,
        "symbols-short": zero + zero + symbols[:-1],
        "extension-version-cut": zero + zero + symbols + b"LWXB\x01",
        "extension-version-2": zero + zero + symbols + b"LWXB\x02\x00",
        "extension-record-head-cut": zero + zero + symbols + extension() + b"\x01\x00\x05",
        "extension-length-beyond-file": zero + zero + symbols + extension()
        + struct.pack("<HI", 1, 1000) + bytes(5),
        "extension-length-max": zero + zero + symbols + extension()
        + struct.pack("<HI", 77, 0xFFFFFFFF),
        "extension-fabric-short": zero + zero + symbols + extension((1, b"\x08\x07\x00")),
        "extension-fabric-count-zero": zero + zero + symbols + extension(fabric(0, (1, 2, 3))),
        "extension-fabric-count-huge": zero + zero + symbols
        + extension(fabric(0xFFFF, (1, 2, 3))),
        "extension-fabric-twice": zero + zero + symbols
        + extension(fabric(1800, (1, 2, 3)), fabric(1400, (1, 2, 3))),
        "extension-part-count-beyond": zero + zero + symbols
        + extension((2, struct.pack("<I", 2) + bytes([1, 0, 1, 0, 3, 0, 0, 0, 0, 0, 0]))),
        "extension-part-cut": zero + zero + symbols
        + extension(part_stitches((1, 1, (3, 0, 0, 0), 0, 0, 0)))[:-3],
        "extension-part-outside": zero + zero + symbols
        + extension(part_stitches((150, 0, (3, 0, 0, 0), 0, 0, 0))),
        "extension-part-petite-without-colour": zero + zero + symbols
        + extension(part_stitches((1, 1, (3, 0, 0, 0), 2, 0, 0))),
        "extension-part-unsorted": zero + zero + symbols
        + extension(part_stitches((2, 0, (3, 0, 0, 0), 0, 0, 0), (1, 5, (3, 0, 0, 0), 0, 0, 0))),
        "extension-part-empty-cell": zero + zero + symbols
        + extension(part_stitches((1, 1, (0, 0, 0, 0), 0, 0, 0))),
        "extension-part-colour-220": zero + zero + symbols
        + extension(part_stitches((1, 1, (0, 0, 0, 0), 0, 220, 0))),
        "extension-knots-count-max": zero + zero + symbols
        + extension((3, struct.pack("<I", 0xFFFFFFFF) + struct.pack("<HHB", 1, 1, 5))),
        "extension-knot-colour-zero": zero + zero + symbols + extension(knots((1, 1, 0))),
        "extension-knot-outside": zero + zero + symbols + extension(knots((301, 0, 5))),
        "extension-knots-repeated": zero + zero + symbols + extension(knots((1, 1, 5), (1, 1, 6))),
        "extension-bead-off-point": zero + zero + symbols + extension(beads((1, 2, 5, 0))),
        "extension-beads-twice": zero + zero + symbols
        + extension(beads((1, 1, 5, 0)), beads((3, 3, 5, 0))),
    }
    os.makedirs(REGRESSIONS, exist_ok=True)
    for name, body in cases.items():
        with open(os.path.join(REGRESSIONS, "hostile-" + name + ".z"), "wb") as f:
            f.write(b"Z" + head + body)
    # A size that is no preset, and an old file cut in its cells.
    with open(os.path.join(REGRESSIONS, "hostile-size-151x100.z"), "wb") as f:
        f.write(b"Z" + V1197 + struct.pack("<ii", 151, 100) + head[14:] + zero + zero + symbols)
    ohead, ocells, _ = old(V95, True)
    with open(os.path.join(REGRESSIONS, "hostile-old-cut.tpz"), "wb") as f:
        f.write(ohead + ocells[:-1])


if __name__ == "__main__":
    main()
