#!/usr/bin/python3
"""Writes assets/fonts/StandardFont.font, the standard VGA 8x16 character set of code page 437,
from the TrueType rendition of the IBM VGA ROM font in Debian's fonts-pc package.

    apt-get install fonts-pc python3-fonttools
    /usr/bin/python3 tools/convert_vga_font.py > assets/fonts/StandardFont.font

The TrueType glyphs are drawn on a grid of 100 units per pixel (1600 units per em, ascent 1200),
so each pixel is read exactly at its centre; nothing is scaled or smoothed. Code page 437 codes are
looked up through their Unicode characters. Eleven codes in E0h-EEh reach the font's Greek
letters, which it draws in a Greek design of its own; those codes are drawn here in their
standard shapes instead (ROM_SHAPES below).
"""
import sys

from fontTools.pens.pointInsidePen import PointInsidePen
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf"
UNITS_PER_PIXEL = 100
ASCENT = 1200

# Codes 1-31 and 127 are pictures in code page 437, not control characters.
LOW = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"

ROM_SHAPES = {
    0xE0: "00 00 00 00 00 76 dc d8 d8 d8 dc 76 00 00 00 00",
    0xE2: "00 00 fe c6 c6 c0 c0 c0 c0 c0 c0 c0 00 00 00 00",
    0xE3: "00 00 00 00 fe 6c 6c 6c 6c 6c 6c 6c 00 00 00 00",
    0xE4: "00 00 00 fe c6 60 30 18 30 60 c6 fe 00 00 00 00",
    0xE5: "00 00 00 00 00 7e d8 d8 d8 d8 d8 70 00 00 00 00",
    0xE7: "00 00 00 00 76 dc 18 18 18 18 18 18 00 00 00 00",
    0xE8: "00 00 00 7e 18 3c 66 66 66 3c 18 7e 00 00 00 00",
    0xE9: "00 00 00 38 6c c6 c6 fe c6 c6 6c 38 00 00 00 00",
    0xEA: "00 00 38 6c c6 c6 c6 6c 6c 6c 6c ee 00 00 00 00",
    0xED: "00 00 00 03 06 7e db db f3 7e 60 c0 00 00 00 00",
    0xEE: "00 00 1c 30 60 60 7c 60 60 60 30 1c 00 00 00 00",
}


def unicode_of(code):
    if code < 32:
        return ord(LOW[code])
    if code == 127:
        return 0x2302
    if code < 127:
        return code
    return ord(bytes([code]).decode("cp437"))


def rows_from_outline(glyph_set, glyph):
    rows = []
    for r in range(16):
        y = ASCENT - UNITS_PER_PIXEL * r - UNITS_PER_PIXEL // 2
        row = 0
        for c in range(8):
            pen = PointInsidePen(glyph_set, (UNITS_PER_PIXEL * c + UNITS_PER_PIXEL // 2, y))
            glyph.draw(pen)
            row = row << 1 | (1 if pen.getResult() else 0)
        rows.append(row)
    return rows


def main():
    font = TTFont(SOURCE)
    cmap = font.getBestCmap()
    glyph_set = font.getGlyphSet()
    out = sys.stdout
    out.write('R"FONT(\n')
    out.write("# The standard VGA 8x16 characters of code page 437, codes 00h-FFh.\n")
    out.write("# Made by tools/convert_vga_font.py from Px_IBM_VGA8.ttf of Debian's fonts-pc 1.0-2\n")
    out.write("# (\"The Ultimate Oldschool PC Font Pack\", (c) 2015-2016 VileR, CC BY-SA 4.0);\n")
    out.write("# codes E0h E2h-E5h E7h-EAh EDh EEh redrawn in their standard shapes. See README.md.\n")
    for code in range(256):
        if code in ROM_SHAPES:
            rows = [int(b, 16) for b in ROM_SHAPES[code].split()]
        else:
            rows = rows_from_outline(glyph_set, glyph_set[cmap[unicode_of(code)]])
        label = chr(unicode_of(code)) if code > 32 and code != 127 else ""
        out.write("\n%02X %s\n" % (code, label) if label else "\n%02X\n" % code)
        for row in rows:
            out.write(format(row, "08b").replace("0", ".").replace("1", "#") + "\n")
    out.write(')FONT"\n')


if __name__ == "__main__":
    main()
