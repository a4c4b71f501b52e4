"""Saved games end to end, headless. A battle on the demo set is saved at
several moments, each save is loaded in a fresh process, and the loaded game
must go on exactly as the original: the same saved files later on (after
gunzip, apart from the date) and the same sync hash in every cycle. Also:
the file's layout read with Python's gzip, a menu script that saves, lists,
loads and deletes a game, saves that cannot be written, and a table of
damaged saved games, each refused with a clear error and a return to the
menus."""
import gzip
import os
import re
import shutil
import unittest

from kvtest import DATA, EngineTestCase, engine_env, run_engine


def play_and_print_hashes(map_path):
    """How a round trip's menu script ends: the game started from the save
    of cycle loadFrom or else from the map, and then the sync hash of every
    cycle up to last (hashes[c]) printed on one line."""
    return r'''if loadFrom then
  StartSavedGame("~save/at" .. loadFrom .. ".sav.gz")
else
  StartMap("%s")
end
local out = {}
for c = 0, last do table.insert(out, tostring(hashes[c] or "-")) end
print("hashes " .. table.concat(out, ","))
''' % map_path


# The round trip: the battle scenario's two groups fight while a worker goes
# to the rescue player's people; mode.txt in the working directory says
# whether to play it from the start ("play") or to load the save of a cycle
# ("load N"). Every trigger condition watches the cycle: one condition is
# tested each frame and one cycle runs each frame, so every cycle is seen
# once. The first trigger is spent at cycle 30, the second waits for cycle
# LATE; both count in globals, which the saved game keeps.
ROUND_TRIP = r'''
Load("scripts/scenario/scenario.lua")
Load("scripts/menus/demo.lua")
SetVideoSyncSpeed(10000)
local moments, later, late, last = {MOMENTS}, LATER, LATE, LAST
local loadFrom = tonumber(string.match(LoadBuffer("mode.txt"), "load (%d+)"))
local saves, hashes = {}, {}
for _, n in ipairs(moments) do
  if not loadFrom then saves[n] = true end
  if not loadFrom or loadFrom == n then
    saves[n + 1] = true
    saves[n + later] = true
  end
end
local function Watch()
  local cycle = GameCycle()
  hashes[cycle] = GetSyncHash()
  if saves[cycle] then SaveGame("at" .. cycle .. ".sav") end
end
function SinglePlayerTriggers()
  if not BattleOrdered then
    BattleOrdered = true
    OrderUnit(0, "units", {0, 0, 12, 6}, {15, 12}, "attack")
    OrderUnit(1, "units", {12, 9, 23, 15}, {6, 3}, "attack")
    OrderUnit(0, "unit-worker", {1, 7}, {3, 13}, "move")
  end
  AddTrigger(function() Watch() return GameCycle() >= 30 end,
    function() EarlyFired = (EarlyFired or 0) + 1 end)
  AddTrigger(function() Watch() return GameCycle() >= late end,
    function() LateFired = (LateFired or 0) + 1 end)
  AddTrigger(function() Watch() return GameCycle() >= last end,
    function() StopGame(GameVictory) end)
end
''' + play_and_print_hashes("scripts/scenario/battle.kvp") + r'''print("fired " .. tostring(EarlyFired) .. " " .. tostring(LateFired))
Exit(0)
'''
# At 56 a fighter waits behind another, blocked.
MOMENTS = [56, 60, 150, 250, 395]
LATER = 60
LATE = 440
LAST = 470


def saved_text(path):
    with gzip.open(path, "rt") as f:
        return f.read()


def without_date(text):
    return re.sub(r'^---  "date",.*$', "", text, count=1, flags=re.M)


class SavedGameCase(EngineTestCase):
    """Runs menu scripts on a copy of the demo data, each in a working
    directory of its own (its ./home holds the saves)."""

    def setUp(self):
        super().setUp()
        self.data_path = os.path.join(self.cwd, "data")
        shutil.copytree(DATA, self.data_path)

    def room(self, name):
        path = os.path.join(self.cwd, name)
        os.makedirs(os.path.join(path, "home", "kvdemo", "save"), exist_ok=True)
        return path

    def save_dir(self, room):
        return os.path.join(room, "home", "kvdemo", "save")

    def run_menu(self, room, menu, mode=""):
        with open(os.path.join(self.data_path, "scripts", "guichan.lua"), "w") as f:
            f.write(menu)
        with open(os.path.join(room, "mode.txt"), "w") as f:
            f.write(mode)
        return run_engine(["-d", self.data_path], cwd=room, env=engine_env(HOME=room), timeout=120)


class RoundTrip(SavedGameCase):
    def test_a_loaded_game_goes_on_as_the_original_from_every_moment(self):
        menu = (ROUND_TRIP.replace("MOMENTS", ", ".join(map(str, MOMENTS)))
                .replace("LATER", str(LATER)).replace("LATE", str(LATE))
                .replace("LAST", str(LAST)))
        original = self.room("original")
        result = self.run_menu(original, menu, "play")
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertIn("fired 1 1", result.stdout.splitlines())
        hashes = re.search(r"^hashes (.*)$", result.stdout, re.M).group(1).split(",")
        self.assertNotIn("-", hashes[1:])

        # What the saves hold: units moving and fighting, missiles in flight,
        # the spent trigger written false and the waiting one true.
        flying = 0
        for n in MOMENTS:
            text = saved_text(os.path.join(self.save_dir(original), "at%d.sav.gz" % n))
            flying += text.count("\nMissile(")
            self.assertIn("SetActiveTriggers(false, true, true)\n", text)
            self.assertRegex(text, r'"action-(move|attack)"')
        self.assertGreater(flying, 0)

        for n in MOMENTS:
            with self.subTest(moment=n):
                loaded = self.room("loaded%d" % n)
                shutil.copy(os.path.join(self.save_dir(original), "at%d.sav.gz" % n),
                            self.save_dir(loaded))
                result = self.run_menu(loaded, menu, "load %d" % n)
                self.assertEqual(0, result.returncode, result.stdout + result.stderr)
                # The spent trigger did not fire again; the waiting one fired
                # once, when its cycle came.
                self.assertIn("fired 1 1", result.stdout.splitlines())
                for m in (n + 1, n + LATER):
                    name = "at%d.sav.gz" % m
                    self.assertEqual(
                        without_date(saved_text(os.path.join(self.save_dir(original), name))),
                        without_date(saved_text(os.path.join(self.save_dir(loaded), name))),
                        "the save of cycle %d" % m)
                again = re.search(r"^hashes (.*)$", result.stdout, re.M).group(1).split(",")
                for cycle in range(n + 1, LAST + 1):
                    self.assertEqual(hashes[cycle], again[cycle], "cycle %d" % cycle)


# A short game on the demo map: a save at cycle 20 or 21 (two triggers are
# tested in turn), the game ends at 25.
SAVE_ONCE = r'''
Load("scripts/menus/demo.lua")
SetVideoSyncSpeed(10000)
function SinglePlayerTriggers()
  AddTrigger(function() return GameCycle() >= 20 end,
    function() SaveGame("demo.sav") end)
  AddTrigger(function() return GameCycle() >= 25 end,
    function() StopGame(GameVictory) end)
end
StartMap(DemoMap)
Exit(0)
'''


class TheFile(SavedGameCase):
    def test_the_header_and_the_sections_stand_in_their_order(self):
        room = self.room("r")
        result = self.run_menu(room, SAVE_ONCE)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        path = os.path.join(self.save_dir(room), "demo.sav.gz")
        with open(path, "rb") as f:
            self.assertEqual(b"\x1f\x8b", f.read(2))
        text = saved_text(path)
        lines = text.split("\n")
        self.assertEqual("SavedGameInfo({", lines[0])
        self.assertEqual('---  "comment", "Generated by Kestrovan Version 2.2.4",', lines[1])
        self.assertTrue(lines[2].startswith('---  "comment", "'))
        self.assertTrue(lines[3].startswith('---  "comment", "'))
        self.assertEqual('---  "type",    "single-player",', lines[4])
        self.assertRegex(lines[5], r'^---  "date",    "\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}",$')
        self.assertEqual('---  "map",     "A small meadow by a lake",', lines[6])
        self.assertEqual('---  "media-version", "Undefined"---  "engine",  {2, 2, 3},', lines[7])
        self.assertRegex(lines[8], r"^  SyncHash = \d+, $")
        self.assertRegex(lines[9], r"^  SyncRandSeed = \d+, $")
        self.assertEqual('  SaveFile = "maps/demo.kvp"', lines[10])
        self.assertEqual("", lines[11])
        self.assertEqual('---  "preview", "demo.sav.pam",', lines[12])
        self.assertEqual(["} )", ""], lines[13:15])
        self.assertRegex(lines[15], r"^SetGameCycle\(2[01]\)$")
        self.assertEqual("SetGodMode(false)", lines[16])
        # The sections, in the order the modules write them; the script
        # globals last.
        marks = ["SetSpeedResourcesHarvest(", "--- MODULE: unittypes", "DefineUnitStats(",
                 "--- MODULE: players", "Player(0,", "SetThisPlayer(0)", "--- MODULE: map",
                 "LoadTileModels(", "KestrovanMap(", "--- MODULE: units", "SlotUsage(",
                 "\nUnit(", "--- MODULE: viewports", "DefineViewports(",
                 "--- MODULE: selection", "SetGroupId(", "Selection(", "--- MODULE: groups",
                 "Group(0, ", "Group(9, ", "--- MODULE: missiles", "SetActiveTriggers(", "SetTriggers(",
                 "-- Lua state\n\n "]
        places = [text.find(mark) for mark in marks]
        self.assertNotIn(-1, places, list(zip(marks, places)))
        self.assertEqual(sorted(places), places, list(zip(marks, places)))
        # The viewports' section is one DefineViewports call: the mode, then
        # a table a view of its top-left field and the followed unit's slot
        # (-1: none). A game shows one view.
        start = text.index("--- MODULE: viewports")
        section = text[start:text.index("--- -", start)]
        call = re.fullmatch(r"--- MODULE: viewports \(.*\)\n\n"
                            r'DefineViewports\("mode", (\d+)((?:,\n  "viewport", \{-?\d+, -?\d+, -?\d+\})*)\)'
                            r"\n\n\n", section)
        self.assertIsNotNone(call, section)
        self.assertEqual("0", call.group(1))
        self.assertRegex(call.group(2), r'^,\n  "viewport", \{\d+, \d+, -1\}$')
        # The globals are written in the order of their names.
        state = text[text.index("-- Lua state"):]
        names = re.findall(r"^ ?([A-Za-z_]\w*)=", state, re.M)
        self.assertIn("DemoMap", names)
        self.assertEqual(sorted(names), names)


# The menus save a game while it runs, list the save directory, load the
# game, delete the save and list again; a name with a slash and a save with
# no game running are refused.
MENUS = r'''
Load("scripts/menus/demo.lua")
SetVideoSyncSpeed(10000)
local played = 0
function SinglePlayerTriggers()
  -- The saved game holds Saved: the loaded game does not save again.
  AddTrigger(function() return not Saved and GameCycle() >= 20 end,
    function()
      Saved = true
      SaveGame("slot1")
      SaveGame("../outside")
      SaveGame("a\\b")
    end)
  AddTrigger(function() return GameCycle() >= 25 end,
    function() played = GameCycle() StopGame(GameVictory) end)
end
StartMap(DemoMap)
SaveGame("menus")
print("listed " .. table.concat(ListFilesInDirectory("~save"), " "))
StartSavedGame("~save/slot1.gz")
print("the loaded game ran " .. (played >= 25 and "to its end" or "short"))
DeleteSaveGame("slot1.gz")
DeleteSaveGame("../guichan.lua")
print("listed " .. table.concat(ListFilesInDirectory("~save"), " "))
Exit(0)
'''


class MenuScripts(SavedGameCase):
    def test_the_menus_save_list_load_and_delete(self):
        room = self.room("r")
        result = self.run_menu(room, MENUS)
        out = result.stdout.splitlines()
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertEqual(["listed slot1.gz", "the loaded game ran to its end", "listed "],
                         [l for l in out if l.startswith(("listed", "the loaded"))])
        self.assertEqual(2, result.stderr.count("\\ or / not allowed in SaveGame filename"))
        self.assertIn("Can't save `menus': no game is running", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(room, "home", "kvdemo", "outside.gz")))
        self.assertEqual([], os.listdir(self.save_dir(room)))

    def test_a_save_that_cannot_be_completed_leaves_no_file(self):
        room = self.room("r")
        # The finished file cannot take the name: a folder stands there.
        blocker = os.path.join(self.save_dir(room), "demo.sav.gz")
        os.makedirs(os.path.join(blocker, "inside"))
        result = self.run_menu(room, SAVE_ONCE)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertIn("Can't save to `demo.sav'", result.stderr)
        self.assertEqual(["demo.sav.gz"], os.listdir(self.save_dir(room)))
        self.assertEqual(["inside"], os.listdir(blocker))
        # No save directory at all: a file stands where it would be.
        shutil.rmtree(self.save_dir(room))
        with open(self.save_dir(room), "w") as f:
            f.write("not a folder")
        result = self.run_menu(room, SAVE_ONCE)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertIn("Can't save to `demo.sav'", result.stderr)


# Loads every file the list names, one after another in the same process,
# then the good one, which must still run as a game.
LOAD_ALL = r'''
Load("scripts/menus/demo.lua")
SetVideoSyncSpeed(10000)
local ran = 0
function SinglePlayerTriggers()
  AddTrigger(function() ran = GameCycle() return GameCycle() >= 30 end,
    function() StopGame(GameVictory) end)
end
for name in string.gmatch(LoadBuffer("mode.txt"), "%S+") do
  ran = -1
  StartSavedGame("~save/" .. name)
  print("back in the menus after " .. name .. " " .. ran)
end
Exit(0)
'''


def damage(text, pattern, replacement, count=1):
    damaged, n = re.subn(pattern, replacement, text, count=count)
    assert n > 0, pattern
    return damaged


def too_many_units(text):
    """The first unit 513 times over, in slots of their own."""
    start = text.index("\nUnit(0, ")
    block = text[start:text.index(")\n", start) + 2]
    copies = "".join(block.replace("Unit(0, ", "Unit(%d, " % slot, 1) for slot in range(100, 613))
    text = damage(text, r"SlotUsage\(\d+", "SlotUsage(700")
    return text.replace("\n--- -----------------------------------------\n--- MODULE: viewports",
                        copies + "\n--- -----------------------------------------\n--- MODULE: viewports", 1)


# Each damaged file, made from a good save, and a word of the error it gives.
DAMAGED = [
    ("unknown-type", lambda t: damage(t, r'"type", "unit-worker"', '"type", "unit-nonesuch"'),
     "Unsupported tag: unit-nonesuch"),
    ("slot-out-of-range", lambda t: damage(t, r"\nUnit\(\d+, ", "\nUnit(99, "), "incorrect argument"),
    ("player-16", lambda t: damage(t, r'"player", \d+,', '"player", 16,'), "incorrect argument"),
    ("long-path", lambda t: damage(t, r'"data-move", \{',
                                   '"data-move", {"path", {%s}, ' % ", ".join(["1"] * 29)),
     "incorrect argument"),
    ("order-count-0", lambda t: damage(t, r'"order-count", \d+,', '"order-count", 0,'),
     "incorrect argument"),
    ("order-count-128", lambda t: damage(t, r'"order-count", \d+,', '"order-count", 128,'),
     "incorrect argument"),
    ("short-seen-by", lambda t: damage(t, r'"seen-by-player", "[X_]{16}"', '"seen-by-player", "XX_"'),
     "incorrect argument"),
    ("map-size-0", lambda t: damage(t, r'"size", \{\d+, \d+\}', '"size", {0, 10}'),
     "Invalid map size: 0 x 10"),
    ("map-size-300", lambda t: damage(t, r'"size", \{\d+, \d+\}', '"size", {300, 10}'),
     "Invalid map size: 300 x 10"),
    ("unknown-tile", lambda t: damage(t, r"\n  \{ *\d+, *\d+,", "\n  {9999, 1,"), "Unknown tile: 9999"),
    ("explored-16", lambda t: damage(t, r'"explored", \d+,', '"explored", 16,'), "incorrect argument"),
    ("slot-usage-65536", lambda t: damage(t, r"SlotUsage\(\d+", "SlotUsage(65536"),
     "incorrect argument"),
    ("slot-twice", lambda t: damage(t, r"SlotUsage\((\d+)",
                                    r"SlotUsage(\1, {Slot = 1, FreeCycle = 9}, {Slot = 1, FreeCycle = 9}"),
     "incorrect argument"),
    ("513-units", too_many_units, "more than 512 live units"),
    ("nine-races", lambda t: damage(t, r"\nSetGameCycle", "\nDefineRaceNames(%s)\nSetGameCycle" %
                                    ", ".join(['"race", {"name", "r%d"}' % i for i in range(9)])),
     "attempt to call global 'DefineRaceNames' (a nil value)"),
    ("seventeen-colour-sets", lambda t: damage(t, r"\nSetGameCycle", "\nDefinePlayerColors({%s})\nSetGameCycle" %
                                               ", ".join(['"c%d", {}' % i for i in range(17)])),
     "attempt to call global 'DefinePlayerColors' (a nil value)"),
    ("unknown-resource", lambda t: damage(t, r'"resources", \{"time"', '"resources", {"oil"'),
     "Unsupported tag: oil"),
    ("goal-not-in-file", lambda t: damage(t, r'"tile", \{-1, -1\},', '"goal", "U0FFF", "tile", {-1, -1},'),
     "Unsupported tag: U0FFF"),
    ("group-10", lambda t: damage(t, r"\nGroup\(9, ", "\nGroup(10, "),
     "the group number must be 0 to 9"),
    # The computer player's section (player 1 of the demo map).
    ("ai-player-16", lambda t: damage(t, r"\nDefineAiPlayer\(1,", "\nDefineAiPlayer(16,"),
     "bad player number: 16"),
    ("ai-player-minus-1", lambda t: damage(t, r"\nDefineAiPlayer\(1,", "\nDefineAiPlayer(-1,"),
     "bad player number: -1"),
    ("ai-force-30", lambda t: damage(t, r'"force", \{29,', '"force", {30,'), "force out of range: 30"),
    ("ai-repair-slot", lambda t: damage(t, r'"repair-workers", \{', '"repair-workers", {70000, 1, '),
     "repair slot out of range: 70000"),
    ("ai-resource", lambda t: damage(t, r'"reserve", \{"time"', '"reserve", {"mana"'),
     "Unsupported resource: mana"),
    ("ai-type-unknown", lambda t: damage(t, r'"ai-type", "ai-passive"', '"ai-type", "ai-nonesuch"'),
     "ai-type not found: ai-nonesuch"),
    ("ai-unit-type-unknown", lambda t: damage(t, r'"building", \{', '"building", {"unit-nonesuch", 0, 1, '),
     "unit type not found: unit-nonesuch"),
    ("ai-slot-without-unit", lambda t: damage(t, r'"units", \{', '"units", { 4000, "unit-fighter",'),
     "no unit in slot 4000"),
    ("ai-bad-transport", lambda t: damage(t, r'  "last-can-not-move-cycle"',
                                          '  "transport", {{1}},\n  "last-can-not-move-cycle"'),
     "incorrect argument"),
    ("syntax-error", lambda t: t.replace("KestrovanMap(", "KestrovanMap((", 1), "Can't load the saved game"),
    ("no-game", lambda t: 'JustAValue = 1\n', "the file holds no map"),
]


class DamagedFiles(SavedGameCase):
    def test_each_damaged_file_is_refused_and_the_menus_go_on(self):
        room = self.room("r")
        result = self.run_menu(room, SAVE_ONCE)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        good = saved_text(os.path.join(self.save_dir(room), "demo.sav.gz"))
        names = []
        for name, make, _ in DAMAGED:
            with gzip.open(os.path.join(self.save_dir(room), name + ".gz"), "wt") as f:
                f.write(make(good))
            names.append(name + ".gz")
        # A cut-off gzip stream, and a file that is not there.
        with open(os.path.join(self.save_dir(room), "demo.sav.gz"), "rb") as f:
            whole = f.read()
        with open(os.path.join(self.save_dir(room), "cut.gz"), "wb") as f:
            f.write(whole[: len(whole) // 2])
        names += ["cut.gz", "missing.gz", "demo.sav.gz"]
        self.assert_each_refused(room, names, DAMAGED)

    def assert_each_refused(self, room, names, cases):
        """Loads the saves names (the good demo.sav.gz last): none but the
        last starts a game, each is refused with the message of its case
        (the cases in the order of the names), and the good one runs."""
        result = self.run_menu(room, LOAD_ALL, " ".join(names))
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        out = result.stdout.splitlines()
        for name in names[:-1]:
            self.assertIn("back in the menus after %s -1" % name, out)
        self.assertIn("back in the menus after demo.sav.gz 30", out)
        errors = [l for l in result.stderr.splitlines() if "Can't load the saved game" in l]
        self.assertEqual(len(names) - 1, len(errors), result.stderr)
        for (name, _, message), error in zip(cases, errors):
            self.assertIn(name, error)
            self.assertIn(message, error)
        return result

    def test_a_saved_game_changes_no_file_as_it_loads(self):
        """A saved game is a script that may come from anyone: as it loads
        it cannot delete a save, overwrite a replay or the preferences; it
        reaches none of the functions that would."""
        room = self.room("r")
        result = self.run_menu(room, SAVE_ONCE)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        good = saved_text(os.path.join(self.save_dir(room), "demo.sav.gz"))
        home = os.path.join(room, "home", "kvdemo")
        kept = {os.path.join(self.save_dir(room), "keep.gz"): "a save\n",
                os.path.join(home, "logs", "keep.log"): "a replay\n",
                os.path.join(home, "preferences.lua"): "preferences = {}\n"}
        os.makedirs(os.path.join(home, "logs"))
        with open(os.path.join(home, "logs", "log_of_kestrovan_0.log"), "w") as f:
            f.write("the log of this game\n")
        for path, text in kept.items():
            with open(path, "w") as f:
                f.write(text)
        hostile = good.replace("-- Lua state", 'DeleteSaveGame("keep.gz")\nSaveReplay("keep.log")\n'
                               'preferences = {Hostile = true}\nSavePreferences()\n-- Lua state', 1)
        with gzip.open(os.path.join(self.save_dir(room), "hostile.gz"), "wt") as f:
            f.write(hostile)
        result = self.run_menu(room, LOAD_ALL, "hostile.gz")
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertIn("back in the menus after hostile.gz -1", result.stdout.splitlines())
        self.assertIn("attempt to call global 'DeleteSaveGame' (a nil value)", result.stderr)
        for path, text in kept.items():
            with open(path) as f:
                self.assertEqual(text, f.read(), path)

    def test_a_saved_game_reaches_only_what_saved_games_call(self):
        """Loaded restricted: no file, no debug hook, no environment
        function, no replaced function and no endless loop; each such save
        is refused with its reason, and the menus and the good save go on."""
        room = self.room("r")
        result = self.run_menu(room, SAVE_ONCE)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        good = saved_text(os.path.join(self.save_dir(room), "demo.sav.gz"))
        secret = os.path.join(room, "secret.txt")
        with open(secret, "w") as f:
            f.write("the secret text\n")
        hostile = [
            ("dofile", 'dofile(%r)' % secret, "attempt to call global 'dofile' (a nil value)"),
            ("loadfile", 'loadfile(%r)' % secret, "attempt to call global 'loadfile' (a nil value)"),
            ("load-buffer", 'LoadBuffer(%r)' % secret, "attempt to call global 'LoadBuffer'"),
            ("debug-hook", 'debug.sethook(Unit, "l")', "attempt to index global 'debug'"),
            ("environment", 'setfenv(1, {})', "attempt to call global 'setfenv' (a nil value)"),
            ("replace-print", 'print = "gone"', "the function print cannot be replaced"),
            ("replace-menu", 'StartMap = nil', "the function StartMap cannot be replaced"),
            ("define-function", 'NewHook = function() end', "no function can be defined here"),
            ("endless", 'while true do end', "it runs too long"),
            # Kept in a table, a function would run when the menus call it,
            # outside the restricted load.
            ("function-in-table", 'Hooks = {f = function() end}', "no function can be defined here"),
            ("global-table", '_G.print = nil', "attempt to index global '_G' (a nil value)"),
            ("tile-models-file", 'LoadTileModels(%r)' % secret,
             "LoadTileModels: `%s' is not a script of tile models" % secret),
            # Named as its own tile models the save would run again outside
            # the restricted environment, where dofile answers.
            ("tile-models-self", 'if dofile then print("escaped the restriction") end\n'
             'LoadTileModels(%r)' % os.path.join(self.save_dir(room), "tile-models-self.gz"),
             "is not a script of tile models"),
            # String methods run in C, where no instruction is counted.
            ("string-methods", 'for i = 1, 1e6 do local s = ("x"):rep(1e7) end',
             "attempt to call method 'rep' (a nil value)"),
            ("memory", 'local s = "0123456789abcdef"\nfor i = 1, 40 do s = s .. s end',
             "not enough memory"),
        ]
        names = []
        for name, chunk, _ in hostile:
            with gzip.open(os.path.join(self.save_dir(room), name + ".gz"), "wt") as f:
                f.write(good.replace("\nSetGameCycle", "\n%s\nSetGameCycle" % chunk, 1))
            names.append(name + ".gz")
        names.append("demo.sav.gz")
        result = self.assert_each_refused(room, names, hostile)
        self.assertNotIn("the secret text", result.stdout + result.stderr)
        self.assertNotIn("escaped the restriction", result.stdout)


if __name__ == "__main__":
    unittest.main()
