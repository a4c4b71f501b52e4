"""A battle end to end, headless: on the battle map the person player's
fighters and archers attack the computer's and the two groups fight until
one is gone, while a worker walks to the rescue player's people, who join
him. The scenario script checks the outcome (survivors' hit points, corpses
lying and going, the players' units, scores and kills, the rescue) and
prints the sync hash of every cycle; two runs must print the same."""
import re
import unittest

from kvtest import EngineTestCase

SCENARIO = r'''
Load("scripts/scenario/scenario.lua")
Load("scripts/menus/demo.lua")
Load("scripts/scenario/battle.lua")
SetVideoSyncSpeed(10000)

local seen = BattleScenario(400)

-- The person player's group wins with one fighter lost.
ScenarioCheck("the battle is over at cycle", seen.endedAt, 389)
ScenarioCheck("the computer's group is gone", #seen.survivors[1], 0)
local hp = {}
for _, s in ipairs(seen.survivors[0]) do
  table.insert(hp, s.slot .. ":" .. s.hp)
end
ScenarioCheck("survivors' hit points", table.concat(hp, " "), "0:17 2:35 3:60 4:40 5:40")
-- Three fighters of 50 points and two archers of 60 killed; one fighter lost.
ScenarioCheck("player 0's score", seen.players[0].score, 3 * 50 + 2 * 60)
ScenarioCheck("player 0's kills", seen.players[0].kills, 5)
ScenarioCheck("player 1's score", seen.players[1].score, 50)
ScenarioCheck("player 1's kills", seen.players[1].kills, 1)
ScenarioCheck("player 1's units", seen.players[1].units, 0)
-- Five survivors, the worker and the two rescued people.
ScenarioCheck("player 0's units", seen.players[0].units, 8)
ScenarioCheck("dead bodies lying at most", seen.corpses, 6)
ScenarioCheck("dead bodies left 400 cycles later", seen.corpsesLeft, 0)

-- The rescue: in the first rescue check after the worker came beside them.
ScenarioCheck("rescued in cycle", seen.rescuedAt, 78)
ScenarioCheck("the rescue player's units", seen.players[2].units, 0)
local joined = 0
for _, slot in ipairs(seen.rescue) do
  for _, mine in ipairs(seen.units[0]) do
    if mine == slot then joined = joined + 1 end
  end
end
ScenarioCheck("rescued units joined player 0", joined, #seen.rescue)

local hashes = {}
for c = 1, seen.endedAt + 400 do
  -- Hashes go up to 2^32 - 1: beyond the 32-bit integers of "%d" on a
  -- 32-bit target, where they would all read as the largest one.
  table.insert(hashes, string.format("%.0f", seen.hashes[c] or -1))
end
print("hashes " .. table.concat(hashes, ","))
ScenarioEnd()
'''


class Battle(EngineTestCase):
    def test_two_groups_fight_to_the_end_the_same_way_twice(self):
        traces = []
        for _ in range(2):
            result = self.run_demo_menu(SCENARIO)
            self.assertEqual(0, result.returncode, result.stdout + result.stderr)
            self.assertIn("scenario passed", result.stdout.splitlines())
            traces.append(re.search(r"^hashes (.*)$", result.stdout, re.M).group(1).split(","))
        self.assertEqual(789, len(traces[0]))
        self.assertNotIn("-1", traces[0])
        for cycle, (a, b) in enumerate(zip(*traces), start=1):
            self.assertEqual(a, b, "cycle %d" % cycle)
        # The fight changes the hash as it goes.
        self.assertGreater(len(set(traces[0])), 300)


if __name__ == "__main__":
    unittest.main()
