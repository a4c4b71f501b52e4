"""What the replay tests share: the test driver, the orders scenario's plan
of every command for two players, the command log's header and lines as
Python reads them, and saved games cut into their sections."""
import gzip
import os
import re
import shutil
import subprocess

from kvtest import DATA, engine_env

DRIVER = os.environ.get("KESTROVAN_DRIVER", "build/tests/kestrovan_driver")
ORDERS_MAP = "scripts/scenario/orders.kvp"

# The unit types of the orders scenario's units, by slot.
_SIDE = ["unit-hall", "unit-barracks", "unit-worker", "unit-worker", "unit-fighter",
         "unit-fighter", "unit-archer", "unit-mage", "unit-wagon"]
ORDERS_SLOTS = _SIDE + ["unit-gold-mine"] + _SIDE

# Every command kind for both players of the orders scenario, several in a
# cycle (slots as orders.kvs lists them). Nothing is given at the cycles
# where the tests save.
EVERY_KIND_PLAN = """
5 move unit=4 x=8 y=8
5 move unit=14 x=15 y=8
5 stand-ground unit=5 flush=0
5 stand-ground unit=15
6 train unit=0 value=unit-worker
6 train unit=10 value=unit-worker
6 train unit=1 value=unit-fighter
8 cancel-train unit=0 num=-1 value=unit-worker
8 cancel-train unit=10 num=0
10 resource unit=2 dest=9
10 resource unit=12 dest=9
10 resource-loc unit=3 x=10 y=1
10 resource-loc unit=13 x=12 y=1
12 research unit=11 value=upgrade-sharp-swords
12 research unit=1 value=upgrade-sharp-swords
14 cancel-research unit=11
15 board unit=6 x=4 y=12 dest=8
15 board unit=16 x=21 y=12 dest=18
16 follow unit=5 dest=4
16 follow unit=15 dest=14
18 patrol unit=4 x=10 y=12
18 patrol unit=14 x=13 y=12 flush=0
20 auto-repair unit=12 x=1
20 auto-repair unit=2 x=0
22 auto-spell-cast unit=7 num=1 x=0
22 auto-spell-cast unit=17 num=1 x=1
30 unload unit=8 x=4 y=13
30 unload unit=18 x=20 y=13 dest=16
42 attack-ground unit=6 x=10 y=10
42 attack unit=16 x=14 y=9 dest=14
44 spell-cast unit=7 x=13 y=12 dest=14 num=0
44 spell-cast unit=17 x=8 y=8 dest=4 num=0
45 return unit=2
45 return unit=12 dest=10
48 stop unit=4
48 stop unit=14
50 build unit=3 x=6 y=13 value=unit-barracks
50 build unit=13 x=15 y=13 value=unit-hall
60 repair unit=2 x=1 y=4 dest=0
60 repair unit=12 x=18 y=4 dest=10
62 upgrade-to unit=0 value=unit-hall
62 upgrade-to unit=10 value=unit-hall
64 cancel-upgrade-to unit=0
64 cancel-upgrade-to unit=10
70 dismiss unit=5
70 dismiss unit=15
"""
PLAN_COMMANDS = len([l for l in EVERY_KIND_PLAN.splitlines() if l.strip()])

# The scenario's menu script: the game runs fast, ends at LAST and, when
# RELATIONS is true, changes diplomacy and shared vision from a trigger.
MENU = """
SetVideoSyncSpeed(10000)
function SinglePlayerTriggers()
  AddTrigger(function() return GameCycle() >= LAST end, function() StopGame(1) end)
  if RELATIONS then
    AddTrigger(function() return GameCycle() >= 35 end, function()
      SetDiplomacy(0, "crazy", 1)
      SetSharedVision(1, false, 0)
      return false
    end)
  end
  EXTRA
end
START
Exit(0)
"""


def menu(start, last=150, relations=False, extra=""):
    return (MENU.replace("LAST", str(last)).replace("RELATIONS", "true" if relations else "false")
            .replace("EXTRA", extra).replace("START", start))


def run_driver(cwd, args, timeout=120):
    return subprocess.run([DRIVER] + list(args), cwd=cwd, env=engine_env(),
                          capture_output=True, text=True, timeout=timeout)


def copy_demo(cwd, menu_text):
    """A copy of the demo data in cwd/data with the menu script given."""
    path = os.path.join(cwd, "data")
    if not os.path.isdir(path):
        shutil.copytree(DATA, path)
    with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
        f.write(menu_text)
    return path


def log_path(cwd, player=0):
    return os.path.join(cwd, "home", "kvdemo", "logs", "log_of_kestrovan_%d.log" % player)


def read(path):
    with open(path) as f:
        return f.read()


def log_lines(text):
    return [l for l in text.splitlines() if l.startswith("Log(")]


# One Log line: its keys in order, and their values (numbers as ints, texts
# with the escapes a script string literal may hold undone).
LOG_FIELD = re.compile(r'(\w+) = (-?\d+|"(?:[^"\\]|\\.)*")')


def unescape(literal):
    body = literal[1:-1]
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = body[i + 1]
        if n.isdigit():
            out.append(chr(int(body[i + 1:i + 4])))
            i += 4
            continue
        out.append({"n": "\n", "r": "\r", "t": "\t"}.get(n, n))
        i += 2
    return "".join(out)


def parse_log_line(line):
    fields = []
    for key, value in LOG_FIELD.findall(line):
        fields.append((key, unescape(value) if value.startswith('"') else int(value)))
    return fields


def saved_sections(path):
    """The saved game's sections by module name, after gunzip."""
    with gzip.open(path, "rt") as f:
        text = f.read()
    parts = re.split(r"\n-?-- MODULE: (\w[\w ]*?) \(", text)
    return {parts[i]: parts[i + 1] for i in range(1, len(parts) - 1, 2)}


def header(map_path=ORDERS_MAP, local=0, game_type=1, players=16, extra="", name="",
           types=None):
    """A ReplayLog header as the engine writes one, with fields to vary;
    types gives player types by slot (-1 for the others)."""
    rows = []
    for i in range(players):
        named = ' Name = "%s",' % name if (name and i == 0) else ""
        rows.append("\t{%s Race = -1, Team = -1, Type = %d }" % (named, (types or {}).get(i, -1)))
    return ("ReplayLog( {\n  Comment1 = \"hand-written\",\n  Date = \"today\",\n"
            "  Map = \"orders\",\n  MapPath = %s,\n  MapId = 4,\n  Type = %d,\n  Race = 0,\n"
            "  LocalPlayer = %d,\n  Players = {\n%s\n  },\n  Resource = -1,\n  NumUnits = -1,\n"
            "  Difficulty = -1,\n  NoFow = false,\n  RevealMap = 0,\n  GameType = -1,\n"
            "  Opponents = -1,\n  MapRichness = -1,%s\n  Engine = { 2, 2, 3 },\n"
            "  Network = { 0, 9, 6 }\n} )\n"
            % (map_path if map_path.startswith('"') else '"%s"' % map_path, game_type, local,
               ",\n".join(rows), extra))
