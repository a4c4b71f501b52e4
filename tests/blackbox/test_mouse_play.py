"""The demo played with the mouse alone in the real window: xdotool clicks
on the worker, drags a rectangle over two fighters, right-clicks the
ground, the mine and an enemy, builds a hall through the command panel and
trains a worker at the hall. The command log's lines (read by the replay
tests' reader) and a save the marker asks for show what the game did."""
import gzip
import os
import time
import unittest

import replaykit
import xplay

# The demo map under the demo's interface: the view starts at field (0, 0)
# at screen (0, 10); fields are 16 pixels.
def field(x, y):
    return (x * 16 + 8, 10 + y * 16 + 8)


# The command panel's slots: three rows of three from (236, 150), 28 and 22
# pixels apart, each 16 pixels.
def slot(n):
    return (236 + 28 * (n % 3) + 8, 150 + 22 * (n // 3) + 8)


# The demo game without the enemy's fighter and worker, so that nothing
# comes to fight, and with two more fighters of the person's at the left
# edge; saved when the test drops its marker.
MENU = """
Load("scripts/menus/demo.lua")
function SinglePlayerTriggers()
  AddTrigger(function() return true end,
    function()
      KillUnit("unit-fighter", 1)
      KillUnit("unit-worker", 1)
      CreateUnit("unit-fighter", 0, {0, 6})
      CreateUnit("unit-fighter", 0, {1, 6})
      print("mouseplay: ready")
      return false
    end)
  AddTrigger(function() return #ListFilesInDirectory("%(dir)s") > 0 end,
    function()
      SaveGame("mouseplay.sav")
      print("mouseplay: saved")
      StopGame(GameVictory)
    end)
end
StartMap(DemoMap)
""" % {"dir": xplay.MARKER_DIR}


@unittest.skipUnless(xplay.HAVE_X_TOOLS, "Xvfb, xdotool or ImageMagick is not installed")
class MousePlay(xplay.XPlayCase):
    def menu(self):
        return MENU

    def click(self, engine, point, button=1, keys=()):
        engine.move_pointer(*point)
        time.sleep(0.3)
        for key in keys:
            self.xserver.run("xdotool", "keydown", key)
        self.xserver.run("xdotool", "click", str(button))
        for key in keys:
            self.xserver.run("xdotool", "keyup", key)
        time.sleep(0.5)

    def drag(self, engine, start, end):
        engine.move_pointer(*start)
        time.sleep(0.15)
        self.xserver.run("xdotool", "mousedown", "1")
        time.sleep(0.1)
        for i in range(1, 5):
            engine.move_pointer(start[0] + (end[0] - start[0]) * i // 4, start[1] + (end[1] - start[1]) * i // 4)
            time.sleep(0.05)
        self.xserver.run("xdotool", "mouseup", "1")
        time.sleep(0.3)

    def test_the_demo_played_with_the_mouse(self):
        engine = self.start_engine()
        engine.wait_output("mouseplay: ready")
        engine.find()
        # The second worker (field 4, 4): to the ground at the bottom,
        # then to the mine (field 6, 0), away from the first worker.
        self.click(engine, field(4, 4))
        self.click(engine, field(4, 8), button=3)
        self.click(engine, field(6, 0), button=3)
        # A rectangle over the two new fighters (fields 0-2 of rows 5-7),
        # then the enemy's hall (fields 8-9, 6-7) with Shift.
        self.drag(engine, (1, 10 + 5 * 16 + 1), (3 * 16 - 2, 10 + 8 * 16 - 2))
        self.click(engine, field(9, 7), button=3, keys=("shift",))
        # The worker builds a hall through its build level.
        self.click(engine, field(4, 3))
        self.click(engine, slot(6))
        self.click(engine, slot(0))
        self.click(engine, (0 * 16 + 2, 10 + 3 * 16 + 2))
        # The hall trains a worker.
        self.click(engine, field(2, 2))
        self.click(engine, slot(0))
        shot = engine.shot(os.path.join(self.cwd, "played.png"))
        engine.drop_marker()
        engine.wait_output("mouseplay: saved")
        code, out, err = engine.finish()
        self.assertEqual(0, code, err)
        self.assertEqual((320, 240), xplay.size_of(shot))
        log = replaykit.read(replaykit.log_path(self.cwd))
        entries = [dict(replaykit.parse_log_line(l)) for l in replaykit.log_lines(log)]
        actions = [(e["Action"], e["Flush"]) for e in entries]
        self.assertIn(("move", 1), actions, log)
        self.assertIn(("build", 1), actions, log)
        self.assertIn(("train", 1), actions, log)
        self.assertIn(("resource", 1), actions, log)
        fighters = [e for e in entries if e["UnitIdent"] == "unit-fighter"]
        self.assertEqual(2, len([e for e in fighters if e["Action"] == "attack" and e["Flush"] == 0]), log)
        # The save holds the hall's site and the hall's queue.
        with gzip.open(os.path.join(self.cwd, "home", "kvdemo", "save", "mouseplay.sav.gz"), "rt") as f:
            saved = f.read()
        self.assertTrue('"action-build"' in saved or '"action-built"' in saved, "the hall's site")
        self.assertIn('"action-train"', saved, "the hall's queue")


if __name__ == "__main__":
    unittest.main()
