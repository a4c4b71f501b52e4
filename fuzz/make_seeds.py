"""Writes the seed corpus of each fuzz target into fuzz/corpus/<name>/:
PNG files of every kind (the test fixtures) and gzip-wrapped ones, plain and
gzip streams with reads and seeks, translation catalogues, map files as the
map-functions target's lists of calls, scenario scripts as the
game-functions target's, set-up datagrams (hostile ones and a whole
road for each side) as the setup-packet target's, replay files as
the command-log target's, WAV files of every kind the reader meets, and the
hostile peer's game packets as the game-packet target's.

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


# The argument kinds of the targets of random calls (see fuzz_calls.cpp).
NIL, BOOL, SMALL, NUMBER, DOUBLE, WORD, TEXT, TABLE = range(8)


def names_in(source, array):
    body = re.search(r"%s\[\] = \{(.*?)\};" % array, source, re.S).group(1)
    return re.findall(r'"((?:[^"\\]|\\.)*)"', body)


class Calls:
    def __init__(self, target="map_functions", max_args=6):
        source = open(os.path.join(HERE, "fuzz_%s.cpp" % target)).read()
        self.max_args = max_args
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
        if isinstance(v, dict):
            # A record: the high bit of the count, each key a word.
            return bytes([TABLE, 0x80 | len(v)]) + b"".join(
                bytes([self.words.index(k)]) + self.value(x) for k, x in v.items())
        return bytes([TABLE, len(v)]) + b"".join(self.value(x) for x in v)

    def call(self, name, *args):
        assert len(args) <= self.max_args
        self.data += bytes([self.functions.index(name), len(args)])
        self.data += b"".join(self.value(a) for a in args)
        return self

    def fields(self):
        """The end of a part of the calls: of the presentation file, or
        before the game runs a few cycles."""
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


def game_seeds():
    """Scenario calls in the demo's game, the first part from the map's setup
    file; the units' slots are those the map's units take
    (fuzz_game_functions.cpp): 0 the hall, 1 the barracks, 2 the mine, 3-7
    the person's worker, fighter, archer, mage and wagon, 8-10 the
    computer's fighter, archer and mage, 11 the rescue worker."""
    def calls():
        return Calls("game_functions", 8)

    orders = calls()
    orders.call("OrderUnit", 0, "unit-fighter", [0, 0, 15, 11], [11, 6], "attack")
    orders.call("OrderUnit", 1, "any", [0, 0, 15, 11], [4, 5], "move")
    orders.call("OrderUnit", 0, "unit-wagon", [3, 9], [8, 9], "patrol")
    orders.call("Selection", 2, ["U0004", "U0005"]).call("Group", 1, 3, ["U0004", "U0006", "U0008"])
    orders.call("SetGroupId", 9)
    orders.fields()
    orders.call("MoveUnit", 5, [12, 8]).call("KillUnit", "unit-mage", 1)
    orders.call("ChangeUnitsOwner", [0, 0], [15, 11], 2, 0).call("GetUnits", "any")
    orders.call("SetUnitVariable", 6, "HitPoints", 1).call("GetUnitVariable", 9, "Mana")
    orders.fields().call("KillUnitAt", "any", 0, 3, [4, 4, 6, 7]).call("SetResourcesHeld", 2, 10)
    write("game_functions", "orders", orders.data)

    defs = calls()
    defs.call("FuzzDefineMissileType", "missile-arrow", {"Class": "missile-class-fire", "Range": 3})
    defs.call("DefineBurningBuilding", ["percent", 90, "missile", "missile-arrow"], ["percent", 95])
    defs.call("SetDamageMissile", "missile-fire-bolt")
    defs.call("DefineSpell", "spell-healing", "range", 99, "target", "position",
              "action", [["summon", "unit-type", "unit-fighter", "time-to-live", 20]])
    defs.call("FuzzDefineConstruction", "construction-hall", {"Constructions": [{"Percent": 50}]})
    defs.call("DefineModifier", "upgrade-sharp-swords", ["HitPoints", -100], ["apply-to", "unit-mage"])
    defs.call("DefineAllow", "unit-fighter", "FFFF").call("DefineUnitAllow", "unit-archer", 0)
    defs.call("DefineDependency", "unit-mage", ["upgrade-long-swords"], "or", ["unit-hall"])
    defs.call("CheckDependency", 0, "unit-mage").call("GetDependency", "unit-mage")
    defs.call("FuzzSetUpgradeCost", "upgrade-none", 2, 1e10)
    defs.fields().call("OrderUnit", 0, "any", [0, 0, 15, 11], [10, 5], "attack")
    defs.fields().call("SaveGame", "fuzz.sav").call("DeleteSaveGame", "fuzz.sav")
    write("game_functions", "definitions", defs.data)

    players = calls()
    players.call("SetDiplomacy", 0, "enemy", 2).call("SetDiplomacy", 1, "allied", 0)
    players.call("SetSharedVision", 0, True, 1).call("SetThisPlayer", 1)
    players.call("SetPlayerData", 0, "Name", "x").call("SetAllPlayersUnitLimit", 3)
    players.call("DefinePlayerColors", ["x", [[255, 0, 0]]]).call("DefinePlayerColorIndex", 2, 4)
    players.call("RevealMap").call("CenterMap", 15, 11).call("ShowMapLocation", 3, 3, 0, "unit-fighter")
    players.call("SetFogOfWar", False).call("SetFogOfWarOpacity", 300)
    players.call("DefineViewports", "mode", 1, "viewport", [0, 0])
    players.fields().call("SetStartView", 1, -5, 2 ** 40).call("SetMaxSelectable", 0)
    write("game_functions", "players", players.data)

    loaders = calls()
    loaders.call("SlotUsage", 14, [])
    loaders.call("Unit", 12, "type", "unit-worker", "player", 0, "tile", [6, 6])
    loaders.call("Unit", 4, "type", "unit-archer", "player", 1, "tile", [40, 3])
    loaders.call("Missile", "type", "missile-arrow", "pos", [10, 10], "origin-pos", [0, 0])
    loaders.call("Player", 1, "name", "x", "type", "computer", "race", "orc")
    loaders.call("KestrovanMap", "size", [4, 4], "fog-of-war")
    write("game_functions", "loaders", loaders.data)


def wav_seeds():
    """The WAV reader's test files, each read whole and streamed: the first
    byte of a seed chooses (bit 0 streams, the others the piece size)."""
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(SOURCE, "tests", "sound", "wav_files.py"),
                        tmp], check=True)
        for name in sorted(os.listdir(tmp)):
            if not name.endswith(".wav") or name.endswith("-stream.wav"):
                continue
            with open(os.path.join(tmp, name), "rb") as f:
                data = f.read()
            if len(data) > 20000:
                continue
            write("wav", name, bytes([0x10]) + data)
            write("wav", name[:-4] + "-stream.wav", bytes([0x21]) + data)


def command_log_seeds():
    """The hostile replay files of the replay tests, one a seed, and a log
    of a game of the orders scenario."""
    sys.path.insert(0, os.path.join(SOURCE, "tests", "blackbox"))
    import hostile_logs
    import replaykit
    for name, _, text in hostile_logs.ROWS:
        write("command_log", name, hostile_logs.materialize(text).encode("latin-1"))
    plan = [l.split() for l in replaykit.EVERY_KIND_PLAN.splitlines() if l.strip()]
    entries = []
    for cycle, action, *fields in plan:
        values = dict(f.split("=", 1) for f in fields)
        entry = 'GameCycle = %s, Action = "%s", Flush = 1' % (cycle, action)
        if "unit" in values:
            entry += ', UnitNumber = %s, UnitIdent = "%s"' % (
                values["unit"], replaykit.ORDERS_SLOTS[int(values["unit"])])
        for key, name in (("x", "PosX"), ("y", "PosY"), ("dest", "DestUnitNumber"),
                          ("num", "Num")):
            if key in values:
                entry += ", %s = %s" % (name, values[key])
        if "value" in values:
            entry += ', Value = "%s"' % values["value"]
        entries.append("Log( { %s, SyncRandSeed = 0 } )\n" % entry)
    write("command_log", "every-kind", (replaykit.header() + "".join(entries)).encode())
    # A header that leaves the map's person slot empty.
    write("command_log", "slot-left-empty", replaykit.header(types={0: 3}).encode())


def setup_packet_seeds():
    # Mode byte, then chunks: sender (bit 0x80 whole messages, low bits 0 the
    # server), two-byte length (little-endian), the datagram.
    sys.path.insert(0, os.path.join(SOURCE, "tests", "blackbox"))
    import setup_wire as w

    def chunk(data, sender=0):
        return bytes([sender]) + struct.pack("<H", len(data)) + data

    for i, (name, state, from_server, data) in enumerate(w.HOSTILE_TO_CLIENT):
        write("setup_packet", "hostile-%02d" % i, bytes([state]) + chunk(data, 0 if from_server else 1))
    for i, (path, _) in enumerate(w.MAP_PATHS):
        write("setup_packet", "path-%02d" % i, bytes([2]) + chunk(w.map_message(path)))
    welcome = w.message(w.FROM_SERVER, w.WELCOME, w.hosts(w.host(number=1, name="server")))
    road = (chunk(welcome) + chunk(w.map_message(b"maps/demo.kvp", 0x2a), 0x20)
            + chunk(w.message(w.FROM_SERVER, w.STATE, w.options()), 0x20)
            + chunk(w.message(w.FROM_SERVER, w.CONFIG, w.hosts(w.host(number=2), w.host(number=0)), count=2))
            + chunk(w.message(w.FROM_SERVER, w.STATE, w.options()), 0x20)
            + chunk(w.message(w.FROM_SERVER, w.GO)))
    write("setup_packet", "client-road", bytes([1]) + road)
    hello = w.message(w.FROM_CLIENT, w.HELLO, w.hosts(w.host(name="alpha")))
    server = b"".join(chunk(w.message(w.FROM_CLIENT, sub), sender)
                      for sub, sender in ((w.WAITING, 1), (w.WAITING, 1), (w.MAP, 1), (w.WAITING, 1),
                                          (w.STATE, 1), (w.RESYNC, 1), (w.GOOD_BYE, 1), (w.SEE_YOU, 1)))
    write("setup_packet", "server-road", bytes([0, 3]) + chunk(hello, 1) + chunk(hello, 2) + server
          + chunk(b"\0" * 20, 0xf1))


def game_packet_seeds():
    """The hostile rows of the black-box hostile-peer test, each as the
    peer's row for cycle 10 (then the game runs past it), also from a
    stranger; its damaged datagrams and selections; a game kept in step; a
    peer that falls silent until it times out."""
    # Chunks: control (0x01 a stranger, 0x02 the length made right, 0x04 ten
    # seconds pass, 0x08 a set-up message's size, high bits cycles run),
    # one length byte, the datagram.
    sys.path.insert(0, os.path.join(SOURCE, "tests", "blackbox"))
    import game_wire as g

    def chunk(data, control=0):
        if len(data) > 255:  # a set-up message's size: padded with zeros
            data, control = data[:255].rstrip(b"\0"), control | 0x08
        return bytes([control, len(data)]) + data

    def step(cycle, control=0x50):
        return chunk(g.packet(cycle, [(g.UNUSED, b"")]), control)

    write("game_packet", "keep-step", b"".join(step(c) for c in range(10, 130, 5)))
    for i, (name, messages, _) in enumerate(g.ROWS):
        row = g.packet(10, messages)
        write("game_packet", "hostile-%02d" % i, chunk(row) + step(15, 0xF0))
        write("game_packet", "stranger-%02d" % i, chunk(row, 0x01) + step(10) + step(15, 0xF0))
    for i, (name, data) in enumerate(g.damaged(10)):
        write("game_packet", "damaged-%02d" % i, chunk(data) + step(10) + step(15, 0xF0))
    write("game_packet", "enemy-selections",
          b"".join(chunk(d) for d in g.enemy_selections()[:20]) + step(10) + step(15, 0xF0))
    write("game_packet", "resend-request", step(10) + chunk(g.packet(5, [(g.RESEND, b"")]), 0x20))
    write("game_packet", "set-up-message", chunk(g.packet(1, [(g.SYNC, b"")]), 0x08) + step(10, 0xF0))
    write("game_packet", "silent", step(10) + b"".join(chunk(b"", 0x14) for _ in range(8)))


def main():
    for target in ("png", "filestream", "translation", "map_functions", "game_functions",
                   "setup_packet", "command_log", "wav", "game_packet"):
        shutil.rmtree(os.path.join(HERE, "corpus", target), ignore_errors=True)
    png_seeds()
    filestream_seeds()
    translation_seeds()
    map_seeds()
    game_seeds()
    command_log_seeds()
    setup_packet_seeds()
    wav_seeds()
    game_packet_seeds()


if __name__ == "__main__":
    main()
