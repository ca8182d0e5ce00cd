#!/usr/bin/env python3
"""Renders text-mode cells as a VGA shows them, in the program's own shapes or the standard ones,
to a PNG: for looking at a character font or a screen picture at its real pixels.

    python3 tools/render_cells.py --font custom --text "ALT-A - About" --text "0O8B" out.png
    python3 tools/render_cells.py --font custom --picture assets/pictures/MainBackdrop.pic out.png

A cell is 9x16 pixels (8x16 with --8-dot): the glyph's eight columns and a ninth that is blank,
except that the line-drawing codes C0h-DFh repeat their eighth. Text lines are light grey on
black; a picture brings its own colours. --scale N enlarges every pixel N times. Only the
standard library is used (the PNG is written with zlib).
"""

import argparse
import pathlib
import re
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONTS = ROOT / 'assets' / 'fonts'

# The VGA's 16 text colours.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]

# Codes 1-31 and 127 are pictures in code page 437; the picture sources write 0 and 255 as signs.
LOW = '␀☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼'


def code_of():
    """Unicode character -> code page 437 code, as the picture sources write them."""
    table = {ch: code for code, ch in enumerate(LOW)}
    for code in range(0x20, 0x100):
        table.setdefault('⌂' if code == 0x7F else bytes([code]).decode('cp437'), code)
    table['¤'] = table['\xa0'] = 0xFF
    return table


def read_sheet(path):
    """code -> 16 rows of bits, from a glyph sheet (see assets/README.md)."""
    glyphs = {}
    lines = path.read_text().split('\n')
    i = 0
    while i < len(lines):
        if re.match(r'[0-9A-Fa-f]{2}( |$)', lines[i]):
            rows = lines[i + 1:i + 17]
            glyphs[int(lines[i][:2], 16)] = [int(r.replace('.', '0').replace('#', '1'), 2)
                                             for r in rows]
            i += 17
        else:
            i += 1
    return glyphs


def load_font(name):
    font = read_sheet(FONTS / 'StandardFont.font')
    if name == 'custom':
        font.update(read_sheet(FONTS / 'CustomFont.font'))
    return font


def text_cells(lines, table):
    """Rows of (code, attribute), light grey on black, each as long as the longest line."""
    width = max(len(line) for line in lines)
    return [[(table[ch], 0x07) for ch in line.ljust(width)] for line in lines]


def picture_cells(path, table):
    """The 80x25 cells of a picture source: the glyph layer and the two colour layers."""
    layers, current = {}, None
    for line in path.read_text(encoding='utf-8-sig').splitlines():
        if line.startswith('[') and line.endswith(']'):
            current = layers.setdefault(line[1:-1], [])
        elif current is not None:
            current.append(line)
    glyphs, fore, back = layers['glyphs'], layers['foreground'], layers['background']
    return [[(table[glyphs[y][x]] if x < len(glyphs[y]) else 0x20,
              int(back[y][x], 16) << 4 | int(fore[y][x], 16)) for x in range(80)]
            for y in range(25)]


def render(cells, font, cell_width):
    """Rows of RGB pixels."""
    pixels = []
    for row in cells:
        for scan in range(16):
            line = []
            for code, attribute in row:
                bits = font.get(code, [0] * 16)[scan]
                fore, back = PALETTE[attribute & 0x0F], PALETTE[attribute >> 4 & 0x07]
                for column in range(cell_width):
                    if column < 8:
                        lit = bits >> (7 - column) & 1
                    else:
                        lit = 0xC0 <= code <= 0xDF and bits & 1
                    line.append(fore if lit else back)
            pixels.append(line)
    return pixels


def write_png(path, pixels, scale):
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = bytearray()
    for line in pixels:
        wide = b''.join(bytes(rgb) * scale for rgb in line)
        raw += (b'\x00' + wide) * scale
    width, height = len(pixels[0]) * scale, len(pixels) * scale
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
           + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))
    pathlib.Path(path).write_bytes(png)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('output', help='the PNG to write')
    parser.add_argument('--font', choices=('custom', 'standard'), default='custom')
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument('--text', action='append', help='a line of text (repeatable)')
    source.add_argument('--picture', type=pathlib.Path, help='a picture source (.pic)')
    parser.add_argument('--8-dot', dest='eight_dot', action='store_true',
                        help='cells 8 pixels wide instead of 9')
    parser.add_argument('--scale', type=int, default=1)
    args = parser.parse_args()

    table = code_of()
    cells = picture_cells(args.picture, table) if args.picture else text_cells(args.text, table)
    write_png(args.output, render(cells, load_font(args.font), 8 if args.eight_dot else 9),
              args.scale)


if __name__ == '__main__':
    main()
