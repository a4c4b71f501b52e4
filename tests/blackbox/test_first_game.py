"""A first game end to end, headless: on the ridge map a worker walks
around the ridge to the far side, three fighters patrol and a fighter
follows the worker, all ordered through the command functions. The
scenario script checks the positions after given cycles and ends the
program with a failing status when a check fails; two runs must end with
the same sync hash."""
import re
import unittest

from kvtest import EngineTestCase

SCENARIO = r'''
Load("scripts/scenario/scenario.lua")
Load("scripts/menus/demo.lua")
Load("scripts/scenario/walk.lua")
SetVideoSyncSpeed(10000)

local function At(seen, cycle, name)
  local p = seen[cycle][name]
  return p[1] .. "," .. p[2]
end

-- Positions after given cycles; the worker enters a field at once and
-- takes 16 cycles per field, the fighters too.
local expect = {
  {100, "worker", "8,1"}, {100, "follower", "7,2"}, {100, "guard2", "7,7"},
  {300, "worker", "11,3"}, {600, "worker", "22,1"}, {600, "follower", "21,2"},
  {150, "guard1", "3,6"}, {240, "guard2", "8,7"},
}
local samples = {[900] = true}
for _, e in ipairs(expect) do samples[e[1]] = true end
for c = 15, 900, 15 do samples[c] = true end

local seen, crossed, hash = WalkScenario(samples, 900)
for _, e in ipairs(expect) do
  ScenarioCheck(e[2] .. " at cycle " .. e[1], At(seen, e[1], e[2]), e[3])
end
ScenarioCheck("worker arrived", At(seen, 900, "worker"), "22,1")
ScenarioCheck("worker never stood on the ridge", crossed, false)
ScenarioCheck("worker east of the ridge by cycle 450", seen.east ~= nil and seen.east < 450, true)
local w, f = seen[900].worker, seen[900].follower
ScenarioCheck("follower beside the worker",
  math.max(math.abs(w[1] - f[1]), math.abs(w[2] - f[2])) <= 1, true)
-- Every guard reaches both ends of its patrol more than once.
for _, name in ipairs({"guard1", "guard2", "guard3"}) do
  local west, east = 0, 0
  for c = 15, 900, 15 do
    local x = seen[c][name][1]
    if x <= 4 then west = west + 1 end
    if x >= 7 then east = east + 1 end
    if x < 3 or x > 8 then ScenarioCheck(name .. " inside its patrol", x, "3..8") end
  end
  ScenarioCheck(name .. " patrols", west >= 2 and east >= 2, true)
end
print("sync hash " .. hash)
ScenarioEnd()
'''


class FirstGame(EngineTestCase):
    def test_walk_patrol_and_follow_end_as_expected_twice_alike(self):
        hashes = []
        for _ in range(2):
            result = self.run_demo_menu(SCENARIO)
            self.assertEqual(0, result.returncode, result.stdout + result.stderr)
            self.assertIn("scenario passed", result.stdout.splitlines())
            hashes.append(re.search(r"^sync hash (\d+)$", result.stdout, re.M).group(1))
        self.assertEqual(hashes[0], hashes[1])

    def test_a_failed_check_ends_with_a_failing_status(self):
        result = self.run_demo_menu(SCENARIO.replace('"22,1")', '"21,1")'))
        self.assertEqual(1, result.returncode, result.stdout + result.stderr)
        self.assertIn("FAIL worker arrived: got 22,1, wanted 21,1", result.stdout)


if __name__ == "__main__":
    unittest.main()
