"""Spells end to end, headless: on the magic map each side's fighters
attack the other's while the two mages heal their own wounded on their own.
The scenario script checks the outcome (both mages spent mana on healing,
one group is gone, the wagon still stands) and prints the sync hash of
every cycle; two runs must print the same. A game saved while a mage casts
loads in a fresh process and goes on exactly as the original: the same
saved files later on and the same sync hash in every cycle."""
import os
import re
import shutil
import unittest

from kvtest import DATA, EngineTestCase, engine_env, run_engine
from test_saved_games import play_and_print_hashes, saved_text, without_date

SCENARIO = r'''
Load("scripts/scenario/scenario.lua")
Load("scripts/menus/demo.lua")
Load("scripts/scenario/magic.lua")
SetVideoSyncSpeed(10000)

local seen = MagicScenario(100)

ScenarioCheck("the fight is over", seen.endedAt ~= nil, true)
ScenarioCheck("one group is gone", #seen.survivors[0] == 0 or #seen.survivors[1] == 0, true)
-- The mages heal only the badly wounded, a point of mana a hit point.
ScenarioCheck("player 0's mage healed", seen.spent[0] > 0, true)
ScenarioCheck("player 1's mage healed", seen.spent[1] > 0, true)
for p = 0, 1 do
  for _, s in ipairs(seen.survivors[p]) do
    ScenarioCheck("a survivor lives", s.hp > 0, true)
  end
end
ScenarioCheck("the wagon waits", seen.wagons, 1)

local hashes = {}
for c = 1, seen.endedAt + 100 do
  -- Hashes go up to 2^32 - 1: beyond the 32-bit integers of "%d" on a
  -- 32-bit target, where they would all read as the largest one.
  table.insert(hashes, string.format("%.0f", seen.hashes[c] or -1))
end
print("spent " .. seen.spent[0] .. " " .. seen.spent[1])
print("hashes " .. table.concat(hashes, ","))
ScenarioEnd()
'''


class Magic(EngineTestCase):
    def test_mages_heal_on_their_own_the_same_way_twice(self):
        traces, spent = [], []
        for _ in range(2):
            result = self.run_demo_menu(SCENARIO)
            self.assertEqual(0, result.returncode, result.stdout + result.stderr)
            self.assertIn("scenario passed", result.stdout.splitlines())
            traces.append(re.search(r"^hashes (.*)$", result.stdout, re.M).group(1).split(","))
            spent.append(re.search(r"^spent (.*)$", result.stdout, re.M).group(1))
        self.assertNotIn("-1", traces[0])
        self.assertEqual(len(traces[0]), len(traces[1]))
        for cycle, (a, b) in enumerate(zip(*traces), start=1):
            self.assertEqual(a, b, "cycle %d" % cycle)
        self.assertEqual(spent[0], spent[1])
        self.assertGreater(len(set(traces[0])), 200)


# The fight of the magic map, played from the start ("play" in mode.txt)
# with a save in every cycle that ends in 0 or 1, or loaded from the save of
# a cycle ("load N"), saving one cycle and LATER cycles after it. The one
# trigger is tested in every frame and so sees every cycle.
ROUND_TRIP = r'''
Load("scripts/scenario/scenario.lua")
Load("scripts/menus/demo.lua")
SetVideoSyncSpeed(10000)
local later, last = LATER, LAST
local loadFrom = tonumber(string.match(LoadBuffer("mode.txt"), "load (%d+)"))
local hashes = {}
local function Watch()
  local cycle = GameCycle()
  hashes[cycle] = GetSyncHash()
  if (not loadFrom and cycle % 10 <= 1) or
      (loadFrom and (cycle == loadFrom + 1 or cycle == loadFrom + later)) then
    SaveGame("at" .. cycle .. ".sav")
  end
end
function SinglePlayerTriggers()
  if not FightOrdered then
    FightOrdered = true
    OrderUnit(0, "unit-fighter", {0, 0, 9, 11}, {12, 5}, "attack")
    OrderUnit(1, "unit-fighter", {10, 0, 19, 11}, {7, 5}, "attack")
  end
  AddTrigger(function() Watch() return GameCycle() >= last end,
    function() StopGame(GameVictory) end)
end
''' + play_and_print_hashes("scripts/scenario/magic.kvp") + '''Exit(0)
'''
LATER = 30
LAST = 560


class SavedMagic(EngineTestCase):
    def run_menu(self, room, mode):
        data = os.path.join(self.cwd, "data")
        if not os.path.isdir(data):
            shutil.copytree(DATA, data)
            with open(os.path.join(data, "scripts", "guichan.lua"), "w") as f:
                f.write(ROUND_TRIP.replace("LATER", str(LATER)).replace("LAST", str(LAST)))
        os.makedirs(os.path.join(room, "home", "kvdemo", "save"), exist_ok=True)
        with open(os.path.join(room, "mode.txt"), "w") as f:
            f.write(mode)
        result = run_engine(["-d", data], cwd=room, env=engine_env(HOME=room), timeout=120)
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        return re.search(r"^hashes (.*)$", result.stdout, re.M).group(1).split(",")

    def test_a_game_saved_while_a_mage_casts_goes_on_as_the_original(self):
        original = os.path.join(self.cwd, "original")
        hashes = self.run_menu(original, "play")
        saves = os.path.join(original, "home", "kvdemo", "save")
        # The first save in which a mage is casting: its order holds the
        # spell and the target.
        moment = None
        for n in range(10, LAST - LATER, 10):
            text = saved_text(os.path.join(saves, "at%d.sav.gz" % n))
            if re.search(r'\{"action-spell-cast", [^\n]*"goal", "U[0-9A-F]{4}",[^\n]*'
                         r'"spell", "spell-healing",', text):
                moment = n
                break
        self.assertIsNotNone(moment, "no save shows a mage casting")
        self.assertIn('"auto-cast", "spell-healing"', text)

        loaded = os.path.join(self.cwd, "loaded")
        os.makedirs(os.path.join(loaded, "home", "kvdemo", "save"))
        shutil.copy(os.path.join(saves, "at%d.sav.gz" % moment),
                    os.path.join(loaded, "home", "kvdemo", "save"))
        again = self.run_menu(loaded, "load %d" % moment)
        for m in (moment + 1, moment + LATER):
            name = "at%d.sav.gz" % m
            self.assertEqual(
                without_date(saved_text(os.path.join(saves, name))),
                without_date(saved_text(os.path.join(loaded, "home", "kvdemo", "save", name))),
                "the save of cycle %d" % m)
        for cycle in range(moment + 1, LAST + 1):
            self.assertEqual(hashes[cycle], again[cycle], "cycle %d" % cycle)


if __name__ == "__main__":
    unittest.main()
