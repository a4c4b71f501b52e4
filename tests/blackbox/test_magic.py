"""Spells end to end, headless: on the magic map each side's fighters
attack the other's while the two mages heal their own wounded on their own.
The scenario script checks the outcome (both mages spent mana on healing,
one group is gone, the wagon still stands) and prints the sync hash of
every cycle; two runs must print the same."""
import re
import unittest

from kvtest import EngineTestCase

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
  table.insert(hashes, string.format("%d", seen.hashes[c] or -1))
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


if __name__ == "__main__":
    unittest.main()
