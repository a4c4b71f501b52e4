"""Triggers in games on the demo map, run headless by scenario scripts: the
endings, the timer, waits at two speeds and in a paused game, one-shot and
lasting triggers, the unit conditions on placed units, the map's goal, and
errors raised by a trigger."""
import os
import shutil
import unittest

from kvtest import DATA, EngineTestCase, run_engine

# Every scenario starts so: the scenario helpers and the demo game.
PRELUDE = '''
Load("scripts/scenario/scenario.lua")
Load("scripts/menus/demo.lua")
'''


# Units on free fields of the demo map, for player 0 (the person) and
# player 1 (the computer, its enemy).
PLACE = """
You = {{"unit-worker", 0, 0, 0}, {"unit-worker", 0, 1, 0}, {"unit-hall", 0, 0, 2}}
Enemy = {{"unit-worker", 1, 3, 0}, {"unit-fighter", 1, 6, 4}, {"unit-fighter", 1, 7, 5},
         {"unit-hall", 1, 4, 2}}
Everyone = {}
for _, u in ipairs(You) do table.insert(Everyone, u) end
for _, u in ipairs(Enemy) do table.insert(Everyone, u) end
function PlaceAll(units)
  for _, u in ipairs(units) do CreateUnit(u[1], u[2], {u[3], u[4]}) end
end
"""


class Triggers(EngineTestCase):
    def run_scenario(self, body):
        """Runs the menu script PRELUDE + body on a copy of the data."""
        path = os.path.join(self.cwd, "data")
        shutil.copytree(DATA, path)
        with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
            f.write(PRELUDE + body)
        return run_engine(["-d", path], cwd=self.cwd)

    def assertScenarioPassed(self, result, *lines):
        out = result.stdout.splitlines()
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertIn("scenario passed", out)
        for line in lines:
            self.assertIn(line, out)

    def test_endings_set_the_result_and_the_menu_script_goes_on(self):
        result = self.run_scenario(r'''
SetVideoSyncSpeed(1000)
for _, ending in ipairs({{"ActionVictory()", 1}, {"ActionDefeat()", 2},
                         {"ActionDraw()", 3}, {"StopGame(1)", 1}}) do
  local endedAt
  function SinglePlayerTriggers()
    AtCycle(4, function() endedAt = GameCycle() loadstring(ending[1])() end)
  end
  StartMap(DemoMap)
  ScenarioCheck(ending[1] .. " result", GameResult, ending[2])
  ScenarioCheck(ending[1] .. " cycle", endedAt, 4)
  ScenarioCheck(ending[1] .. " stopped", GameRunning, false)
end
print("menu went on")
ScenarioEnd()
''')
        self.assertScenarioPassed(result, "ok ActionDefeat() result", "ok ActionDraw() result",
                                  "menu went on")

    def test_timer_counts_game_cycles_up_and_down(self):
        # Readings are compared with the game cycles between them; each
        # trigger runs once, in the frame it is tested after its cycle.
        result = self.run_scenario(r'''
SetVideoSyncSpeed(1000)
local r = {}
local function read(name) r[name] = {GetTimer(), GameCycle()} end
local function passed(a, b) return r[b][2] - r[a][2] end
function SinglePlayerTriggers()
  AtCycle(2, function() read("unset") ActionSetTimer(0, true) ActionStartTimer() read("set") end)
  AtCycle(10, function() read("up1") end)
  AtCycle(40, function() read("up2") ActionSetTimer(100, false) read("down0") end)
  AtCycle(70, function() read("down1") ActionStopTimer() end)
  AtCycle(90, function() read("stopped") ActionStartTimer() end)
  AtCycle(100, function() read("down2") ActionSetTimer(5, false) end)
  AtCycle(130, function() read("floor") ActionVictory() end)
end
StartMap(DemoMap)
ScenarioCheck("unset timer", r.unset[1], 0)
ScenarioCheck("counting up", r.up2[1] - r.up1[1], passed("up1", "up2"))
ScenarioCheck("set down", r.down0[1], 100)
ScenarioCheck("counting down", r.down0[1] - r.down1[1], passed("down0", "down1") - 1)
ScenarioCheck("stopped", r.stopped[1], r.down1[1])
ScenarioCheck("started again", r.stopped[1] - r.down2[1], passed("stopped", "down2") - 1)
ScenarioCheck("not below 0", r.floor[1], 0)
ScenarioEnd()
''')
        self.assertScenarioPassed(result, "ok counting up", "ok counting down", "ok not below 0")

    def test_wait_frames_at_each_speed_and_while_paused(self):
        result = self.run_scenario(r'''
for _, c in ipairs({{100, 15}, {200, 30}}) do
  SetVideoSyncSpeed(c[1])
  local started, waited, pausedCycles
  function SinglePlayerTriggers()
    AtCycle(2, {
      function() if not started then started = GameCycle() ActionWait(500) end end,
      function() waited = GameCycle() - started end,
      -- The game pauses; the wait still runs out and the list goes on.
      function()
        if not pausedAt then pausedAt = GameCycle() SetGamePaused(true) ActionWait(100) end
      end,
      function() pausedCycles = GameCycle() - pausedAt pausedAt = nil ActionVictory() end})
  end
  StartMap(DemoMap)
  ScenarioCheck("wait of 500 ms at speed " .. c[1], waited, c[2])
  ScenarioCheck("no cycles while paused at speed " .. c[1], pausedCycles, 0)
  ScenarioCheck("ended at speed " .. c[1], GameResult, 1)
end
ScenarioEnd()
''')
        self.assertScenarioPassed(result, "ok wait of 500 ms at speed 100",
                                  "ok wait of 500 ms at speed 200")

    def test_one_shot_and_lasting_triggers(self):
        result = self.run_scenario(r'''
SetVideoSyncSpeed(1000)
local once, lasting, tested = 0, 0, 0
function SinglePlayerTriggers()
  AtCycle(3, function()
    ScenarioCheckUnits("no units on the demo map", -1, "any", {0, 0}, {7, 5}, 0)
  end)
  AddTrigger(function() return true end, function() once = once + 1 end)
  AddTrigger(function() tested = tested + 1 return true end,
    function() lasting = lasting + 1 return true end)
  AddTrigger(function() return false end, function() print("never") end)
  EndGameAtCycle(30, 1)
end
StartMap(DemoMap)
ScenarioCheck("one-shot ran once", once, 1)
ScenarioCheck("lasting ran each time it was tested", lasting, tested)
ScenarioCheck("lasting tested more than once", tested > 5, true)
ScenarioEnd()
''')
        self.assertScenarioPassed(result, "ok one-shot ran once")
        self.assertNotIn("never", result.stdout.splitlines())

    def test_unit_conditions_on_placements(self):
        # The demo map's free fields: forest at (2, 2), rock at (2, 4) and
        # (3, 4), water in the top right corner.
        result = self.run_scenario(PLACE + r"""
SetVideoSyncSpeed(1000)
local cases = {
  {"GetNumUnitsAt(-1, 'any', {0, 0}, {7, 5})", 7},
  {"GetNumUnitsAt(0, 'any', {0, 0}, {7, 5})", 3},
  {"GetNumUnitsAt(-1, 'units', {0, 0}, {7, 5})", 5},
  {"GetNumUnitsAt(-1, 'buildings', {0, 0}, {7, 5})", 2},
  {"GetNumUnitsAt(-1, 'unit-fighter', {0, 0}, {7, 5})", 2},
  {"GetNumUnitsAt(-1, 'all', {0, 0}, {7, 5})", 0},
  {"GetNumUnitsAt(-1, 'any', {0, 0}, {0, 0})", 1},
  {"GetNumUnitsAt(-1, 'any', {1, 3}, {1, 3})", 1},
  {"GetNumUnitsAt(1, 'any', {0, 0}, {1, 3})", 0},
  {"GetNumOpponents(0)", 1},
  {"GetNumOpponents(1)", 1},
  {"GetNumOpponents(2)", 0},
  {"IfNearUnit(0, '>=', 1, 'unit-worker', 'unit-worker')", true},
  {"IfNearUnit('any', '>=', 1, 'buildings', 'unit-worker')", false},
  {"IfNearUnit('any', '>=', 1, 'units', 'unit-hall')", true},
  {"IfNearUnit(1, '==', 1, 'units', 'unit-hall')", true},
  {"IfNearUnit('this', '>=', 1, 'units', 'unit-hall')", false},
  {"IfNearUnit('any', '==', 1, 'unit-fighter', 'unit-fighter')", true},
  {"IfNearUnit('any', '>=', 2, 'unit-fighter', 'unit-fighter')", false},
  {"IfRescuedNearUnit('any', '>=', 1, 'any', 'unit-worker')", false},
  {"IfRescuedNearUnit('any', '==', 0, 'any', 'unit-hall')", true},
}
function SinglePlayerTriggers()
  AtCycle(0, function()
    PlaceAll(Everyone)
    for _, c in ipairs(cases) do ScenarioCheck(c[1], loadstring("return " .. c[1])(), c[2]) end
    ActionVictory()
  end)
end
StartMap(DemoMap)
ScenarioEnd()
""")
        self.assertScenarioPassed(result, "ok GetNumOpponents(0)")

    def test_demo_map_goal(self):
        # The goal's result for who has units; a draw at cycle 40 when
        # neither side has lost everything.
        result = self.run_scenario(PLACE + r"""
Load("maps/demo-goal.lua")
SetVideoSyncSpeed(1000)
for _, c in ipairs({{"both sides", Everyone, 3}, {"only the enemy", Enemy, 2},
                    {"only you", You, 1}, {"nobody", {}, 1}}) do
  function SinglePlayerTriggers()
    AtCycle(0, function() PlaceAll(c[2]) end)
    DemoMapGoal()
    EndGameAtCycle(40, 3)
  end
  StartMap(DemoMap)
  ScenarioCheck("goal with " .. c[1], GameResult, c[3])
end
ScenarioEnd()
""")
        self.assertScenarioPassed(result, "ok goal with both sides", "ok goal with only you")

    def test_failed_checks_and_script_errors_end_the_program(self):
        cases = [
            ("failed check", 'ScenarioCheck("two", 1 + 1, 3)\nScenarioEnd()\n', 1,
             "FAIL two: got 2, wanted 3"),
            ("bad player in a condition",
             'function SinglePlayerTriggers()\n'
             '  AddTrigger(function() return GetNumOpponents(16) == 0 end, ActionVictory)\n'
             'end\nStartMap(DemoMap)\nprint("went on")\n', 1, "bad player: 16"),
            ("no SinglePlayerTriggers", 'SinglePlayerTriggers = nil\nStartMap(DemoMap)\n'
             'print("went on")\n', 1, None),
        ]
        for what, body, code, message in cases:
            with self.subTest(what):
                shutil.rmtree(os.path.join(self.cwd, "data"), ignore_errors=True)
                result = self.run_scenario(body)
                self.assertEqual(code, result.returncode, result.stdout + result.stderr)
                self.assertNotIn("went on", result.stdout)
                if message:
                    self.assertIn(message, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
