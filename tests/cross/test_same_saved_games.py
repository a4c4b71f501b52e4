"""The demo game on the ARM build and on this machine's: both run the demo
map to cycle 600 and save it at cycles 75, 300 and 600; the saved games
must be the same text apart from the date line. KESTROVAN_BIN runs the
ARM engine (through the emulator), KESTROVAN_NATIVE_BIN this machine's."""
import gzip
import os
import re
import shutil
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "blackbox"))
import kvtest  # noqa: E402
from kvtest import DATA, EngineTestCase, engine_env  # noqa: E402

MOMENTS = [75, 300, 600]

# The demo game at a speed that runs one cycle a frame without waiting;
# the condition sees every cycle once and saves in the chosen ones.
MENU = r'''
Load("scripts/menus/demo.lua")
SetVideoSyncSpeed(10000)
local saves, last = {MOMENTS}, LAST
function SinglePlayerTriggers()
  AddTrigger(function()
      local cycle = GameCycle()
      if saves[cycle] then SaveGame("at" .. cycle .. ".sav") end
      return cycle >= last
    end,
    function() StopGame(GameVictory) end)
end
StartMap(DemoMap)
Exit(0)
'''


def without_date(text):
    return re.sub(r'^---  "date",.*$', "", text, count=1, flags=re.M)


class SameSavedGames(EngineTestCase):
    def setUp(self):
        super().setUp()
        # One data folder for both: the saves name the map's path.
        self.data_path = os.path.join(self.cwd, "data")
        shutil.copytree(DATA, self.data_path)
        menu = MENU.replace("MOMENTS", ", ".join("[%d] = true" % n for n in MOMENTS))
        menu = menu.replace("LAST", str(MOMENTS[-1]))
        with open(os.path.join(self.data_path, "scripts", "guichan.lua"), "w") as f:
            f.write(menu)

    def play(self, binary, name):
        data = self.data_path
        room = os.path.join(self.cwd, name)
        os.makedirs(room)
        old, kvtest.BIN = kvtest.BIN, binary
        try:
            result = kvtest.run_engine(["-d", data], cwd=room, env=engine_env(HOME=room), timeout=240)
        finally:
            kvtest.BIN = old
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        saves = {}
        for n in MOMENTS:
            with gzip.open(os.path.join(room, "home", "kvdemo", "save", "at%d.sav.gz" % n), "rt") as f:
                saves[n] = f.read()
        return saves

    def test_arm_and_this_machine_save_the_same_games(self):
        arm = self.play(kvtest.BIN, "arm")
        native = self.play(os.environ["KESTROVAN_NATIVE_BIN"], "native")
        for n in MOMENTS:
            with self.subTest(cycle=n):
                self.assertIn('"date"', arm[n])
                self.assertIn("Unit(", arm[n])
                self.assertEqual(without_date(native[n]), without_date(arm[n]))


if __name__ == "__main__":
    unittest.main()
