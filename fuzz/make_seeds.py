"""Writes the seed corpus of each fuzz target into fuzz/corpus/<name>/:
PNG files of every kind (the test fixtures) and gzip-wrapped ones, plain and
gzip streams with reads and seeks, translation catalogues, and map files as
the map-functions target's lists of calls.

Usage: python3 fuzz/make_seeds.py   (from anywhere; the files are ours)
"""
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def gz(data):
    # mtime 0: the same bytes on every run.
    return gzip.compress(data, 9, mtime=0)


def png_seeds():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(SOURCE, "tests", "video", "png_fixtures.py"),
                        tmp], check=True)
        for name in sorted(os.listdir(tmp)):
            with open(os.path.join(tmp, name), "rb") as f:
                data = f.read()
            write("png", name, data)
            if name in ("rgb8.png", "palette4-trns.png", "rgba16.png"):
                write("png", name + ".gz", gz(data))


def stream_seed(flags, ops, content):
    """ops: (what, argument) pairs; what 0 short read, 1 long read,
    2 seek from the start, 3 seek from here, 4 tell, 5 close and reopen."""
    out = bytes([flags, len(ops)])
    for what, arg in ops:
        out += bytes([what]) + struct.pack("<H", arg & 0xFFFF)
    return out + content


def filestream_seeds():
    text = b"-- a script\nprint('hello')\n" * 20
    reads = [(0, 10), (4, 0), (2, 5), (0, 200), (3, 3), (1, 4000), (4, 0), (5, 0), (0, 7)]
    write("filestream", "plain", stream_seed(0, reads, text))
    write("filestream", "gzip", stream_seed(0, reads, gz(text)))
    write("filestream", "gzip-twin", stream_seed(1, reads, gz(text)))
    write("filestream", "gzip-cut", stream_seed(0, reads, gz(text)[:40]))
    spoilt = bytearray(gz(text))
    spoilt[-6] ^= 0xFF  # the check value at the end
    write("filestream", "gzip-bad-check", stream_seed(0, reads, bytes(spoilt)))
    write("filestream", "gzip-two-members", stream_seed(0, reads, gz(b"one\n") + gz(b"two\n")))
    write("filestream", "empty", stream_seed(0, [(0, 1), (4, 0)], b""))


def translation_seeds():
    write("translation", "catalogue.po", b'''# A catalogue
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\\n"

msgid "Gold: %d"
msgstr "Or : %d"

msgid "%s has %d units"
msgstr "%s a %d unit\\u00e9s"

msgid "Line one\\n"
"line two"
msgstr "Ligne un\\n"
"ligne deux \\"quoted\\" \\\\ \\t"

msgid "Speed %5.2f%%"
msgstr "Vitesse %-6.1f%%"

msgid "%d of %s"
msgstr "%s of %d"

msgid "%1$s"
msgstr "%n"
''')
    write("translation", "bom.po", b'\xef\xbb\xbfmsgid "Hello"\nmsgstr "Bonjour"\n')
    write("translation", "formats", b"Gold: %d\nOr: %i\n%s %c %p\n%ld %lld %hhd\n%*d %.*s\n%ls\n%n\n")
    write("translation", "cut.po", b'msgid "unterminated\nmsgstr "\\')


# The map-functions target's argument kinds (see fuzz_map_functions.cpp).
NIL, BOOL, SMALL, NUMBER, DOUBLE, WORD, TEXT, TABLE = range(8)


def names_in(source, array):
    body = re.search(r"%s\[\] = \{(.*?)\};" % array, source, re.S).group(1)
    return re.findall(r'"((?:[^"\\]|\\.)*)"', body)


class Calls:
    def __init__(self):
        source = open(os.path.join(HERE, "fuzz_map_functions.cpp")).read()
        self.functions = names_in(source, "Functions")
        self.words = names_in(source, "Words")
        self.data = b""

    def value(self, v):
        if v is None:
            return bytes([NIL])
        if isinstance(v, bool):
            return bytes([BOOL, int(v)])
        if isinstance(v, int) and -64 <= v < 192:
            return bytes([SMALL, v + 64])
        if isinstance(v, (int, float)):
            return bytes([DOUBLE]) + struct.pack("<d", v)
        if isinstance(v, str) and v in self.words:
            return bytes([WORD, self.words.index(v)])
        if isinstance(v, str):
            raw = v.encode()
            assert len(raw) <= 24, v
            return bytes([TEXT, len(raw)]) + raw
        assert len(v) <= 5, v
        return bytes([TABLE, len(v)]) + b"".join(self.value(x) for x in v)

    def call(self, name, *args):
        assert len(args) <= 6
        self.data += bytes([self.functions.index(name), len(args)])
        self.data += b"".join(self.value(a) for a in args)
        return self

    def fields(self):
        """The end of the presentation file's calls."""
        self.data += b"\xff"
        return self


def presentation(calls, width, height, types=("person", "computer")):
    calls.call("DefinePlayerTypes", *types)
    calls.call("PresentMap", "a small meadow", len(types) - 1, width, height, 1)
    return calls.call("DefineMapSetup", "x.kvs").fields()


def map_seeds():
    demo = presentation(Calls(), 12, 10)
    for player, (x, y) in enumerate([(2, 2), (9, 7)]):
        demo.call("SetStartView", player, x, y)
        demo.call("SetPlayerData", player, "Resources", "gold", 2000)
        demo.call("SetPlayerData", player, "RaceName", "human")
        demo.call("SetAiType", player, "ai")
    demo.call("LoadTileModels", "tiles.lua")
    for x, y, tile in [(0, 0, 1), (1, 0, 16), (2, 3, 32), (5, 5, 48), (11, 9, 3)]:
        demo.call("SetTile", tile, x, y)
    demo.call("SetTile", 16, 4, 4, 200)
    demo.call("CreateUnit", "unit-hall", 0, [2, 2])
    demo.call("CreateUnit", "unit-worker", 0, [4, 3])
    demo.call("CreateUnit", "unit-worker", 1, [9, 7])
    demo.call("CreateUnit", "unit-mine", 1, [6, 6])
    demo.call("SetResourcesHeld", 3, 30000)
    write("map_functions", "demo", demo.data)

    # The bound fields beside the units: numbers in range, then units.
    fields = presentation(Calls(), 8, 8).call("LoadTileModels", "tiles.lua")
    for field in range(7):
        fields.call("FuzzSetPlayerField", 1, 3, field)
    fields.call("FuzzSetResource", 1, 500, 2).call("FuzzSetPreset", 1, 4)
    fields.call("CreateUnit", "unit-worker", 1, [3, 3])
    fields.call("CreateUnit", "unit-hall", 1, [5, 5]).call("SetStartView", 1, 7, 7)
    write("map_functions", "fields", fields.data)

    big = presentation(Calls(), 256, 256, ("person", "computer", "computer", "rescue-active"))
    big.call("LoadTileModels", "big-tiles.lua").call("SetStartView", 0, 255, 255)
    big.call("CreateUnit", "unit-hall", 0, [255, 255]).call("CreateUnit", "unit-worker", 3, [0, 255])
    write("map_functions", "largest", big.data)

    odd = presentation(Calls(), 3, 2)
    odd.call("DefineTileset", "name", "odd", "size", [64, 2], "slots",
             ["solid", ["grass", "land", "slowest", [1, 2, 3]]])
    odd.call("SetTileFlags", 1, ["water", "coast"]).call("BuildTilesetTables")
    odd.call("SetTile", 1, 2, 1).call("FuzzSetPlayerField", 0, 2.0 ** 40, 0)
    odd.call("FuzzSetResource", 0, float("nan"), 1)
    odd.call("FuzzSetPreset", 15, -1).call("FuzzSetDescription", "odd")
    write("map_functions", "tileset", odd.data)

    sizes = presentation(Calls(), 4, 4).call("DefineTileset", "size", [1, 1])
    sizes.call("DefineTileset", "size", [1024, 2]).call("DefineTileset", "size", [2, 513])
    write("map_functions", "tile-sizes", sizes.data)

    bad = Calls().call("PresentMap", "x", 0, -5, 10, 0).fields().call("SetTile", 1, 0, 0)
    write("map_functions", "bad-size", bad.data)
    resize = presentation(Calls(), 4, 4).call("PresentMap", "x", 0, 200, 200, 0)
    resize.call("LoadTileModels", "tiles.lua").call("SetTile", 1, 150, 150)
    write("map_functions", "resize", resize.data)


def main():
    for target in ("png", "filestream", "translation", "map_functions"):
        shutil.rmtree(os.path.join(HERE, "corpus", target), ignore_errors=True)
    png_seeds()
    filestream_seeds()
    translation_seeds()
    map_seeds()


if __name__ == "__main__":
    main()
