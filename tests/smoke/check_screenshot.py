#!/usr/bin/env python3
"""Checks a screenshot of the design window just after start-up.

    check_screenshot.py SHOT.ppm X Y WIDTH HEIGHT

X, Y, WIDTH, HEIGHT: the design window on the screen. The design is empty,
150 x 100 cells at 300% (6 pixels a cell), so the client area starts with the
grid: every tenth line black, the others grey (127, 127, 127), the cells white,
column boundary 0 at client x = 24. Left of it the tool column covers client
x 0..23: black and white button pictures on black. Above the client area lies
the menu bar with its eight titles. Exits 1 with a message for the first thing
missing.
"""
import sys

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (127, 127, 127)
CELL = 6
MARGIN = 24
COLUMNS, ROWS = 150, 100
MENU_TITLES = 8


def load_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:pos + width * height * 3]


def main():
    path = sys.argv[1]
    wx, wy, ww, wh = (int(v) for v in sys.argv[2:6])
    width, height, pixels = load_ppm(path)

    def px(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])

    def fail(message):
        print("check_screenshot: " + message)
        sys.exit(1)

    # The client area starts with row boundary 0: a long black line.
    top = None
    for y in range(wy, min(wy + 100, height)):
        if sum(px(x, y) == BLACK for x in range(wx, wx + ww)) >= COLUMNS * CELL:
            top = y
            break
    if top is None:
        fail("no black grid line near the top of the window")

    # The menu bar above it: a band with eight titles in dark text.
    band = top - wy
    if not 12 <= band <= 60:
        fail("the band above the grid is %d pixels high, not a menu bar" % band)
    dark = []
    for x in range(wx, wx + ww):
        dark.append(any(sum(px(x, y)) < 3 * 110 for y in range(wy, top)))
    words, gap = 0, 99
    for d in dark:
        if d:
            if gap >= 6:
                words += 1
            gap = 0
        else:
            gap += 1
    if words != MENU_TITLES:
        fail("the menu bar shows %d titles, not %d" % (words, MENU_TITLES))

    # The tool column: the first button (the current tool, inverted) shows
    # both black and white, and the column's right edge is black.
    button = [px(wx + x, top + y) for x in range(23) for y in range(1, 24)]
    if BLACK not in button or WHITE not in button or px(wx + MARGIN - 1, top + 12) != BLACK:
        fail("no tool column left of the grid")

    # Column boundary 0 at client x = 24, in a row between two grid lines.
    row = top + 7 * CELL + 3
    left = next((x for x in range(wx + MARGIN, wx + ww) if px(x, row) != WHITE), None)
    if left is None or left - wx != MARGIN:
        fail("the first grid column is at x = %s, not %d" % (left and left - wx, MARGIN))
    for j in range(COLUMNS + 1):
        want = BLACK if j % 10 == 0 else GREY
        if px(left + j * CELL, row) != want:
            fail("column boundary %d is %s, not %s" % (j, px(left + j * CELL, row), want))
        if j < COLUMNS and px(left + j * CELL + 3, row) != WHITE:
            fail("cell %d of row 7 is not the white fabric" % j)
    column = left + 3
    for j in range(ROWS + 1):
        want = BLACK if j % 10 == 0 else GREY
        if px(column, top + j * CELL) != want:
            fail("row boundary %d is %s, not %s" % (j, px(column, top + j * CELL), want))
    below = top + ROWS * CELL + 5
    if below < wy + wh and px(column, below) != WHITE:
        fail("below the design the background is %s, not the fabric" % (px(column, below),))
    print("check_screenshot: grid and menu bar found (menu bar %d pixels high)" % band)


main()
