"""Replay files from elsewhere, a row each: what each holds and what playing
it must do. The replay tests play every row; fuzz/make_seeds.py writes
each as a seed of the command-log fuzz target.

A row is (name, kind, text). Kinds:
- "header": the file is refused as a whole: no game starts and the game
  settings stay as they were.
- "entry": the game starts and plays; exactly one entry is skipped, with
  one message on standard error.
- "text": the game plays and every "input" text reaches the game's
  "HandleCheats" hook unchanged.

Texts hold HEADER (a valid header of the orders scenario), SEED<n> (the
synchronised seed at the start of cycle n) and SENTINEL (a call of
SaveGame that must never run)."""

import re

from replaykit import header

SENTINEL = 'SaveGame("sentinel")'


def entry(cycle, fields):
    return "Log( { GameCycle = %d, %s, SyncRandSeed = SEED%d } )\n" % (cycle, fields, cycle)


def unit(slot, ident, action, more=""):
    return 'UnitNumber = %d, UnitIdent = "%s", Action = "%s", Flush = 1%s' % (
        slot, ident, action, more)


# The texts given to the hook, each with a quote, a backslash, a line
# break or a closing long bracket that an unescaped log would mistake for
# the end of the text.
TEXTS = ['say "hi"', "back\\slash\\", "two\nlines", "x]] } ) %s --[[" % SENTINEL,
         "a]=]b", "tab\tand\r"]


def text_literal(text):
    out = []
    for c in text:
        out.append({'"': '\\"', "\\": "\\\\", "\n": "\\n", "\r": "\\r", "\t": "\\t"}.get(c, c))
    return '"' + "".join(out) + '"'


ROWS = [
    ("texts", "text", "HEADER" + "".join(
        entry(1, 'Action = "input", Flush = 1, Value = %s' % text_literal(t)) for t in TEXTS)),
    ("unknown-action", "entry", "HEADER" + entry(1, 'Action = "teleport", Flush = 1')),
    ("unit-65000", "entry", "HEADER" + entry(1, unit(65000, "unit-fighter", "stop"))),
    ("unit-negative", "entry", "HEADER" + entry(1, unit(-5, "unit-fighter", "stop"))),
    ("unit-freed", "entry", "HEADER" + entry(100, unit(8, "unit-wagon", "stop"))),
    ("unit-other-type", "entry", "HEADER" + entry(1, unit(4, "unit-mage", "stop"))),
    ("dest-missing", "entry", "HEADER" + entry(1, unit(4, "unit-fighter", "follow",
                                                       ", DestUnitNumber = 600"))),
    ("position-off-map", "entry", "HEADER" + entry(1, unit(4, "unit-fighter", "move",
                                                           ", PosX = 24, PosY = 3"))),
    ("player-16", "entry", "HEADER" + entry(
        1, 'Action = "diplomacy", Flush = 0, PosX = 16, PosY = 1, Value = "enemy"')),
    ("player-negative", "entry", "HEADER" + entry(
        1, 'Action = "shared-vision", Flush = 0, PosX = 0, PosY = -1, Value = "1"')),
    ("quit-player-16", "entry", "HEADER" + entry(1, 'Action = "quit", Flush = 1, PosX = 16')),
    ("spell-94", "entry", "HEADER" + entry(1, unit(7, "unit-mage", "spell-cast",
                                                   ", PosX = 5, PosY = 5, Num = 94"))),
    ("spell-negative", "entry", "HEADER" + entry(1, unit(7, "unit-mage", "auto-spell-cast",
                                                         ", PosX = 1, PosY = -1, Num = -1"))),
    ("unknown-type", "entry", "HEADER" + entry(1, unit(0, "unit-hall", "train",
                                                       ', Value = "unit-dragon"'))),
    ("unknown-upgrade", "entry", "HEADER" + entry(1, unit(1, "unit-barracks", "research",
                                                          ', Value = "upgrade-wings"'))),
    ("local-player-99", "header", "HEADER_LOCAL99"),
    ("type-42", "header", "HEADER_TYPE42"),
    ("players-15", "header", "HEADER_PLAYERS15"),
    ("player-type-9", "header", "HEADER_PLAYERTYPE9"),
    ("log-first", "header", entry(1, 'Action = "input", Flush = 1, Value = "x"') + "HEADER"),
    ("syntax-error", "header", "HEADER" + "Log( { GameCycle = 1,, } )\n"),
    ("unsupported-key", "header", "HEADER" + entry(1, 'Action = "stop", Foo = 1')),
    ("sentinel-call", "header", "HEADER" + SENTINEL + "\n"),
    ("long-bracket-breakout", "header", "HEADER" + 'Log( { GameCycle = 1, Action = "input", '
     'Value = [[x]] } ) %s Log( { Value = [[y]] } )\n' % SENTINEL),
    ("string-method", "header", "HEADER" + 'local s = ("x"):rep(1e9)\n'),
    ("endless-loop", "header", "HEADER" + "while true do end\n"),
    ("no-header", "header", ""),
    ("binary-chunk", "header", "\x1bLua\x51\x00garbage"),
]

HEADERS = {
    "HEADER_LOCAL99": header(local=99),
    "HEADER_TYPE42": header(game_type=42),
    "HEADER_PLAYERS15": header(players=15),
    "HEADER_PLAYERTYPE9": header().replace("Type = -1 }", "Type = 9 }", 1),
    "HEADER": header(),
}


def materialize(text, seeds=None):
    """The row's file text: the headers written out, each SEED<n> the seed
    of cycle n (0 without seeds)."""
    for mark, value in HEADERS.items():
        text = text.replace(mark, value)
    return re.sub(r"SEED(\d+)", lambda m: str((seeds or {}).get(int(m.group(1)), 0)), text)
