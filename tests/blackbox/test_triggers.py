"""Triggers in games on the demo map, run headless by scenario scripts: the
endings, the timer, waits at two speeds and in a paused game, one-shot and
lasting triggers, the unit conditions on the map's units, the map's goal,
and errors raised by a trigger."""
import os
import re
import shutil
import unittest

from kvtest import DATA, EngineTestCase, run_engine

# Every scenario starts so: the scenario library and the demo game.
PRELUDE = '''
Load("scripts/scenario/scenario.lua")
Load("scripts/menus/demo.lua")
'''

# The demo map (12 x 10) places, for player 0 (the person): a hall at
# (2, 2), workers at (4, 3) and (4, 4), a fighter at (3, 5); for player 1 (the
# computer, its enemy): a hall at (8, 6), a worker at (7, 6), a fighter at
# (8, 5); and a gold mine of player 15 at (6, 0). Halls and mines are 2 x 2.
UNITS_OF_PLAYER = r'^unit= CreateUnit\("[^"]*", %d, .*\n'


class Triggers(EngineTestCase):
    def run_scenario(self, body, without=()):
        """Runs the menu script PRELUDE + body on a copy of the data whose
        demo map leaves out the units of the players in without."""
        path = os.path.join(self.cwd, "data")
        shutil.rmtree(path, ignore_errors=True)
        shutil.copytree(DATA, path)
        with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
            f.write(PRELUDE + body)
        setup = os.path.join(path, "maps", "demo.kvs")
        with open(setup) as f:
            text = f.read()
        for player in without:
            text, dropped = re.subn(UNITS_OF_PLAYER % player, "", text, flags=re.M)
            self.assertGreater(dropped, 0, "the demo map has no units of player %d" % player)
        with open(setup, "w") as f:
            f.write(text)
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
    ScenarioCheckUnits("units on the demo map", -1, "any", {0, 0}, {11, 9}, 8)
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

    def test_unit_conditions_on_the_maps_units(self):
        result = self.run_scenario(r"""
SetVideoSyncSpeed(1000)
local cases = {
  {"GetNumUnitsAt(-1, 'any', {0, 0}, {11, 9})", 8},
  {"GetNumUnitsAt(0, 'any', {0, 0}, {11, 9})", 4},
  {"GetNumUnitsAt(-1, 'units', {0, 0}, {11, 9})", 5},
  {"GetNumUnitsAt(-1, 'buildings', {0, 0}, {11, 9})", 3},
  {"GetNumUnitsAt(-1, 'unit-fighter', {0, 0}, {11, 9})", 2},
  {"GetNumUnitsAt(15, 'unit-gold-mine', {0, 0}, {11, 9})", 1},
  {"GetNumUnitsAt(-1, 'all', {0, 0}, {11, 9})", 0},
  {"GetNumUnitsAt(-1, 'any', {4, 3}, {4, 3})", 1},
  {"GetNumUnitsAt(-1, 'any', {3, 3}, {3, 3})", 1},
  {"GetNumUnitsAt(-1, 'any', {4, 4}, {4, 3})", 0},
  {"GetNumUnitsAt(1, 'any', {0, 0}, {5, 5})", 0},
  {"GetNumOpponents(0)", 1},
  {"GetNumOpponents(1)", 1},
  {"GetNumOpponents(2)", 0},
  {"IfNearUnit(0, '>=', 1, 'unit-worker', 'unit-worker')", true},
  {"IfNearUnit('any', '>=', 3, 'any', 'unit-worker')", true},
  {"IfNearUnit('any', '>=', 4, 'any', 'unit-worker')", false},
  {"IfNearUnit('this', '>=', 1, 'buildings', 'unit-worker')", true},
  {"IfNearUnit(1, '==', 2, 'any', 'unit-fighter')", true},
  {"IfNearUnit(1, '>=', 3, 'any', 'unit-fighter')", false},
  {"IfNearUnit('any', '=', 2, 'units', 'unit-hall')", true},
  {"IfNearUnit('any', '==', 0, 'any', 'unit-gold-mine')", true},
  {"IfRescuedNearUnit('any', '>=', 1, 'any', 'unit-hall')", false},
  {"IfRescuedNearUnit('any', '==', 0, 'any', 'unit-hall')", true},
}
function SinglePlayerTriggers()
  AtCycle(0, function()
    for _, c in ipairs(cases) do ScenarioCheck(c[1], loadstring("return " .. c[1])(), c[2]) end
    ActionVictory()
  end)
end
StartMap(DemoMap)
ScenarioEnd()
""")
        self.assertScenarioPassed(result, "ok GetNumOpponents(0)")

    def test_demo_map_goal(self):
        # The goal's result for whose units the map leaves out; a draw at
        # cycle 40 when neither side has lost everything.
        goal = r"""
Load("maps/demo-goal.lua")
SetVideoSyncSpeed(1000)
function SinglePlayerTriggers()
  DemoMapGoal()
  EndGameAtCycle(40, 3)
end
StartMap(DemoMap)
print("result", GameResult)
ScenarioEnd()
"""
        for without, ending in [((), "3"), ((1,), "1"), ((0,), "2"), ((0, 1), "1")]:
            with self.subTest(without=without):
                result = self.run_scenario(goal, without)
                self.assertScenarioPassed(result, "result\t" + ending)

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
                result = self.run_scenario(body)
                self.assertEqual(code, result.returncode, result.stdout + result.stderr)
                self.assertNotIn("went on", result.stdout)
                if message:
                    self.assertIn(message, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main()
