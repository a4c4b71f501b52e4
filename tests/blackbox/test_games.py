"""Games started from the menu script: the demo map played twice through
StartMap, each game from a clean state; bad map names; SaveReplay's
refusals; replays that cannot be read."""
import os
import shutil
import unittest

from kvtest import DATA, EngineTestCase, run_engine

# Wraps the demo's triggers to report, in the first frame of each game, what
# the game sees; after each game, what is left of it.
MENU = r'''
Load("scripts/menus/demo.lua")
local demoTriggers = SinglePlayerTriggers
function SinglePlayerTriggers()
  demoTriggers()
  AddTrigger(function()
      print("in-game", Map.Info.MapWidth, Map.Info.MapHeight, Map.Info.Description,
            #_triggers_, tostring(GameRunning), tostring(GamePaused), GameResult,
            ThisPlayer.Index, Players[0].TotalNumUnits, Players[1].TotalNumUnits,
            Players[15].TotalNumUnits, Players[1].Resources[1], Players[1].Type)
      return true
    end,
    function() end)
end
for game = 1, 2 do
  local result = RunDemoGame(25)
  print("after", result, GameCycle(), Map.Info.MapWidth, tostring(_triggers_),
        tostring(GameRunning))
end
'''


class Games(EngineTestCase):
    def demo_data(self, menu):
        """A copy of the project's data with its own menu script."""
        path = os.path.join(self.cwd, "data")
        shutil.rmtree(path, ignore_errors=True)
        shutil.copytree(DATA, path)
        with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
            f.write(menu)
        return path

    def run_menu(self, menu):
        return run_engine(["-d", self.demo_data(menu)], cwd=self.cwd)

    def test_demo_map_plays_twice_each_game_from_a_clean_state(self):
        result = self.run_menu(MENU)
        self.assertEqual(0, result.returncode, result.stderr)
        lines = [l.split("\t") for l in result.stdout.splitlines()]
        in_game = [l for l in lines if l[0] == "in-game"]
        after = [l for l in lines if l[0] == "after"]
        # The person plays player 0; the units and stock are the map's, in
        # the second game as in the first. Five triggers (the map goal's
        # victory and defeat, the demo's clock and time limit, this test's)
        # fill ten entries of the trigger table.
        expected = ["in-game", "12", "10", "A small meadow by a lake", "10", "true", "false", "0",
                    "0", "4", "3", "1", "2000", "4"]
        self.assertEqual([expected, expected], in_game, result.stdout)
        # Each game ended in victory after its 25 cycles; the map and the
        # triggers went with it.
        self.assertEqual(2, len(after), result.stdout)
        for line in after:
            self.assertEqual(["after", "1"], line[:2])
            self.assertGreaterEqual(int(line[2]), 25)
            self.assertEqual(["0", "nil", "false"], line[3:])

    def test_map_names_that_are_no_presentation_file_end_the_program(self):
        for name in ["maps/demo.kvs", "maps/demo", "maps/DEMO.KVP"]:
            with self.subTest(name=name):
                result = self.run_menu('StartMap("%s")\nprint("went on")\n' % name)
                self.assertEqual(255, result.returncode, result.stderr)
                self.assertIn("Unrecognized map format", result.stderr)
                self.assertNotIn("went on", result.stdout)

    def test_save_replay_refuses_what_it_cannot_save(self):
        menu = r'''
print("slash", SaveReplay("a/b"))
print("backslash", SaveReplay("a\\b"))
print("no game", SaveReplay("r1"))
Load("scripts/menus/demo.lua")
RunDemoGame(2)
print("no log", SaveReplay("r1"))
'''
        result = self.run_menu(menu)
        self.assertEqual(0, result.returncode, result.stderr)
        for line in ["slash\t-1", "backslash\t-1", "no game\t-1", "no log\t-1"]:
            self.assertIn(line, result.stdout.splitlines())
        self.assertEqual(2, result.stderr.count("\\ or / not allowed in SaveReplay filename\n"))
        self.assertIn("stat failed\n", result.stderr)
        written = [f for _, _, files in os.walk(self.cwd) for f in files if f == "r1"]
        self.assertEqual([], written)

    def test_a_replay_that_cannot_be_read_starts_no_game(self):
        """Before a game and after one: neither a missing log nor one that
        is no log starts a game (the last map played, or none)."""
        with open(os.path.join(self.cwd, "broken.log"), "w") as f:
            f.write("this is (not a log\n")
        menu = r'''
Load("scripts/menus/demo.lua")
local started = 0
local demoTriggers = SinglePlayerTriggers
function SinglePlayerTriggers()
  started = started + 1
  demoTriggers()
end
StartReplay("missing.log")
print("before a game", started)
RunDemoGame(2)
StartReplay("missing.log")
StartReplay("%s")
print("after a game", started)
''' % os.path.join(self.cwd, "broken.log")
        result = self.run_menu(menu)
        self.assertEqual(0, result.returncode, result.stderr)
        out = result.stdout.splitlines()
        self.assertIn("before a game\t0", out)
        self.assertIn("after a game\t1", out)
        self.assertEqual(2, result.stderr.count("StartReplay: can't play the replay 'missing.log'"))
        self.assertIn("StartReplay: can't play the replay '%s'" % os.path.join(self.cwd, "broken.log"),
                      result.stderr)


if __name__ == "__main__":
    unittest.main()
