#!/usr/bin/env python3
"""Draws the demo data set's pictures: the terrain tiles of the meadow
tileset, the unit sprites, corpses and missiles, and the interface's font,
fog edges, cursors and the bars over units, as palette PNG files of our own
making.

Usage: python3 tools/make_demo_graphics.py [DATADIR]   (default: data)

Palette conventions of the engine's images: index 0 is (252, 252, 252), the
see-through colour; indices 208-211 are the player-colour range, replaced by
each player's colours when a unit is drawn.
"""
import os
import random
import struct
import sys
import zlib

TRANSPARENT = 0
PLAYER = 208  # first of four player-colour indices, light to dark


def png(path, width, height, pixels, palette, see_through=False):
    """Writes an 8-bit palette PNG; pixels is a list of rows of indices.
    With see_through, a tRNS chunk makes index 0 transparent (fonts are
    loaded as they stand, without the engine's see-through colour)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    data += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if see_through:
        data += chunk(b"tRNS", b"\x00")
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def base_palette():
    pal = [(0, 0, 0)] * 256
    pal[TRANSPARENT] = (252, 252, 252)
    named = {
        1: (16, 16, 16),      # outline
        2: (96, 160, 48), 3: (72, 136, 40), 4: (120, 184, 64),   # grass
        5: (136, 104, 64), 6: (112, 84, 52), 7: (160, 128, 84),  # dirt
        8: (32, 72, 168), 9: (24, 56, 140), 10: (72, 120, 208),  # water
        11: (24, 96, 32), 12: (16, 64, 24), 13: (96, 64, 32),    # trees, trunk
        14: (128, 128, 120), 15: (96, 96, 92), 16: (168, 168, 160),  # rock
        17: (232, 200, 96), 18: (200, 168, 72),                  # gold
        19: (200, 160, 120), 20: (150, 110, 80),                 # skin, leather
        21: (180, 180, 190), 22: (110, 110, 120),                # metal
        23: (168, 56, 40), 24: (120, 40, 28),                    # roof
    }
    for i, c in named.items():
        pal[i] = c
    pal[PLAYER:PLAYER + 4] = [(200, 32, 32), (168, 24, 24), (136, 16, 16), (104, 8, 8)]
    return pal


def battle_palette():
    """The base palette and the colours of fire and of the dead, for the
    pictures that came with fighting (the older ones keep their bytes)."""
    pal = base_palette()
    pal[25:30] = [(248, 224, 96), (240, 144, 32), (200, 64, 16),  # flames
                  (224, 216, 200), (88, 80, 72)]                   # bones, ash
    return pal


def magic_palette():
    """The battle palette and the colours of spells, for the pictures that
    came with the mage and the wagon (the older ones keep their bytes)."""
    pal = battle_palette()
    pal[30:33] = [(240, 255, 224), (128, 232, 160),  # healing light
                  (176, 224, 255)]                   # the staff's gem
    return pal


def blank(w, h, index=TRANSPARENT):
    return [[index] * w for _ in range(h)]


def blit(dst, src, x0, y0):
    for y, row in enumerate(src):
        for x, v in enumerate(row):
            dst[y0 + y][x0 + x] = v


def speckled(rng, colours, weights):
    return [[rng.choices(colours, weights)[0] for _ in range(16)] for _ in range(16)]


def tiles(rng):
    """The meadow tiles in frame order (16 x 16 each): frames 0-20 the
    solid terrains, 21-37 the forest edges, 38-54 the rock edges, 55-87
    the human wall, 88-120 the orc wall."""
    out = [blank(16, 16, 1)]  # frame 0: unused
    for _ in range(4):
        out.append(speckled(rng, [2, 3, 4], [6, 2, 1]))
    for _ in range(4):
        out.append(speckled(rng, [5, 6, 7], [6, 2, 1]))
    for k in range(4):
        t = speckled(rng, [8, 9], [5, 1])
        for x in range(16):
            t[(x // 4 + k * 3) % 16][x] = 10
        out.append(t)
    for _ in range(4):
        t = speckled(rng, [2, 3], [3, 1])
        for cx, cy in ((4, 4), (11, 5), (7, 11), (13, 12)):
            for y in range(-3, 4):
                for x in range(-3, 4):
                    if x * x + y * y <= 9 and 0 <= cx + x < 16 and 0 <= cy + y < 16:
                        t[cy + y][cx + x] = 11 if x + y < 0 else 12
        out.append(t)
    for _ in range(4):
        out.append(speckled(rng, [14, 15, 16], [5, 2, 2]))
    out += edge_tiles(rng, forest_tile, grass_tile)
    out += edge_tiles(rng, rock_tile, grass_tile)
    out += wall_tiles(rng, 21, 22)   # human: pale dressed stone
    out += wall_tiles(rng, 6, 13)    # orc: dark timber
    return out


# Neighbour codes of forest and rock edges: the quarters of a field the
# material covers, 1 upper right, 2 upper left, 4 lower right, 8 lower left.
QUARTERS = ((1, 8, 0), (2, 0, 0), (4, 8, 8), (8, 0, 8))


def edge_tiles(rng, solid, ground):
    """The 14 mixed pieces of a material (codes 1 ... 14, in code order),
    then the top, middle and bottom of a one-field-wide strip: the
    material's tile where it covers the field, the ground's elsewhere."""
    out = []
    for code in range(1, 15):
        t = ground(rng)
        m = solid(rng)
        for bit, x0, y0 in QUARTERS:
            if code & bit:
                for y in range(y0, y0 + 8):
                    t[y][x0:x0 + 8] = m[y][x0:x0 + 8]
        out.append(t)
    for top, bottom in ((4, 16), (0, 16), (0, 12)):
        t = ground(rng)
        m = solid(rng)
        for y in range(top, bottom):
            t[y][3:13] = m[y][3:13]
        out.append(t)
    return out


def grass_tile(rng):
    return speckled(rng, [2, 3, 4], [6, 2, 1])


def forest_tile(rng):
    """Crowns close together, so that every quarter of an edge is wood."""
    t = speckled(rng, [12, 3], [3, 1])
    for cx, cy in ((3, 3), (11, 3), (7, 7), (3, 11), (11, 11), (15, 7), (7, 15)):
        for y in range(-3, 4):
            for x in range(-3, 4):
                if x * x + y * y <= 9 and 0 <= cx + x < 16 and 0 <= cy + y < 16:
                    t[cy + y][cx + x] = 11 if x + y < 0 else 12
    return t


def rock_tile(rng):
    return speckled(rng, [14, 15, 16], [5, 2, 2])


def wall_tiles(rng, light, dark):
    """A wall's looks: for each of the 16 masks of joined neighbours
    (north 1, east 2, south 4, west 8) the intact piece, then the 16
    damaged ones, then one heap of what is left of it."""
    def piece(mask, cracked):
        t = grass_tile(rng)
        arms = [(1, 5, 0, 11, 6), (2, 10, 5, 16, 11), (4, 5, 10, 11, 16), (8, 0, 5, 6, 11)]
        boxes = [(4, 4, 12, 12)] + [(x0, y0, x1, y1) for bit, x0, y0, x1, y1 in arms if mask & bit]
        for x0, y0, x1, y1 in boxes:
            for y in range(y0, y1):
                for x in range(x0, x1):
                    t[y][x] = dark if (x + 2 * y) % 7 == 0 else light
        if cracked:
            for x, y in ((6, 5), (7, 6), (7, 7), (8, 8), (9, 9), (5, 10), (10, 6)):
                t[y][x] = 1
        return t
    out = [piece(mask, False) for mask in range(16)]
    out += [piece(mask, True) for mask in range(16)]
    heap = grass_tile(rng)
    for x, y in ((5, 9), (6, 10), (7, 9), (9, 10), (10, 9), (8, 11), (6, 11), (9, 8)):
        heap[y][x] = dark
        heap[y][x + 1] = light
    out.append(heap)
    return out


def draw_person(weapon, direction, step):
    """A small figure facing one of five directions (north ... south),
    holding its weapon: None (a tool), "sword" or "bow"."""
    s = blank(16, 16)
    lean = [0, 1, 2, 1, 0][direction]
    for y in range(3, 7):          # head
        for x in range(6, 10):
            s[y][x + lean // 2] = 19
    for y in range(7, 12):         # body in the player's colours
        for x in range(5, 11):
            s[y][x] = PLAYER + (1 if x < 8 else 2)
    legs = [(6, 9), (5, 10), (7, 8)][step]
    for y in range(12, 15):
        s[y][legs[0]] = 20
        s[y][legs[1]] = 20
    if weapon == "sword":
        for y in range(2, 12):
            s[y][12 if direction < 3 else 11] = 21
    elif weapon == "bow":
        x = 12 if direction < 3 else 11
        for y in range(3, 13):
            s[y][x + (1 if 5 <= y <= 10 else 0)] = 20
            s[y][x - 1] = 16 if y in (3, 12) else s[y][x - 1]
    elif weapon == "staff":
        x = 12 if direction < 3 else 11
        for y in range(3, 14):
            s[y][x] = 13
        s[1][x] = s[2][x] = 32
        for y in range(12, 14):    # the robe's hem over the legs
            for x in range(5, 11):
                s[y][x] = PLAYER + 2
    else:
        s[9][11] = 22
        s[10][12] = 22
    return s


def unit_sheet(weapon):
    """5 directions across, 3 poses down: still, step 1, step 2."""
    sheet = blank(16 * 5, 16 * 3)
    for pose in range(3):
        for d in range(5):
            blit(sheet, draw_person(weapon, d, pose), d * 16, pose * 16)
    return sheet


def draw_wagon(direction, pose):
    """A covered wagon facing one of five directions (north ... south); the
    poses turn its wheels."""
    s = blank(16, 16)
    side = [0, 1, 2, 1, 0][direction]  # 0 end on, 1 aslant, 2 from the side
    left, right = [(4, 11), (3, 12), (2, 13)][side]
    for y in range(6, 11):             # the box
        for x in range(left, right + 1):
            s[y][x] = 6 if (x + y) % 3 else 5
    for y in range(2, 6):              # the cover in the player's colours
        for x in range(left + 1, right):
            s[y][x] = PLAYER + (0 if y < 4 else 1)
    wheels = [(left, right), (left + 1, right - 1), (left + 2, right - 2)][side]
    for cx in wheels:
        for y in range(10, 15):
            s[y][cx] = 1
        s[12 if pose == 0 else (11 if pose == 1 else 13)][cx] = 7  # a spoke
    return s


def wagon_sheet():
    """5 directions across, 3 poses down, like the persons."""
    sheet = blank(16 * 5, 16 * 3)
    for pose in range(3):
        for d in range(5):
            blit(sheet, draw_wagon(d, pose), d * 16, pose * 16)
    return sheet


def fire_bolt():
    """A ball of fire in five headings (north ... south), 8 x 8 each, its
    tail behind it."""
    sheet = blank(40, 8)
    tails = [(0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1)]
    for d, (tx, ty) in enumerate(tails):
        for step, colour in ((3, 27), (2, 26)):
            x, y = 3 + tx * step, 3 + ty * step
            sheet[y][d * 8 + x] = colour
            sheet[y + 1][d * 8 + x + 1] = colour
        for y in range(3, 5):
            for x in range(3, 5):
                sheet[y][d * 8 + x] = 25
    return sheet


def healing_light():
    """Two 8 x 8 frames of a twinkle: upright, then turned."""
    sheet = blank(16, 8)
    for i in range(1, 7):
        sheet[i][3] = sheet[3][i] = 31
        sheet[i][8 + i] = sheet[i][15 - i] = 31
    sheet[3][3] = 30
    sheet[3][11] = sheet[4][12] = 30
    return sheet


def corpse():
    """Two 16 x 16 frames: a fallen body, then its bones."""
    sheet = blank(32, 16)
    for y in range(9, 13):
        for x in range(3, 13):
            sheet[y][x] = PLAYER + 2 if x > 5 else 19
    for x in range(4, 12):
        sheet[11][16 + x] = 28
    for x, y in ((5, 9), (6, 9), (11, 10), (12, 12)):
        sheet[y][16 + x] = 28
    return sheet


def rubble():
    """One 32 x 32 frame: what is left of a building."""
    sheet = blank(32, 32)
    rng = random.Random(7)
    for y in range(14, 30):
        for x in range(3, 29):
            if rng.random() < 0.7 - (30 - y) / 40:
                sheet[y][x] = rng.choice([29, 15, 6, 13])
    return sheet


def arrow():
    """An arrow in five headings (north ... south), 8 x 8 each."""
    sheet = blank(40, 8)
    lines = [
        [(4, y) for y in range(1, 7)],
        [(1 + i, 6 - i) for i in range(6)],
        [(x, 4) for x in range(1, 7)],
        [(1 + i, 1 + i) for i in range(6)],
        [(4, y) for y in range(1, 7)],
    ]
    heads = [(4, 1), (6, 1), (6, 4), (6, 6), (4, 6)]
    for d, line in enumerate(lines):
        for x, y in line:
            sheet[y][d * 8 + x] = 13
        hx, hy = heads[d]
        sheet[hy][d * 8 + hx] = 21
    return sheet


def fire(size):
    """Two flickering frames of a flame, size x size each."""
    sheet = blank(size * 2, size)
    for f in range(2):
        for y in range(size):
            for x in range(size):
                dx = (x - size / 2 + 0.5) / (size / 2)
                top = 1 - (y + 0.5) / size
                wave = 0.15 * (1 if (x + f) % 2 else -1)
                if abs(dx) < 1 - top - wave * top:
                    core = abs(dx) < 0.4 * (1 - top)
                    sheet[y][f * size + x] = 25 if core else (26 if top > 0.25 else 27)
    return sheet


def building():
    """Two 32 x 32 frames: the finished hall and its building site."""
    sheet = blank(64, 32)
    for y in range(10, 30):
        for x in range(3, 29):
            sheet[y][x] = PLAYER if y < 14 else 7
    for y in range(2, 10):
        for x in range(3 + (10 - y), 29 - (10 - y)):
            sheet[y][x] = 23 if (x + y) % 4 else 24
    for y in range(20, 30):
        for x in range(13, 19):
            sheet[y][x] = 1
    for y in range(22, 30):
        for x in range(32 + 3, 32 + 29):
            sheet[y][x] = 6 if (x + y) % 5 else 13
    for x in range(32 + 3, 32 + 29, 6):
        for y in range(12, 22):
            sheet[y][x] = 13
    return sheet


def hall_construction():
    """Three 32 x 32 frames of the hall going up: the site staked out, the
    timber frame raised, the walls standing without their roof."""
    sheet = blank(96, 32)
    for f in range(3):
        x0 = f * 32
        for y in range(22, 30):
            for x in range(3, 29):
                sheet[y][x0 + x] = 6 if (x + y) % 5 else 13
        for x, y in ((3, 21), (28, 21), (3, 29), (28, 29)):
            sheet[y][x0 + x] = 13
        if f == 0:
            continue
        for x in range(3, 29, 5):
            for y in range(10, 22):
                sheet[y][x0 + x] = 13
        for y in (10, 16):
            for x in range(3, 29):
                sheet[y][x0 + x] = 13
        if f == 1:
            continue
        for y in range(11, 30):
            for x in range(4, 28):
                if x % 5 != 3:
                    sheet[y][x0 + x] = PLAYER if y < 14 else 7
        for y in range(20, 30):
            for x in range(13, 19):
                sheet[y][x0 + x] = 1
    return sheet


def barracks():
    """Two 32 x 32 frames: the finished barracks, a long stone house with a
    flat roof and a banner, and its building site."""
    sheet = blank(64, 32)
    for y in range(12, 30):
        for x in range(2, 30):
            sheet[y][x] = 15 if (x // 4 + y // 3) % 2 else 14
    for y in range(8, 12):
        for x in range(1, 31):
            sheet[y][x] = 24 if x % 3 else 23
    for y in range(2, 8):
        sheet[y][6] = 13
    for y in range(2, 6):
        for x in range(7, 12):
            sheet[y][x] = PLAYER + (y % 2)
    for y in range(21, 30):
        for x in range(12, 20):
            sheet[y][x] = 1
    for y in range(16, 19):
        for x in (5, 6, 25, 26):
            sheet[y][x] = 1
    for y in range(24, 30):
        for x in range(32 + 2, 32 + 30):
            sheet[y][x] = 15 if (x + y) % 4 else 13
    for x in range(32 + 2, 32 + 30, 7):
        for y in range(18, 24):
            sheet[y][x] = 13
    return sheet


def gold_mine():
    sheet = blank(32, 32)
    for y in range(6, 30):
        for x in range(2, 30):
            if (x - 16) ** 2 / 196 + (y - 30) ** 2 / 576 <= 1:
                sheet[y][x] = 15 if (x * y) % 7 else 14
    for y in range(18, 30):
        for x in range(12, 20):
            sheet[y][x] = 1
    for x, y in ((8, 14), (22, 16), (15, 10), (10, 22), (24, 24)):
        sheet[y][x] = sheet[y][x + 1] = 17
        sheet[y + 1][x] = 18
    return sheet


# The interface's pictures: their own small palette.
UI_GLYPH, UI_SHADOW, UI_BLACK, UI_WHITE = 1, 2, 9, 10
UI_GREEN, UI_YELLOW, UI_RED, UI_BLUE, UI_DARK = 11, 12, 13, 14, 15
UI_BROWN, UI_GREY = 16, 17


def ui_palette():
    """Index 0 is see-through; the glyphs use 1 and 2, which the text colour
    sets replace (entries 0-8 belong to them); the rest are fixed."""
    pal = [(0, 0, 0)] * 256
    pal[TRANSPARENT] = (252, 252, 252)
    pal[UI_GLYPH] = (255, 255, 255)
    pal[UI_SHADOW] = (0, 0, 0)
    pal[UI_BLACK] = (0, 0, 0)
    pal[UI_WHITE] = (255, 255, 255)
    pal[UI_GREEN] = (32, 208, 32)
    pal[UI_YELLOW] = (240, 216, 32)
    pal[UI_RED] = (216, 32, 24)
    pal[UI_BLUE] = (48, 96, 232)
    pal[UI_DARK] = (40, 40, 40)
    return pal


def icon_palette():
    """The interface's palette with the plates' own colours."""
    pal = ui_palette()
    pal[UI_BROWN] = (140, 96, 48)
    pal[UI_GREY] = (120, 120, 128)
    return pal


# Five columns of seven rows per character from 32 to 126, the lowest bit
# the top row.
GLYPHS = bytes.fromhex(
    "0000000000" "00005f0000" "0007000700" "147f147f14" "242a7f2a12" "2313086462"
    "3649562050" "0000070000" "001c224100" "0041221c00" "2a1c7f1c2a" "08083e0808"
    "0050300000" "0808080808" "0060600000" "2010080402" "3e5149453e" "00427f4000"
    "4261514946" "2141454b31" "1814127f10" "2745454539" "3c4a494930" "0171090503"
    "3649494936" "064949291e" "0036360000" "0056360000" "0814224100" "1414141414"
    "0041221408" "0201510906" "3e415d594e" "7c1211127c" "7f49494936" "3e41414122"
    "7f4141413e" "7f49494941" "7f09090901" "3e41415173" "7f0808087f" "00417f4100"
    "2040413f01" "7f08142241" "7f40404040" "7f021c027f" "7f0408107f" "3e4141413e"
    "7f09090906" "3e4151215e" "7f09192946" "2649494932" "03017f0103" "3f4040403f"
    "1f2040201f" "3f4038403f" "6314081463" "0304780403" "6159494d43" "007f414141"
    "0204081020" "004141417f" "0402010204" "4040404040" "0003070800" "2054547840"
    "7f28444438" "3844444428" "384444287f" "3854545418" "00087e0902" "0c5252523e"
    "7f08040478" "00447d4000" "2040403d00" "7f10284400" "00417f4000" "7c04780478"
    "7c08040478" "3844444438" "7c14141408" "081414187c" "7c08040408" "4854545424"
    "04043f4424" "3c4040207c" "1c2040201c" "3c4030403c" "4428102844" "0c5050503c"
    "4464544c44" "0008364100" "00007f0000" "0041360800" "0201020402")


def font():
    """The game font: cells of 6 x 8, sixteen to a row, for the characters
    32 to 127 (127 is a box); each glyph has a shadow to its lower right."""
    w, h, per_row, count = 6, 8, 16, 96
    sheet = blank(w * per_row, h * (count // per_row))
    for i in range(count):
        cols = GLYPHS[i * 5:i * 5 + 5] if i < 95 else bytes([0x7f, 0x41, 0x41, 0x41, 0x7f])
        x0, y0 = (i % per_row) * w, (i // per_row) * h
        for x, bits in enumerate(cols):
            for y in range(7):
                if bits >> y & 1:
                    if sheet[y0 + y + 1][x0 + x + 1] == TRANSPARENT:
                        sheet[y0 + y + 1][x0 + x + 1] = UI_SHADOW
                    sheet[y0 + y][x0 + x] = UI_GLYPH
    return sheet


# Which frame of the fog picture covers which quarters of a field: the
# quarters are 1 upper right, 2 upper left, 4 lower right, 8 lower left.
FOG_FRAME_OF_MASK = [0, 11, 10, 2, 13, 6, 14, 3, 12, 15, 4, 1, 8, 9, 7, 0]


def fog():
    """Sixteen frames of one field (16 x 16): frame f darkens the quarters
    of the mask that gives f, fading out over two pixels towards the
    quarters left clear; frame 0 stays clear."""
    sheet = blank(16 * 16, 16)
    for mask, frame in enumerate(FOG_FRAME_OF_MASK):
        if frame == 0:
            continue
        for y in range(16):
            for x in range(16):
                quarter = (1 if x >= 8 else 2) if y < 8 else (4 if x >= 8 else 8)
                if not mask & quarter:
                    continue
                # Next to a clear quarter the edge is dithered.
                nx = (2 if x >= 8 else 1) if y < 8 else (8 if x >= 8 else 4)
                ny = (4 if x >= 8 else 8) if y < 8 else (1 if x >= 8 else 2)
                edge_x = not mask & nx and (x in (7, 8) or x in (6, 9))
                edge_y = not mask & ny and (y in (7, 8) or y in (6, 9))
                if (edge_x or edge_y) and (x + y) % 2:
                    continue
                sheet[y][frame * 16 + x] = UI_BLACK
    return sheet


ARROW = ["1.........",
         "11........",
         "1w1.......",
         "1ww1......",
         "1www1.....",
         "1wwww1....",
         "1wwwww1...",
         "1wwwwww1..",
         "1wwwwwww1.",
         "1wwww11111",
         "1w1ww1....",
         "11.1ww1...",
         "1..1ww1...",
         "....1ww1..",
         "....1ww1..",
         ".....11..."]


def cursors():
    """The pointer (10 x 16) and the magnifying glass of targeting, four
    frames of 10 x 10 whose rim turns."""
    code = {".": TRANSPARENT, "1": UI_BLACK, "w": UI_WHITE}
    point = [[code[c] for c in row] for row in ARROW]
    glass = blank(40, 10)
    for f in range(4):
        for y in range(10):
            for x in range(10):
                d = (x - 4) ** 2 + (y - 4) ** 2
                if 9 <= d <= 16:
                    glass[y][f * 10 + x] = UI_YELLOW if (x + y + f) % 4 < 2 else UI_BLACK
        glass[8][f * 10 + 8] = glass[9][f * 10 + 9] = UI_BLACK
    return point, glass


def bar_sprite(colour):
    """A bar of 12 x 3 in five frames: full (frame 0) to empty (frame 4),
    each frame below the one before."""
    sheet = blank(12, 15)
    for f in range(5):
        filled = 10 * (4 - f) // 4
        for y in range(3):
            for x in range(12):
                edge = x in (0, 11) or y in (0, 2)
                sheet[f * 3 + y][x] = UI_BLACK if edge else (colour if x - 1 < filled else UI_DARK)
    return sheet


# The coast tileset of the editor's tests: water, coast, grass and dirt,
# and the two mixed groups water-coast and coast-grass, so that water meets
# grass only through coast. Frames in order: 1-14 the solid tiles (see
# scripts/tilesets/coast.lua), 15-28 the water-coast and 29-42 the
# coast-grass corner patterns 0-13; frame 0 is unused.
COAST_SOLIDS = [[8, 9], [8, 9], [8, 10], [7, 17], [17, 7], [2, 3], [3, 4],
                [5, 6], [2, 4], [3, 2], [4, 3], [17, 18], [6, 5], [9, 10]]
# Corners of pattern p that show the base terrain (8 top-left, 4 top-right,
# 2 bottom-left, 1 bottom-right).
COAST_PATTERNS = [8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7]


def coast_tiles(rng):
    out = [blank(16, 16, 1)]
    for colours in COAST_SOLIDS:
        out.append(speckled(rng, colours, [5, 1]))
    for base, mixed in (([8, 9], [7, 17]), ([7, 17], [2, 3])):
        for bits in COAST_PATTERNS:
            t = speckled(rng, mixed, [5, 1])
            for corner, (x0, y0) in enumerate(((0, 0), (8, 0), (0, 8), (8, 8))):
                if bits & (8 >> corner):
                    for y in range(8):
                        for x in range(8):
                            t[y0 + y][x0 + x] = base[(x + y) % 3 == 0]
            out.append(t)
    return out


# The icons, 16 x 16 each in one row: a letter (the font's glyph at twice
# its size) on a plate whose colour tells the kind: units green, buildings
# brown, upgrades blue, commands grey, cancel red.
ICONS = [
    ("icon-worker", "W", UI_GREEN), ("icon-fighter", "F", UI_GREEN),
    ("icon-archer", "A", UI_GREEN), ("icon-mage", "M", UI_GREEN),
    ("icon-wagon", "C", UI_GREEN), ("icon-hall", "H", UI_BROWN),
    ("icon-barracks", "B", UI_BROWN), ("icon-gold-mine", "G", UI_YELLOW),
    ("icon-human-wall", "#", UI_BROWN), ("icon-orc-wall", "=", UI_BROWN),
    ("icon-sharp-swords", "S", UI_BLUE), ("icon-long-swords", "L", UI_BLUE),
    ("icon-move", ">", UI_GREY), ("icon-stop", "o", UI_GREY),
    ("icon-attack", "X", UI_GREY), ("icon-patrol", "P", UI_GREY),
    ("icon-harvest", "$", UI_GREY), ("icon-return-goods", "R", UI_GREY),
    ("icon-repair", "+", UI_GREY), ("icon-build", "T", UI_GREY),
    ("icon-cast", "*", UI_GREY), ("icon-unload", "v", UI_GREY),
    ("icon-cancel", "x", UI_RED),
]


def icons():
    sheet = blank(16 * len(ICONS), 16)
    for n, (_, letter, plate) in enumerate(ICONS):
        x0 = n * 16
        for y in range(16):
            for x in range(16):
                edge = x in (0, 15) or y in (0, 15)
                sheet[y][x0 + x] = UI_BLACK if edge else plate
        i = ord(letter) - 32
        for x, bits in enumerate(GLYPHS[i * 5:i * 5 + 5]):
            for y in range(7):
                if bits >> y & 1:
                    for dy in (0, 1):
                        for dx in (0, 1):
                            sheet[1 + 2 * y + dy][x0 + 3 + 2 * x + dx] = UI_WHITE
    return sheet


def resource_icons():
    """The resource bar's icons, 8 x 8 each in a row: 0 time (unused),
    1 gold, 2 wood, 3 mana, 4 stone, 5 food."""
    shapes = {
        1: (UI_YELLOW, ["..####..", ".######.", "##.##.##", "########",
                        "########", "##.##.##", ".######.", "..####.."]),
        2: (UI_BROWN, ["........", "########", "#.#..#.#", "########",
                       "########", "#.#..#.#", "########", "........"]),
        3: (UI_BLUE, ["...##...", "...##...", "..####..", "..####..",
                      ".######.", ".######.", "..####..", "...##..."]),
        4: (UI_GREY, ["........", "..###...", ".#####..", "#######.",
                      "########", "########", ".######.", "........"]),
        5: (UI_RED, [".##..##.", "########", "########", "########",
                     ".######.", "..####..", "...##...", "........"]),
    }
    sheet = blank(8 * 6, 8)
    for frame, (colour, rows) in shapes.items():
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c == "#":
                    sheet[y][frame * 8 + x] = colour
    return sheet


def panel(w, h):
    """A dark plate with a lighter rim, behind the panels around the map."""
    sheet = blank(w, h, UI_DARK)
    for x in range(w):
        sheet[0][x] = sheet[h - 1][x] = UI_GREY
    for y in range(h):
        sheet[y][0] = sheet[y][w - 1] = UI_GREY
    return sheet


def menu_button():
    """The menu button, 40 x 12: raised (frame 0) and pressed (frame 1)."""
    sheet = blank(40, 24)
    for f in range(2):
        light, dark = (UI_WHITE, UI_BLACK) if f == 0 else (UI_BLACK, UI_WHITE)
        for y in range(12):
            for x in range(40):
                if y == 0 or x == 0:
                    c = light
                elif y == 11 or x == 39:
                    c = dark
                else:
                    c = UI_GREY
                sheet[f * 12 + y][x] = c
    return sheet


def main(data):
    rng = random.Random(20261221)
    pal = base_palette()
    t = tiles(rng)
    columns = 16
    rows = (len(t) + columns - 1) // columns
    sheet = blank(16 * columns, 16 * rows, 1)
    for i, tile in enumerate(t):
        blit(sheet, tile, (i % columns) * 16, (i // columns) * 16)
    png(f"{data}/graphics/tilesets/meadow/terrain.png", 16 * columns, 16 * rows, sheet, pal)
    # A generator of its own: the other pictures stay as they were.
    t = coast_tiles(random.Random(20261227))
    sheet = blank(16 * columns, 16 * 3, 1)
    for i, tile in enumerate(t):
        blit(sheet, tile, (i % columns) * 16, (i // columns) * 16)
    png(f"{data}/graphics/tilesets/coast/terrain.png", 16 * columns, 16 * 3, sheet, pal)
    for name, weapon in (("worker", None), ("fighter", "sword"), ("archer", "bow")):
        s = unit_sheet(weapon)
        png(f"{data}/graphics/units/{name}.png", 80, 48, s, pal)
    png(f"{data}/graphics/units/town-hall.png", 64, 32, building(), pal)
    png(f"{data}/graphics/units/gold-mine.png", 32, 32, gold_mine(), pal)
    war = battle_palette()
    png(f"{data}/graphics/units/corpse.png", 32, 16, corpse(), war)
    png(f"{data}/graphics/units/rubble.png", 32, 32, rubble(), war)
    png(f"{data}/graphics/missiles/arrow.png", 40, 8, arrow(), war)
    png(f"{data}/graphics/missiles/small-fire.png", 16, 8, fire(8), war)
    png(f"{data}/graphics/missiles/big-fire.png", 32, 16, fire(16), war)
    png(f"{data}/graphics/units/hall-construction.png", 96, 32, hall_construction(), war)
    png(f"{data}/graphics/units/barracks.png", 64, 32, barracks(), war)
    magic = magic_palette()
    png(f"{data}/graphics/units/mage.png", 80, 48, unit_sheet("staff"), magic)
    png(f"{data}/graphics/units/wagon.png", 80, 48, wagon_sheet(), magic)
    png(f"{data}/graphics/missiles/fire-bolt.png", 40, 8, fire_bolt(), magic)
    png(f"{data}/graphics/missiles/healing-light.png", 16, 8, healing_light(), magic)
    face = ui_palette()
    png(f"{data}/graphics/ui/font.png", 96, 48, font(), face, see_through=True)
    png(f"{data}/graphics/ui/fog.png", 256, 16, fog(), face)
    point, glass = cursors()
    png(f"{data}/graphics/ui/cursor-point.png", 10, 16, point, face)
    png(f"{data}/graphics/ui/cursor-glass.png", 40, 10, glass, face)
    png(f"{data}/graphics/ui/health.png", 12, 15, bar_sprite(UI_GREEN), face)
    png(f"{data}/graphics/ui/mana.png", 12, 15, bar_sprite(UI_BLUE), face)
    plates = icon_palette()
    png(f"{data}/graphics/ui/icons.png", 16 * len(ICONS), 16, icons(), plates)
    png(f"{data}/graphics/ui/menu-button.png", 40, 24, menu_button(), plates)
    png(f"{data}/graphics/ui/resources.png", 48, 8, resource_icons(), plates)
    for name, (w, h) in (("top", (320, 10)), ("right", (128, 230)), ("bottom", (192, 70))):
        png(f"{data}/graphics/ui/panel-{name}.png", w, h, panel(w, h), plates)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
