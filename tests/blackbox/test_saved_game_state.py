"""The saved-game state check. A game is played to several moments; at each
the engine lists the state of the running game (every field of every live
unit and player, each map field, the unit types' statistics, the game's
counters, the script settings, every computer player's record, every
missile in flight, the triggers and the game timer, the viewport and the
command log; tests/state/game_state.cpp, game_sections.cpp) and saves the
game. A fresh process loads each save and lists the loaded state before
any cycle runs. The two lists must agree: a field that a save section
leaves out, or that its loader does not read back, shows as a difference,
even when it is missing from every file. Played on the demo game and on
the battle, harvest and magic scenarios, the magic scenario with missiles
that have a time to live, the demo game with a selection and control
groups, the demo game against the demo's computer player at ten times the
work speed, and the harvest and production games made from the demo
game's save with speeds of their own (and god mode)."""
import gzip
import os
import re
import subprocess
import unittest

import test_harvest_saves as harvest
import test_production_saves as production
import test_saved_games as saved
from kvtest import engine_env

STATE_BIN = os.environ.get("KESTROVAN_STATE_BIN", "build/tests/kestrovan_state")

# Lists the state and saves the game at each of the moments, in every game
# started after it: the scenario's own triggers run as before.
MOMENTS = r'''
Load("scripts/scenario/scenario.lua")
SetVideoSyncSpeed(10000)
local moments = {MOMENTS}
function WithMoments(triggers)
  return function()
    triggers()
    for _, c in ipairs(moments) do
      AtCycle(c, function()
        ListGameState("state-" .. c .. ".txt")
        SaveGame("state-" .. c .. ".sav")
      end)
    end
  end
end
local start = StartMap
function StartMap(map, ...)
  SinglePlayerTriggers = WithMoments(SinglePlayerTriggers)
  return start(map, ...)
end
'''

# Picks the local player's first three units and stores groups 2 and 5
# through the functions a saved game calls, then plays the demo game.
SELECT_AT_5 = r'''
local demo = SinglePlayerTriggers
function SinglePlayerTriggers()
  demo()
  AtCycle(5, function()
    local own, refs = GetUnits(0), {}
    for i = 1, 4 do refs[i] = string.format("U%04X", own[i]) end
    Selection(3, {refs[1], refs[2], refs[3]})
    Group(2, 3, {refs[1], refs[2], refs[3]})
    Group(5, 3, {refs[2], refs[3], refs[4]})
  end)
end
'''

# The demo game with the computer player of the demo's AI in place of the
# passive one: it asks for workers and a barracks, trains fighters into
# forces and attacks with them; played with work ten times as fast, so
# that it gets there soon. In cycle 10 the local player shares its vision
# with it, a command, so that the game keeps a command log.
DEMO_AI = r'''
SetSpeeds(10)
local mapSetAiType = SetAiType
function SetAiType(player, ai, ...)
  if ai == "ai-passive" then ai = "ai-demo" end
  return mapSetAiType(player, ai, ...)
end
local demo = SinglePlayerTriggers
function SinglePlayerTriggers()
  demo()
  AtCycle(10, function() SetSharedVision(0, true, 1) end)
end
'''

# The magic scenario with a second light to each healing, one with a time
# to live (a definition adds its actions to the spell's), so that missiles
# with one are in flight.
HEALING_TTL = r'''
DefineSpell("spell-healing", "action", {
    {"spawn-missile", "missile", "missile-healing-light", "ttl", 45,
     "start-point", {"base", "target"}, "end-point", {"base", "target"}}})
'''

SCENARIOS = {
    "demo": ([5, 40, 97, 140], 'Load("scripts/menus/demo.lua")\nRunDemoGame(150)\n'),
    "battle": ([30, 120, 260, 395], 'Load("scripts/scenario/battle.lua")\nBattleScenario(60)\n'),
    "magic": ([20, 90, 200], 'Load("scripts/scenario/magic.lua")\nMagicScenario(60)\n'),
    "spells": ([20, 50, 90, 140, 200], HEALING_TTL + 'Load("scripts/scenario/magic.lua")\nMagicScenario(60)\n'),
    # The demo game of cycle 20 made into a game of harvesting (as the
    # harvest saves test does), loaded and played on. Its fighter has a
    # time to live (TTL_FIGHTER): it lives at the first three moments and
    # is gone at the last.
    "harvest": ([21, 45, 120, 260], 'Load("scripts/menus/demo.lua")\n'
                'SinglePlayerTriggers = WithMoments(function() EndGameAtCycle(270, GameVictory) end)\n'
                'StartSavedGame("~save/edited.sav.gz")\n'),
    # The demo game with a selection and two control groups made in cycle
    # 5 (as the selection saves test makes them).
    "ai": ([60, 300, 700, 1100, 1500], 'Load("scripts/menus/demo.lua")\n' + DEMO_AI + 'RunDemoGame(1550)\n'),
    "selection": ([6, 20, 40], 'Load("scripts/menus/demo.lua")\n' + SELECT_AT_5 + 'RunDemoGame(50)\n'),
    # The same made into a game of production (as the production saves
    # test does): a barracks going up, a worker in training, a research.
    "production": ([21, 31, 60, 150, 300], 'Load("scripts/menus/demo.lua")\n'
                   'SinglePlayerTriggers = WithMoments(function() EndGameAtCycle(310, GameVictory) end)\n'
                   'StartSavedGame("~save/edited.sav.gz")\n'),
}

# The harvest game's fighter (slot 3) leaves the game at this cycle.
TTL_FIGHTER = 200

# The script settings the harvest and production games play with, each
# value its own, so that a speed the save leaves out (or one read into
# another's place) shows: harvesting and returning the resources faster,
# and building, training, upgrading and researching; the production game
# in god mode too.
SETTINGS = {
    "harvest": ['SetSpeedResourcesHarvest("gold", 2)', 'SetSpeedResourcesHarvest("wood", 3)',
                'SetSpeedResourcesHarvest("stone", 4)', 'SetSpeedResourcesReturn("gold", 5)',
                'SetSpeedResourcesReturn("wood", 6)', 'SetSpeedResourcesReturn("stone", 7)'],
    "production": ["SetGodMode(true)", "SetSpeedBuild(2)", "SetSpeedTrain(3)",
                   "SetSpeedUpgrade(4)", "SetSpeedResearch(5)"],
}


def with_settings(text, settings):
    """The saved game playing with the settings in place of the ones it
    has (given last, where no section reads them before the game)."""
    text = re.sub(r"(?m)^Set(GodMode|Speed\w+)\(.*\)\n", "", text)
    return text + "\n" + "\n".join(settings) + "\n"


def with_time_to_live(text, slot, cycle):
    """The saved game with the unit's time to live set to cycle (given
    before its group when the file has none)."""
    block = production.unit_block(text, slot)
    timed, count = re.subn(r'"ttl", \d+,', '"ttl", %d,' % cycle, block.group(0))
    if not count:
        timed, count = re.subn(r'"group-id",', '"ttl", %d, "group-id",' % cycle, block.group(0))
    assert count == 1, "no place for a time to live in unit %d" % slot
    return text[:block.start()] + timed + text[block.end():]


# A loaded game adds its triggers again; here as many as the game had when
# it was saved (mode.txt: "<save>:<triggers>" each), which take the places
# and the live and spent marks the save restores.
LOAD = r'''
local count = 0
function SinglePlayerTriggers()
  for _ = 1, count do AddTrigger(function() return false end, function() end) end
end
for name, n in string.gmatch(LoadBuffer("mode.txt"), "(%S+):(%d+)") do
  count = tonumber(n)
  print("loaded " .. name .. " " .. tostring(LoadAndListGameState("~save/" .. name .. ".sav.gz",
                                                                   "loaded-" .. name .. ".txt")))
end
Exit(0)
'''


def listed(text, key):
    """The value listed for the field, or None."""
    found = re.search(r"(?m)^%s\t(.*)$" % re.escape(key), text)
    return found.group(1) if found else None


def differences(before, after):
    """The fields whose values differ between the two lists."""
    fields = {}
    for which, text in ((0, before), (1, after)):
        for line in text.splitlines():
            key, _, value = line.partition("\t")
            fields.setdefault(key, [None, None])[which] = value
    return ["%s: %r before, %r loaded" % (key, values[0], values[1])
            for key, values in sorted(fields.items()) if values[0] != values[1]]


class SavedGameState(saved.SavedGameCase):
    maxDiff = None

    def run_tool(self, room, menu, mode=""):
        with open(os.path.join(self.data_path, "scripts", "guichan.lua"), "w") as f:
            f.write(menu)
        with open(os.path.join(room, "mode.txt"), "w") as f:
            f.write(mode)
        return subprocess.run([STATE_BIN, "-d", self.data_path], cwd=room,
                              env=engine_env(HOME=room), capture_output=True, text=True,
                              timeout=240)

    def check(self, name):
        moments, play = SCENARIOS[name]
        room = self.room(name)
        if name in ("harvest", "production"):
            first = self.run_menu(room, saved.SAVE_ONCE)
            self.assertEqual(0, first.returncode, first.stdout + first.stderr)
            text = saved.saved_text(os.path.join(self.save_dir(room), "demo.sav.gz"))
            if name == "harvest":
                text = with_time_to_live(harvest.make_harvest(text), 3, TTL_FIGHTER)
            else:
                text = production.make_production(text)
            text = with_settings(text, SETTINGS[name])
            with gzip.open(os.path.join(self.save_dir(room), "edited.sav.gz"), "wt") as f:
                f.write(text)
        menu = MOMENTS.replace("MOMENTS", ", ".join(map(str, moments))) + play + "Exit(0)\n"
        result = self.run_tool(room, menu)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        # A fresh process loads every save.
        loader = self.room(name + "-loaded")
        for c in moments:
            os.replace(os.path.join(self.save_dir(room), "state-%d.sav.gz" % c),
                       os.path.join(self.save_dir(loader), "state-%d.sav.gz" % c))
        befores = {}
        for c in moments:
            with open(os.path.join(room, "state-%d.txt" % c)) as f:
                befores[c] = f.read()
        result = self.run_tool(loader, LOAD, " ".join(
            "state-%d:%s" % (c, listed(befores[c], "triggers count")) for c in moments))
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.check_sections(name, list(befores.values()))
        for c in moments:
            with self.subTest(scenario=name, moment=c):
                self.assertIn("loaded state-%d true" % c, result.stdout, result.stderr)
                before = befores[c]
                with open(os.path.join(loader, "loaded-state-%d.txt" % c)) as f:
                    after = f.read()
                self.assertIn("\nunit U0000 ttl\t", before)
                if name == "harvest":
                    # The time to live is in the state while the unit lives.
                    alive = c < TTL_FIGHTER
                    self.assertEqual(alive, "\nunit U0003 ttl\t%d\n" % TTL_FIGHTER in before)
                if name == "selection":
                    # The selection and the groups are in the state.
                    self.assertRegex(before, r"\nselection units\tU\w+ U\w+ U\w+\n")
                    self.assertRegex(before, r"\ngroup 5 units\tU\w+ U\w+ U\w+\n")
                self.assertEqual([], differences(before, after))

    def check_sections(self, name, befores):
        """The games show what the sections hold: the settings played
        with, missiles in flight at a moment of the fights, a computer
        player's record with a force at a moment of each game that has
        one, live and spent triggers, the game timer."""
        if name == "harvest":
            self.assertEqual("1 2 3 4 - - -", listed(befores[0], "settings speed-harvest"))
            self.assertEqual("1 5 6 7 - - -", listed(befores[0], "settings speed-return"))
        if name == "production":
            self.assertEqual(["1", "2", "3", "4", "5"], [listed(befores[0], "settings " + k) for k in (
                "god-mode", "speed-build", "speed-train", "speed-upgrade", "speed-research")])
        if name in ("battle", "magic", "spells"):
            self.assertTrue(any(listed(b, "missiles global") != "0" for b in befores))
        if name == "spells":
            self.assertTrue(any(re.search(r"(?m)^missile global\[\d+\] ttl\t[1-9]", b) for b in befores))
        if name in ("demo", "battle", "magic", "spells", "ai"):
            self.assertIsNotNone(listed(befores[0], "ai 1 ai-type"))
        if name == "ai":
            self.assertEqual("10 10 10 10 - - -", listed(befores[0], "settings speed-harvest"))
            self.assertTrue(any(re.search(r"(?m)^ai 1 force\[0\] units\tU", b) for b in befores))
            self.assertTrue(any(listed(b, "ai 1 build-queue") != "-" for b in befores))
            self.assertEqual("1", listed(befores[-1], "command-log entries"))
        if name == "demo":
            self.assertTrue(any("0" in listed(b, "triggers live") for b in befores))
            self.assertEqual("1", listed(befores[-1], "triggers timer-running"))

    def test_the_computer_player(self):
        self.check("ai")

    def test_the_demo_game(self):
        self.check("demo")

    def test_the_battle(self):
        self.check("battle")

    def test_the_harvest(self):
        self.check("harvest")

    def test_the_magic(self):
        self.check("magic")

    def test_the_spells(self):
        self.check("spells")

    def test_the_production(self):
        self.check("production")

    def test_the_selection(self):
        self.check("selection")


if __name__ == "__main__":
    unittest.main()
