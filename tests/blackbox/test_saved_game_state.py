"""The saved-game state check. A game is played to several moments; at each
the engine lists the state of the running game (every field of every live
unit and player, each map field, the unit types' statistics, the game's
counters; tests/state/game_state.cpp) and saves the game. A fresh process
loads each save and lists the loaded state before any cycle runs. The two
lists must agree: a field that a save section leaves out, or that its
loader does not read back, shows as a difference, even when it is missing
from every file. Played on the demo game and on the battle, harvest and
magic scenarios, the demo game with a selection and control groups, and
the harvest and production games made from the demo game's save."""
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

SCENARIOS = {
    "demo": ([5, 40, 97, 140], 'Load("scripts/menus/demo.lua")\nRunDemoGame(150)\n'),
    "battle": ([30, 120, 260, 395], 'Load("scripts/scenario/battle.lua")\nBattleScenario(60)\n'),
    "magic": ([20, 90, 200], 'Load("scripts/scenario/magic.lua")\nMagicScenario(60)\n'),
    # The demo game of cycle 20 made into a game of harvesting (as the
    # harvest saves test does), loaded and played on. Its fighter has a
    # time to live (TTL_FIGHTER): it lives at the first three moments and
    # is gone at the last.
    "harvest": ([21, 45, 120, 260], 'Load("scripts/menus/demo.lua")\n'
                'SinglePlayerTriggers = WithMoments(function() EndGameAtCycle(270, GameVictory) end)\n'
                'StartSavedGame("~save/edited.sav.gz")\n'),
    # The demo game with a selection and two control groups made in cycle
    # 5 (as the selection saves test makes them).
    "selection": ([6, 20, 40], 'Load("scripts/menus/demo.lua")\n' + SELECT_AT_5 + 'RunDemoGame(50)\n'),
    # The same made into a game of production (as the production saves
    # test does): a barracks going up, a worker in training, a research.
    "production": ([21, 31, 60, 150, 300], 'Load("scripts/menus/demo.lua")\n'
                   'SinglePlayerTriggers = WithMoments(function() EndGameAtCycle(310, GameVictory) end)\n'
                   'StartSavedGame("~save/edited.sav.gz")\n'),
}

# The harvest game's fighter (slot 3) leaves the game at this cycle.
TTL_FIGHTER = 200


def with_time_to_live(text, slot, cycle):
    """The saved game with the unit's time to live set to cycle (given
    before its group when the file has none)."""
    block = production.unit_block(text, slot)
    timed, count = re.subn(r'"ttl", \d+,', '"ttl", %d,' % cycle, block.group(0))
    if not count:
        timed, count = re.subn(r'"group-id",', '"ttl", %d, "group-id",' % cycle, block.group(0))
    assert count == 1, "no place for a time to live in unit %d" % slot
    return text[:block.start()] + timed + text[block.end():]


LOAD = r'''
-- A loaded game adds its triggers again.
function SinglePlayerTriggers() end
for name in string.gmatch(LoadBuffer("mode.txt"), "%S+") do
  print("loaded " .. name .. " " .. tostring(LoadAndListGameState("~save/" .. name .. ".sav.gz",
                                                                   "loaded-" .. name .. ".txt")))
end
Exit(0)
'''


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
        result = self.run_tool(loader, LOAD, " ".join("state-%d" % c for c in moments))
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        for c in moments:
            with self.subTest(scenario=name, moment=c):
                self.assertIn("loaded state-%d true" % c, result.stdout, result.stderr)
                with open(os.path.join(room, "state-%d.txt" % c)) as f:
                    before = f.read()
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

    def test_the_demo_game(self):
        self.check("demo")

    def test_the_battle(self):
        self.check("battle")

    def test_the_harvest(self):
        self.check("harvest")

    def test_the_magic(self):
        self.check("magic")

    def test_the_production(self):
        self.check("production")

    def test_the_selection(self):
        self.check("selection")


if __name__ == "__main__":
    unittest.main()
