#!/usr/bin/env python3
"""Draws the program's full-screen pictures and writes their sources to assets/pictures/.

The sources in assets/pictures/ are what the program is built from; this script is how most of
their art was made (the emblems are drawn on a half-block pixel canvas, the lettering and the
forms are laid out from tables). Run it again after changing a drawing here, or edit a source by
hand or in an ANSI editor and leave this script alone: both ways are fine, the sources win.

    python3 tools/draw_pictures.py --tool build/images/vkc_picture_tool [--bin-dir DIR]

The picture tool writes the canonical source from each page's bytes; --bin-dir also keeps the
.BIN of every picture there (for a renderer such as ansilove).
"""

import argparse
import math
import pathlib
import subprocess
import tempfile

(BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LGREY,
 DGREY, LBLUE, LGREEN, LCYAN, LRED, LMAGENTA, YELLOW, WHITE) = range(16)

NB = '\xa0'  # code 255: a blank that is not code 32

FULL, UPPER, LOWER, LEFT, RIGHT = '█', '▀', '▄', '▌', '▐'
LIGHT, MEDIUM, DARK = '░', '▒', '▓'
SQUARE, MIDDOT, BULLET = '■', '·', '∙'


class Page:
    """80x25 cells of (character, foreground, background); coordinates are 1-based."""

    def __init__(self, fore=LGREY, back=BLACK):
        self.cells = [[(' ', fore, back) for _ in range(80)] for _ in range(25)]

    def put(self, x, y, ch, fore, back=BLACK):
        if 1 <= x <= 80 and 1 <= y <= 25:
            assert fore < 16 and back < 8, (x, y, fore, back)  # no blink bit anywhere
            self.cells[y - 1][x - 1] = (ch, fore, back)

    def get(self, x, y):
        return self.cells[y - 1][x - 1]

    def text(self, x, y, s, fore, back=BLACK):
        """fore: one colour, a list (one per character), or a function of the index."""
        for i, ch in enumerate(s):
            f = fore[i] if isinstance(fore, (list, tuple)) else fore(i) if callable(fore) else fore
            self.put(x + i, y, ch, f, back)

    def to_bin(self):
        out = bytearray()
        for row in self.cells:
            for ch, fore, back in row:
                out += ch.encode('cp437')
                out.append(back << 4 | fore)
        assert len(out) == 4000
        return bytes(out)


# --- half-block pixels ------------------------------------------------------------------------

class Pixels:
    """An 80x50 canvas of colours (None = nothing drawn) that becomes half-block cells."""

    def __init__(self):
        self.p = [[None] * 80 for _ in range(50)]

    def set(self, x, y, colour):
        """0-based pixel coordinates."""
        if 0 <= x < 80 and 0 <= y < 50:
            self.p[y][x] = colour

    def get(self, x, y):
        if 0 <= x < 80 and 0 <= y < 50:
            return self.p[y][x]
        return None

    def draw_onto(self, page, ground=BLACK, keep=lambda x, y: False):
        """Each cell from its two pixels; cells with no pixel are left alone. keep(x, y) tells
        which (1-based) cells already hold something that must stay."""
        for cy in range(25):
            for cx in range(80):
                top, bottom = self.p[2 * cy][cx], self.p[2 * cy + 1][cx]
                if top is None and bottom is None:
                    continue
                if keep(cx + 1, cy + 1):
                    continue
                top = ground if top is None else top
                bottom = ground if bottom is None else bottom
                page.put(cx + 1, cy + 1, *half_cell(top, bottom))


def half_cell(top, bottom):
    if top == bottom:
        return (FULL, top, BLACK) if top != BLACK else (' ', LGREY, BLACK)
    if top == BLACK:
        return (LOWER, bottom, BLACK)
    if bottom < 8:
        return (UPPER, top, bottom)
    if top < 8:
        return (LOWER, bottom, top)
    # Two bright colours cannot share a cell; keep the upper one whole.
    return (FULL, top, BLACK)


# --- the shared parts of the form backdrops ---------------------------------------------------

# The outlined emblem letters, V K C: five rows each, slanted as "/" (the V's left arm as "\"),
# strokes three cells inside their outlines, bars one row. Under each glyph line a line of the
# same length tells which way each stroke faces the light from the upper left:
#   T a top edge, L an edge on a stroke's left, S an edge on its right,
#   U an underscore facing up inside a letter, D one facing down.
def outline_letter(glyphs, faces):
    rows = list(zip(glyphs.split('\n')[1:-1], faces.split('\n')[1:-1]))
    assert len(rows) == 5
    for line, face in rows:
        assert len(line) == len(face) and all((c == ' ') == (f == ' ') for c, f in zip(line, face))
    return rows


LETTER_V = outline_letter(r"""
____    ____
\   \  /   /
 \   \/   /
  \      /
   \____/
""", """
TTTT    TTTT
L   S  L   S
 L   SL   S
  L      S
   LDDDDS
""")
LETTER_K = outline_letter(r"""
    ____  ____
   /   / /   /
  /   /_/   /
 /   ____   \
/___/    \___\
""", """
    TTTT  TTTT
   L   S L   S
  L   SUL   S
 L   DDDD   S
LDDDS    LDDDS
""")
LETTER_C = outline_letter(r"""
     ________
   _/  _____/
  /   /
 /   /_____
 \________/
""", """
     TTTTTTTT
   TL  DDDDDS
  L   S
 L   SUUUUU
 LDDDDDDDDS
""")

# Colours by the way an edge faces, row by row from the top (rows 1 to 5).
LETTER_RAMP = {
    'T': (WHITE,) * 5,
    'L': (WHITE, WHITE, LCYAN, LCYAN, CYAN),
    'S': (CYAN, CYAN, CYAN, DGREY, DGREY),
    'U': (LCYAN,) * 5,
    'D': (CYAN, CYAN, CYAN, DGREY, DGREY),
}


def spaced(s):
    """'THE VaRKuLoN' -> '··T·H·E··V·a·R·K·u·L·o·N··' (a blank becomes two dots)."""
    out = MIDDOT
    for word in s.split(' '):
        out += MIDDOT + MIDDOT.join(word) + MIDDOT
    return out + MIDDOT


def draw_spaced(page, x, y, s):
    """A letter-spaced title: cyan dots, the letters brightening towards the middle."""
    text = spaced(s)
    letters = [i for i, ch in enumerate(text) if ch != MIDDOT]
    middle = (letters[0] + letters[-1]) / 2
    reach = (letters[-1] - letters[0]) / 2
    for i, ch in enumerate(text):
        if ch == MIDDOT:
            page.put(x + i, y, ch, CYAN)
        else:
            d = abs(i - middle) / reach
            page.put(x + i, y, ch, WHITE if d < 0.3 else LGREY if d < 0.7 else DGREY)
    return text


def form_header(page):
    letters_x = 22
    offset = 0
    for n, letter in enumerate((LETTER_V, LETTER_K, LETTER_C)):
        if n:
            offset = tightest_offset(page, letters_x, letter)
        for r, (line, faces) in enumerate(letter):
            for i, (ch, face) in enumerate(zip(line, faces)):
                if ch != ' ':
                    page.put(letters_x + offset + i, r + 1, ch, LETTER_RAMP[face][r])
    # Colons run in from both sides on rows 3 and 4, brightest next to the letters.
    for y in (3, 4):
        xs = [x for x in range(1, 81) if page.get(x, y)[0] != ' ']
        first, last = min(xs), max(xs)
        for x in range(1, first - 1):
            page.put(x, y, ':', colon_colour(first - 1 - x))
        for x in range(last + 2, 81):
            page.put(x, y, ':', colon_colour(x - last - 1))
    fade = [DGREY] * 9 + [CYAN, LCYAN]
    page.text(11, 5, "APPLiCATiON", fade)
    page.text(59, 5, "GENERATOR", fade[2:])
    draw_spaced(page, 17, 6, "THE VaRKuLoN KoLLeXiUM")


def tightest_offset(page, x0, letter):
    """The offset from x0 that leaves one blank between the letter and what stands on its left
    on the row where they come closest."""
    need = 0
    for r, (line, _) in enumerate(letter):
        used = [x for x in range(1, 81) if page.get(x, r + 1)[0] != ' ']
        if used and line.strip():
            first = len(line) - len(line.lstrip())
            need = max(need, max(used) + 2 - first - x0)
    return need


def colon_colour(distance):
    return LCYAN if distance < 3 else CYAN if distance < 9 else DGREY


def label(page, x, y, s):
    """Light grey, the first letter of each word white; code 255 counts as a blank."""
    start = True
    for i, ch in enumerate(s):
        page.put(x + i, y, ch, WHITE if start and ch.isalnum() else LGREY)
        start = ch in (' ', NB)


def slot(page, column, row, width):
    """The place of a field: its first character at (column, row)."""
    page.put(column - 1, row, '[', DGREY)
    page.text(column, row, MIDDOT * width, LCYAN)
    page.put(column + width, row, ']', DGREY)


def form(lines):
    """lines: (row, [(label column, label), ...], [(field column, width), ...])."""
    page = Page()
    form_header(page)
    for row, labels, slots in lines:
        for x, s in labels:
            label(page, x, row, s)
        for column, width in slots:
            slot(page, column, row, width)
    return page


PERSONAL = ["Handle", "Affiliations", "City, ST.", "Real Name", "Voice Number"]
THREE_SLOTS = [(4, 23), (30, 23), (56, 23)]
MODEM_LABELS = ["# of Modems/Speeds", "Age/Years Modeming", "Avg Time/Week Modeming",
                "Call Out Every X days", "Avg Megs/Week Moved"]


def coder_backdrop():
    right = ["Years Coding", "Exp. Programming", "Years Using PPL", "Hours/Day Coding",
             "Basiclly I Code"]
    lines = [(8 + i, [(1, PERSONAL[i]), (56 - len(right[i]), right[i])], [(15, 21), (58, 21)])
             for i in range(5)]
    lines += [(15, [(1, "List Your 3 Best Programming Languages :")], []), (16, [], [(4, 75)]),
              (18, [(1, "Last Time You Coded a PPE :")], []), (19, [], [(4, 75)]),
              (21, [(1, "Have You Ever Released a PPE :")], []), (22, [], [(4, 75)])]
    return form(lines)


def modem_rows():
    return [(8 + i, [(1, PERSONAL[i]), (40, MODEM_LABELS[i])], [(15, 21), (64, 15)])
            for i in range(5)]


def courier_backdrop():
    lines = modem_rows()
    lines += [(15, [(1, "List 3 Well Known User Refs :")], []), (16, [], THREE_SLOTS),
              (18, [(1, "List the 3 Best Boards You're On :")], []), (19, [], THREE_SLOTS),
              (21, [(1, "List Your 3 Newest Warez" + NB + ":")], []), (22, [], THREE_SLOTS)]
    return form(lines)


def member_backdrop():
    lines = modem_rows()
    lines += [(14, [(1, "List 3 Well Known User Refs :")], []), (15, [], THREE_SLOTS),
              (17, [(1, "List the 3 Best Boards You're On :")], []), (18, [], THREE_SLOTS),
              (20, [(1, "What Can You Do For VKC" + NB + "?")], []), (21, [], [(4, 75)]),
              (22, [], [(4, 75)])]
    return form(lines)


def distro_backdrop():
    lines = [(8 + i, [(22, PERSONAL[i])], [(36, 21)]) for i in range(5)]
    lines += [(16, [(2, "Name/Nodes/NUP")], [(18, 62)]),
              (17, [(4, "Affiliations")], [(18, 62)]),
              (18, [(2, "Node Number[s]")], [(18, 62)]),
              (19, [(1, "Software/Yrs Up")], [(18, 62)]),
              (20, [(8, "HD" + NB + "Space"), (32, "Total Users"), (56, "Avg Calls/Day")],
               [(18, 12), (45, 9), (71, 9)]),
              (21, [(5, "Tape Backup"), (32, "Local Users"), (57, "Avg Ul's/Day")],
               [(18, 12), (45, 9), (71, 9)])]
    page = form(lines)
    draw_spaced(page, 22, 14, "BOARD INFORMATION")
    return page


# --- the main backdrop ------------------------------------------------------------------------

def polygon(points):
    """A test for pixel centres inside the polygon (even-odd rule)."""
    def inside(x, y):
        px, py = x + 0.5, y + 0.5
        result = False
        for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                result = not result
        return result
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


TOP, BOTTOM = 8, 28  # the emblem letters' first pixel row and the row after their last


def glyph_v(x0):
    w, t, b = 20, 5, 6
    xc = x0 + w / 2
    notch = TOP + (w / 2 - t) * (BOTTOM - TOP) / (w / 2 - b / 2)  # where the inner edges meet
    return polygon([(x0, TOP), (x0 + t, TOP), (xc, notch), (x0 + w - t, TOP),
                    (x0 + w, TOP), (xc + b / 2, BOTTOM), (xc - b / 2, BOTTOM)])


def glyph_k(x0):
    w = 19
    stem = polygon([(x0, TOP), (x0 + 7, TOP), (x0 + 7, BOTTOM), (x0, BOTTOM)])
    arm = polygon([(x0 + 7, TOP + 7), (x0 + w - 8, TOP), (x0 + w, TOP), (x0 + 7, TOP + 13)])
    leg = polygon([(x0 + 10, TOP + 9), (x0 + w, BOTTOM), (x0 + w - 8, BOTTOM), (x0 + 7, TOP + 15)])
    return union(stem, arm, leg)


def left_rounded(x1, y1, x2, y2, r):
    """The corners of a rectangle whose two left corners are quarter circles of radius r."""
    arc = [(math.cos(math.radians(a)), math.sin(math.radians(a))) for a in range(0, 91, 10)]
    top_left = [(x1 + r - r * s, y1 + r - r * c) for c, s in arc]
    bottom_left = [(x1 + r - r * c, y2 - r + r * s) for c, s in arc]
    return [(x2, y1)] + top_left + bottom_left + [(x2, y2)]


def glyph_c(x0):
    w, t = 19, 7
    outer = polygon(left_rounded(x0, TOP, x0 + w, BOTTOM, 7))
    inner = polygon(left_rounded(x0 + t, TOP + 6, x0 + w + 1, BOTTOM - 6, 2))
    return minus(outer, inner)


# The letters' faces, lit from above like polished metal: white fading through light grey to a
# cyan horizon, then a light cyan glow at the foot, as metal shows the ground. One density step
# per cell row from the letters' top row. Each step also names the solid colours a cell that the
# letter's edge cuts shows for the face: where the edge faces the light (up or to the left), where
# it faces neither way, and where it faces away or meets the dark grey shadow (which only a
# foreground can carry, so a bright face there must give way to a background colour, 0-7). Where
# the face is grey over cyan, a lit edge is grey: light cyan there would stand out as a sliver.
FACE_RAMP = [
    ((FULL, WHITE, BLACK), WHITE, WHITE, LGREY),
    ((DARK, WHITE, LGREY), WHITE, WHITE, LGREY),
    ((MEDIUM, WHITE, LGREY), WHITE, WHITE, LGREY),
    ((LIGHT, WHITE, LGREY), WHITE, LGREY, LGREY),
    ((FULL, LGREY, BLACK), WHITE, LGREY, LGREY),
    ((DARK, LGREY, CYAN), LGREY, LGREY, CYAN),
    ((MEDIUM, LGREY, CYAN), LGREY, CYAN, CYAN),
    ((LIGHT, LCYAN, CYAN), LCYAN, CYAN, CYAN),
    ((MEDIUM, LCYAN, CYAN), LCYAN, CYAN, CYAN),
    ((DARK, LCYAN, CYAN), LCYAN, LCYAN, CYAN),
]
assert len(FACE_RAMP) == (BOTTOM - TOP) // 2
assert all(dim < 8 for *_, dim in FACE_RAMP)
SHADOW_OFFSET = (1, 1)  # pixels: one cell to the right, half a cell down


def edge_colour(step, cell):
    """The solid colour of a face that covers only part of a cell (quadrants top left, top
    right, bottom left, bottom right): lit where the face lies below or to the right of its edge,
    dimmed where it lies above or to the left, or where a bright colour meets the shadow."""
    _, lit, plain, dim = step
    face = [q == 'face' for q in cell]
    towards_light = (face[1] + face[3] - face[0] - face[2]) + (face[2] + face[3] - face[0] - face[1])
    if towards_light < 0:
        return dim
    colour = lit if towards_light > 0 else plain
    # A bright colour cannot be the background beside the shadow's foreground.
    return dim if DGREY in cell and colour >= 8 else colour


def best_cell(quadrants):
    """The character and colours that show four quadrant colours (top left, top right, bottom
    left, bottom right) best: a full block or one of the four half blocks. Ties go to the full
    block, then to the horizontal halves."""
    tl, tr, bl, br = quadrants
    best = None

    def consider(mismatches, rank, cell):
        nonlocal best
        if cell is not None and (best is None or (mismatches, rank) < best[:2]):
            best = (mismatches, rank, cell)

    for c in set(quadrants):
        consider(sum(q != c for q in quadrants), 0,
                 (FULL, c, BLACK) if c != BLACK else (' ', LGREY, BLACK))
    for first_char, second_char, firsts, seconds, rank in (
            (UPPER, LOWER, (tl, tr), (bl, br), 1), (LEFT, RIGHT, (tl, bl), (tr, br), 2)):
        for a in set(firsts):
            for b in set(seconds):
                if a == b:
                    continue
                misses = sum(q != a for q in firsts) + sum(q != b for q in seconds)
                if b == BLACK or (b < 8 and a != BLACK):
                    cell = (first_char, a, b)
                elif a < 8:
                    cell = (second_char, b, a)
                else:
                    cell = None  # two bright colours cannot share a cell
                consider(misses, rank, cell)
    return best[2]


def main_emblem(page):
    # 63 pixels of letters from column 9; with the shadow the emblem spans columns 9 to 72.
    letters = union(glyph_v(8), glyph_k(31), glyph_c(52))
    dx, dy = SHADOW_OFFSET

    def material(px, py):
        if letters(px, py):
            return 'face'
        return DGREY if letters(px - dx, py - dy) else BLACK

    # Each cell is sampled in its four quadrants (a cell is one pixel wide, two pixels high).
    for row0 in range(TOP // 2, (BOTTOM + dy + 1) // 2):
        step = FACE_RAMP[min(len(FACE_RAMP) - 1, row0 - TOP // 2)]
        for col0 in range(80):
            cell = [material(col0 + qx - 0.5, 2 * row0 + qy) for qy in (0, 1)
                    for qx in (0.25, 0.75)]
            if all(q == 'face' for q in cell):
                page.put(col0 + 1, row0 + 1, *step[0])
            elif any(q != BLACK for q in cell):
                face = edge_colour(step, cell)
                page.put(col0 + 1, row0 + 1, *best_cell([face if q == 'face' else q
                                                          for q in cell]))


# The frame's sides, row by row from row 4: the light falls from above and fades; a short gap
# halfway down, as in the top edge.
FRAME_SIDE = [
    (FULL, WHITE, BLACK), (FULL, WHITE, BLACK), (DARK, WHITE, LGREY), (MEDIUM, WHITE, LGREY),
    (LIGHT, WHITE, LGREY), (FULL, LGREY, BLACK), (UPPER, LGREY, BLACK), (' ', WHITE, BLACK),
    (LOWER, DGREY, BLACK), (DARK, DGREY, BLACK), (MEDIUM, DGREY, BLACK), (LIGHT, DGREY, BLACK),
    (LIGHT, DGREY, BLACK), (UPPER, DGREY, BLACK),
]
TOP_EDGE_GAPS = (6, 7, 29, 52, 74, 75)

# Where the emblem's base bends down into the two posts that frame the menu, row by row from
# row 17; row 23 stays open.
POST = {17: (FULL, DGREY), 18: (DARK, DGREY), 19: (DARK, DGREY), 20: (MEDIUM, DGREY),
        21: (MEDIUM, DGREY), 22: (LIGHT, DGREY), 24: (LIGHT, DGREY)}
POST_COLUMNS = (18, 64)


def emblem_posts(page):
    """The posts hang from the feet of the V and the C: they grow out of the letters' shadow on
    row 15."""
    for x in POST_COLUMNS:
        assert page.get(x, 15) == (UPPER, DGREY, BLACK), x
        page.put(x, 15, FULL, DGREY)
        page.put(x, 16, FULL, DGREY)
        for y, (ch, colour) in POST.items():
            page.put(x, y, ch, colour)


def main_backdrop():
    page = Page(WHITE)
    # The hot-key bar.
    for x, word, hot in ((4, "About", 0), (24, "VKC News", 4), (47, "Read Rules", 5),
                         (72, "Exit", 1)):
        page.put(x - 2, 1, MIDDOT, DGREY)
        page.put(x - 1, 1, BULLET, CYAN)
        page.text(x, 1, word, lambda i: CYAN if i == hot else LGREY)
    for x in (16, 39, 64):
        page.put(x, 1, SQUARE, LCYAN)
    # The frame.
    for x in range(2, 80):
        if x not in TOP_EDGE_GAPS:
            page.put(x, 2, UPPER, WHITE)
    for x in (1, 80):
        page.put(x, 2, FULL, WHITE)
        page.put(x, 3, FULL, WHITE)
        for y, cell in enumerate(FRAME_SIDE, start=4):
            page.put(x, y, *cell)
    title = "THE VaRKuLoN KoLLeXiUM APPLiCATiON GENERATOR v0.15" + "α" + " by Tessilate & Quorvax"
    page.text(4, 3, title, lambda i: (CYAN, LCYAN, WHITE, DGREY)[i % 4])
    main_emblem(page)
    emblem_posts(page)
    page.text(71, 16, "qRx!", (DGREY, CYAN, LCYAN, DGREY))
    for x in range(1, 81):
        page.put(x, 25, ' ', LCYAN)
    return page


# --- the screen for a missing EGA/VGA adapter -------------------------------------------------

# A small monitor with a cross on its dead red screen, its foot on the frame's bottom edge;
# drawn on pixels from column 3, row 1 ("#" the casing and the cross, "-" the screen).
DEAD_MONITOR = [
    "........",
    ".######.",
    "#------#",
    "#-#--#-#",
    "#--##--#",
    "#--##--#",
    "#-#--#-#",
    ".######.",
    "...##...",
    "........",
]


def faded_line(length, mark):
    """A line that thins out into dots and gaps to its right."""
    pattern = mark * (length * 2 // 5) + (mark + mark + MIDDOT) * 2 + MIDDOT + mark + MIDDOT + \
        ' ' + MIDDOT + '  ' + MIDDOT
    return (pattern + ' ' * length)[:length]


def no_video_screen():
    page = Page()
    page.text(1, 1, "┌──", RED)
    page.text(1, 5, "└────", RED)
    for y in (2, 3, 4):
        page.put(1, y, "│", RED)
    pix = Pixels()
    for py, line in enumerate(DEAD_MONITOR):
        for px, ch in enumerate(line):
            if ch != '.':
                pix.set(2 + px, py, LRED if ch == '#' else RED)
    pix.draw_onto(page, keep=lambda x, y: page.get(x, y)[0] != ' ')
    page.text(10, 1, faded_line(27, "─"), RED)
    page.text(8, 5, faded_line(29, "─"), RED)
    words = "FATAL" + NB + "SYSTEM" + NB + "ERROR"
    shade = {4: LGREY, 5: DGREY, 10: LGREY, 11: DGREY, 16: LGREY, 17: DGREY}
    page.text(14, 2, words, lambda i: shade.get(i, WHITE))
    page.put(14, 4, SQUARE, LRED)
    return page


# --- the exit screen -------------------------------------------------------------------------

# The group's mark, a small outlined V over a rule, drawn as the forms' large letters are and lit
# the same way: light cyan on the top and left edges, light blue on the right edges and below;
# it sits on the panel's edges at two corners.
MARK = [
    ("__  __", "cc  cc"),
    ("\\ \\/ /", "c bc b"),
    (" \\__/ ", " cbbb "),
    ("──────", "bbbbbb"),
]
MARK_COLOURS = {'c': LCYAN, 'b': LBLUE, ' ': LBLUE}


def exit_text(page, x, y, s, accents=()):
    """Capitals white, the rest light grey; the letters at the indexes in accents light cyan."""
    page.text(x, y, s, lambda i: LCYAN if i in accents else
              WHITE if s[i].isupper() or s[i].isdigit() else LGREY)


def exit_screen():
    page = Page()
    for y in range(1, 14):
        ch = '.' if y in (1, 13) else ':'
        page.put(10, y, ch, DGREY)
        page.put(69, y, ch, DGREY)
    for x in range(16, 69):
        if x not in (24, 25, 47, 60):
            page.put(x, 3, '_', DGREY)
    for x in range(11, 66):
        if x not in (19, 38, 39, 56):
            page.put(x, 9, '_', DGREY)
    for (x0, y0) in ((10, 2), (66, 7)):
        for i, (line, colours) in enumerate(MARK):
            page.text(x0, y0 + i, line, [MARK_COLOURS[c] for c in colours])
    exit_text(page, 22, 2, "VaRKuLoN KoLLeXiUM " + MIDDOT + " iN THE YeAR 1996", accents=(0, 9))
    exit_text(page, 31, 4, "VKC APPGEN v0.15" + "α", accents=(0,))
    for y, label_text, names in ((6, "CODED" + NB + "BY:", "Tessilate"),
                                 (7, "ALL" + NB + "ANSi BY:", "Quorvax"),
                                 (8, "LAYOUT BY:", "Mirekorn " + MIDDOT + " Quorvax")):
        x = 35 - len(label_text)
        page.text(x, y, label_text, lambda i: CYAN if i == 0 else DGREY)
        exit_text(page, 36, y, names)
    exit_text(page, 12, 12, "Upload your Application through the matrix at ", accents=(0,))
    exit_text(page, 58, 12, "555-0142")
    return page


PICTURES = {
    "MainBackdrop": main_backdrop,
    "ExitScreen": exit_screen,
    "NoVideoScreen": no_video_screen,
    "CoderBackdrop": coder_backdrop,
    "CourierBackdrop": courier_backdrop,
    "MemberBackdrop": member_backdrop,
    "DistroBackdrop": distro_backdrop,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True, help="the built vkc_picture_tool")
    parser.add_argument("--out", default=str(pathlib.Path(__file__).parent.parent / "assets" /
                                             "pictures"))
    parser.add_argument("--bin-dir", help="also keep each picture's .BIN here")
    parser.add_argument("names", nargs="*", help="only these pictures")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    with tempfile.TemporaryDirectory() as tmp:
        for name, draw in PICTURES.items():
            if args.names and name not in args.names:
                continue
            bin_dir = pathlib.Path(args.bin_dir) if args.bin_dir else pathlib.Path(tmp)
            bin_dir.mkdir(parents=True, exist_ok=True)
            bin_path = bin_dir / (name + ".BIN")
            bin_path.write_bytes(draw().to_bin())
            subprocess.run([args.tool, "source", str(bin_path), str(out / (name + ".pic"))],
                           check=True)


if __name__ == "__main__":
    main()
