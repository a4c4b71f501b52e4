"""Writes PNG files of every colour type and bit depth with a small encoder
of its own (zlib and struct only), independent of the engine's libpng use.

Usage: python3 png_fixtures.py OUTDIR
Each file is 8 x 6 pixels of a fixed pattern; the name says what it holds.
"""
import os
import struct
import subprocess
import sys
import zlib

W, H = 8, 6


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def pack_row(samples, depth):
    """Packs one row of samples of the given bit depth into bytes."""
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def write_png(path, color_type, depth, rows, palette=None, trns=None, size=None, extra=b""):
    """extra: chunks put before the image data."""
    w, h = size or (W, H)
    raw = b"".join(b"\x00" + pack_row(r, depth) for r in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, color_type, 0, 0, 0))
    if palette:
        data += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        data += chunk(b"tRNS", trns)
    data += extra
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write_hostile(out):
    """Files that claim more than they hold, and the widest that loads."""
    # 1 x 1 grey with a text chunk that claims 2 GB and ends at once.
    head = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0))
    with open(f"{out}/text-claims-2gb.png", "wb") as f:
        f.write(head + struct.pack(">I", 0x7FFFFFF0) + b"tEXt" + b"Comment\0" + b"x" * 12)
    # A whole image whose compressed comment would inflate to 16 MB.
    write_png(f"{out}/ztxt-inflates.png", 0, 8, [[7]], size=(1, 1),
              extra=chunk(b"zTXt", b"Comment\0\0" + zlib.compress(b"\0" * (16 << 20), 9)))
    # A header of 16383 x 16383 RGBA pixels (1 GB) over a few bytes of data.
    write_png(f"{out}/claims-1gb.png", 6, 8, [[1, 2, 3, 4]], size=(16383, 16383))
    # The widest image: its RGBA row fills a surface row's 65532 bytes.
    write_png(f"{out}/wide16383-rgba.png", 6, 8, [[(x % 7) * 30 for x in range(16383 * 4)]],
              size=(16383, 1))
    write_png(f"{out}/wide16384-grey.png", 0, 8, [[0] * 16384], size=(16384, 1))


def palette_of(n):
    # Distinct colours, one of them the transparent colour (252, 252, 252).
    pal = [((i * 53) % 256, (i * 97 + 40) % 256, (i * 151 + 80) % 256) for i in range(n)]
    pal[n - 1] = (252, 252, 252)
    return pal


def write_rgb(path, w, h, pixel):
    global W, H
    W, H = w, h
    rows = [sum((list(pixel(x, y)) for x in range(w)), []) for y in range(h)]
    write_png(path, 2, 8, rows)
    W, H = 8, 6


def write_sprite(path):
    """A 64 x 32 palette sprite of two 32 x 32 frames: see-through border
    (index 0, colour 252), player-colour body (indices 208-211) and a plain
    grey eye (index 1)."""
    global W, H
    W, H = 64, 32
    pal = [(252, 252, 252), (90, 90, 90)] + [(0, 0, 0)] * 206 + \
          [(200, 0, 200), (180, 0, 180), (160, 0, 160), (140, 0, 140)] + [(0, 0, 0)] * 44
    rows = []
    for y in range(32):
        row = []
        for x in range(64):
            fx = x % 32
            if fx < 4 or fx >= 28 or y < 4 or y >= 28:
                row.append(0)
            elif 12 <= fx < 16 and 12 <= y < 16:
                row.append(1)
            else:
                row.append(208 + (fx + y) % 4)
        rows.append(row)
    write_png(path, 3, 8, rows, pal)
    W, H = 8, 6


def main(out):
    os.makedirs(out, exist_ok=True)
    write_rgb(f"{out}/frames96x64.png", 96, 64, lambda x, y: (x * 2, y * 3, (x + y) % 256))
    write_rgb(f"{out}/frames100x64.png", 100, 64, lambda x, y: (x, y, 0))
    write_sprite(f"{out}/sprite.png")
    # Three 16 x 16 tiles of the 16 colours; the middle one holds a single
    # see-through pixel (index 15) at (7, 9).
    rows = [[15 if (x, y) == (23, 9) else (x + 5 * y) % 15 for x in range(48)] for y in range(16)]
    write_png(f"{out}/tiles-keyed.png", 3, 8, rows, palette_of(16), size=(48, 16))
    for depth in (1, 2, 4, 8):
        n = 1 << depth
        rows = [[(x + 3 * y) % n for x in range(W)] for y in range(H)]
        write_png(f"{out}/palette{depth}.png", 3, depth, rows, palette_of(n))
        # The same with a tRNS chunk: index 0 see-through, index 1 half so.
        write_png(f"{out}/palette{depth}-trns.png", 3, depth, rows, palette_of(n),
                  trns=bytes([0, 128][:n - 1]))
    rows = [[(x + 3 * y) % 16 for x in range(W)] for y in range(H)]
    # Only index 5 is transparent: a single fully transparent entry.
    write_png(f"{out}/palette8-trns-one.png", 3, 8, rows, palette_of(16),
              trns=bytes([255] * 5 + [0]))
    no_key = palette_of(16)
    no_key[15] = (255, 255, 255)
    write_png(f"{out}/palette8-no-key.png", 3, 8, rows, no_key)
    # White next to the see-through colour (252, 252, 252) at index 15.
    white = palette_of(16)
    white[14] = (255, 255, 255)
    write_png(f"{out}/palette8-white.png", 3, 8, rows, white)
    write_png(f"{out}/palette4-trns-translucent.png", 3, 4, rows, palette_of(16),
              trns=bytes([255, 128, 0, 64]))
    for depth in (1, 2, 4, 8, 16):
        top = (1 << depth) - 1
        # 16-bit samples are multiples of 257, so every decoder's 8-bit value
        # is the same whether it rounds or drops the low byte.
        scale = 257 if depth == 16 else 1
        rows = [[(x * 5 + y * 7) % (min(top, 255) + 1) * scale for x in range(W)] for y in range(H)]
        write_png(f"{out}/grey{depth}.png", 0, depth, rows)
    rows = [[(x * 37 + y * 11) % 256 for x in range(W)] for y in range(H)]
    write_png(f"{out}/grey8-trns.png", 0, 8, rows, trns=struct.pack(">H", rows[1][2]))
    # Grey level 1 of 3 see-through.
    rows = [[(x * 5 + y * 7) % 4 for x in range(W)] for y in range(H)]
    write_png(f"{out}/grey2-trns.png", 0, 2, rows, trns=struct.pack(">H", 1))
    for depth in (8, 16):
        top = (1 << depth) - 1
        scale = 257 if depth == 16 else 1
        rows = [sum(([(x * 31 + y) % 256 * scale, (x * 40) % 256 * scale]
                     for x in range(W)), []) for y in range(H)]
        write_png(f"{out}/greyalpha{depth}.png", 4, depth, rows)

    def rgb(x, y):
        if (x, y) == (3, 2):
            return (252, 252, 252)
        return ((x * 33 + 7) % 256, (y * 45 + 3) % 256, (x * y * 17 + 90) % 256)

    for depth in (8, 16):
        scale = 257 if depth == 16 else 1
        rows = [sum((list(c * scale for c in rgb(x, y)) for x in range(W)), []) for y in range(H)]
        write_png(f"{out}/rgb{depth}.png", 2, depth, rows)
        rows = [sum((list(c * scale for c in rgb(x, y)) + [((x + y) * 40 % 256) * scale]
                     for x in range(W)), []) for y in range(H)]
        write_png(f"{out}/rgba{depth}.png", 6, depth, rows)
    # The see-through colour at (3, 2), white beside it at (4, 2).
    rows = [sum((list(rgb(x, y) if (x, y) != (4, 2) else (255, 255, 255)) + [255]
                 for x in range(W)), []) for y in range(H)]
    write_png(f"{out}/rgba8-white.png", 6, 8, rows)
    rows = [sum((list(rgb(x, y)) for x in range(W)), []) for y in range(H)]
    key = rgb(5, 4)
    write_png(f"{out}/rgb8-trns.png", 2, 8, rows, trns=struct.pack(">HHH", *key))
    # 16 bits a sample, keyed on a colour whose high and low bytes differ:
    # only its high bytes are left once the samples are cut to 8 bits.
    key16 = (0x12AB, 0x34CD, 0x56EF)
    rows = [sum((list(key16 if (x, y) == (5, 4) else (c * 257 for c in rgb(x, y)))
                 for x in range(W)), []) for y in range(H)]
    write_png(f"{out}/rgb16-trns.png", 2, 16, rows, trns=struct.pack(">HHH", *key16))
    write_hostile(out)
    # Interlaced copies, written by ImageMagick, a second independent encoder
    # (without its dated text chunks, so that the files are always the same).
    for name in ("rgb8", "palette4", "rgba8"):
        subprocess.run(["convert", f"{out}/{name}.png", "-strip", "-interlace", "PNG",
                        f"PNG{ {'rgb8': '24', 'palette4': '8', 'rgba8': '32'}[name] }:{out}/{name}-interlaced.png"],
                       check=True)


if __name__ == "__main__":
    main(sys.argv[1])
