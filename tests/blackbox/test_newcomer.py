"""The newcomer's game: the demo played by hand in its real window under a
private X server, from the title menu to "Exit", by xdotool alone. What the
game did comes back through the command log, the saved games a key of the
fixture writes (also while the game is paused), the window's pictures and
the exit status."""
import os
import re
import shutil
import time
import unittest

import replaykit as rk
from kvtest import SOURCE
import xplay

FIXTURES = os.path.join(SOURCE, "tests", "blackbox", "fixtures")

# F9 saves the game as newcomer-N.sav and says at which cycle; the demo's
# own keys stay as they are.
SAVE_KEY = """
local saves = 0
local demoKey = HandleCommandKey
function HandleCommandKey(key, ctrl, alt, shift)
  if key == "f9" then
    saves = saves + 1
    SaveGame("newcomer-" .. saves .. ".sav")
    print("newcomer: saved " .. saves .. " at " .. GameCycle())
    return true
  end
  return demoKey(key, ctrl, alt, shift)
end
"""

# The demo map's fields on the screen: the map area starts at (0, 10) and
# shows the whole 12 x 10 map, 16 pixels a field.
def field(x, y, dx=8, dy=8):
    return x * 16 + dx, 10 + y * 16 + dy


# The command-button slots of ui.lua (three rows of three).
def slot(n):
    return 236 + 28 * (n % 3) + 8, 150 + 22 * (n // 3) + 8


@unittest.skipUnless(xplay.HAVE_X_TOOLS, "Xvfb, xdotool or ImageMagick is not installed")
class NewcomersGame(xplay.XPlayCase):
    def setUp(self):
        super().setUp()
        # A second red fighter below the first, for the rubber band, and an
        # enemy barracks for the fighters to attack: a target that stays
        # where it is however late the click comes (the enemy's worker
        # leaves for the mine in the game's second second). It stands
        # beyond the fighters' reaction range, where the workers see it.
        with open(os.path.join(self.data_path, "maps", "demo.kvs"), "a") as f:
            f.write('unit= CreateUnit("unit-fighter", 0, {3, 7})\n')
            f.write('unit= CreateUnit("unit-barracks", 1, {8, 3})\n')

    def menu(self):
        return xplay.before_title_menu(SAVE_KEY)

    def wait_for(self, check, what, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if check():
                return
            time.sleep(0.2)
        path = rk.log_path(self.cwd)
        log = rk.log_lines(rk.read(path)) if os.path.exists(path) else []
        engine_shot = os.path.join(self.cwd, "window.png")
        if os.path.exists(engine_shot):
            shutil.copy(engine_shot, os.path.join(os.environ.get("KESTROVAN_ARTIFACTS", self.cwd), "newcomer-failed.png"))
        self.fail("%s; the command log: %s" % (what, "\n".join(log)))

    def logged(self, action):
        path = rk.log_path(self.cwd)
        if not os.path.exists(path):
            return []
        return [dict(rk.parse_log_line(l)) for l in rk.log_lines(rk.read(path))
                if 'Action = "%s"' % action in l]

    def crop(self, engine, box):
        return xplay.rgba_of(engine.shot(self.shot), box)[2]

    def drawn(self, engine, box):
        """Whether something other than one plain colour is drawn in box."""
        pixels = self.crop(engine, box)
        return len({pixels[i:i + 4] for i in range(0, len(pixels), 4)}) > 1

    def shows(self, engine, name, x, y):
        return xplay.differing_pixels(engine.shot(self.shot), x, y, os.path.join(FIXTURES, name)) == 0

    def save(self, engine, n):
        engine.key("F9")
        engine.wait_output("newcomer: saved %d at" % n)
        line = engine.out[-1]
        path = os.path.join(self.cwd, "home", "kvdemo", "save", "newcomer-%d.sav.gz" % n)
        self.wait_for(lambda: os.path.exists(path), "no save %d" % n)
        return int(line.split()[-1]), rk.saved_sections(path)

    def test_from_the_title_menu_to_exit(self):
        self.shot = os.path.join(self.cwd, "window.png")
        engine = self.start_engine()
        engine.wait_output("Kestrovan demo menus")
        engine.find()
        # The title menu's first button, then the single-player menu's
        # "Start game" where the title menu has none.
        first_button, start_button = (90, 60, 140, 16), (16, 200, 140, 16)
        self.wait_for(lambda: self.drawn(engine, first_button), "no title menu")
        title = self.crop(engine, first_button)
        engine.click(160, 68)   # "Single-player game"
        self.wait_for(lambda: self.drawn(engine, start_button), "no single-player menu")
        engine.click(86, 208)   # "Start game": the demo map, its computer player
        self.wait_for(lambda: self.shows(engine, "menu_button.png", 272, 224), "the game never showed")
        # The resource bar with the start stock (the fixture's fighter
        # eats one more food than the stored crop shows).
        start_bar = xplay.rgba_of(engine.shot(self.shot), (0, 0, 224, 10))

        # A click on the worker shows its panel.
        engine.click(*field(4, 3))
        self.wait_for(lambda: self.shows(engine, "info_panel_worker.png", 226, 98),
                      "the worker's panel never showed")
        # A rubber band over the two fighters, wherever their first fight
        # took the one; Ctrl+1 makes them group 1.
        engine.drag(34, 92, 110, 152)
        engine.key("ctrl+1")
        # Right clicks: the fighters move, then attack the enemy's barracks.
        engine.click(*field(2, 8), button=3)
        self.wait_for(lambda: len(self.logged("move")) == 2, "no moves")
        engine.click(*field(8, 4), button=3)
        self.wait_for(lambda: len(self.logged("attack")) == 2, "no attacks")
        attacks = self.logged("attack")
        # Both go for the unit clicked on, not for the ground under it.
        self.assertEqual(1, len({e.get("DestUnitNumber") for e in attacks}), attacks)
        self.assertIn("DestUnitNumber", attacks[0])
        fighters = sorted(e["UnitNumber"] for e in attacks)
        # The worker goes to the mine, then builds a hall.
        engine.click(*field(4, 3))
        engine.click(*field(6, 0, 16, 16), button=3)
        self.wait_for(lambda: len(self.logged("resource")) == 1, "no gathering")
        engine.click(*slot(6))  # "Build"
        engine.click(*slot(0))  # the hall
        engine.click(*field(6, 8, 2, 2))
        self.wait_for(lambda: len(self.logged("build")) == 1, "no building")
        # The hall trains a worker.
        engine.click(*field(2, 2, 16, 16))
        engine.click(*slot(0))
        self.wait_for(lambda: len(self.logged("train")) == 1, "no training")
        self.wait_for(lambda: xplay.rgba_of(engine.shot(self.shot), (0, 0, 224, 10)) != start_bar,
                      "the resource bar shows no cost taken")
        # A click elsewhere (the other worker), then 1 selects the group again.
        engine.click(*field(4, 4))
        engine.key("1")
        _, first = self.save(engine, 1)
        refs = ",".join('"U%04X"' % n for n in fighters)
        self.assertRegex(first["selection"].replace(" ", ""), r"\nSelection\(2,\{%s,?\}\)\n" % re.escape(refs))

        # Pause: the status line says so, and two saves show one cycle.
        engine.key("Pause")
        self.wait_for(lambda: self.shows(engine, "status_game_paused.png", 0, 228),
                      "no \"Game Paused\" on the status line")
        cycle2, _ = self.save(engine, 2)
        time.sleep(1)
        cycle3, _ = self.save(engine, 3)
        self.assertEqual(cycle2, cycle3)
        engine.key("Pause")
        # The menu button pauses the game and opens the game's menu:
        # "Quit to menu" goes back to the title, whose "Exit" ends it.
        self.wait_for(lambda: not self.shows(engine, "status_game_paused.png", 0, 228), "still paused")
        engine.click(290, 231)
        self.wait_for(lambda: self.shows(engine, "status_game_paused.png", 0, 228), "no game menu")
        time.sleep(0.5)
        engine.click(95, 118)   # "Quit to menu"
        self.wait_for(lambda: self.crop(engine, first_button) == title, "never back at the title menu")
        engine.click(160, 168)  # "Exit"
        code, out, err = engine.finish()
        self.assertEqual(0, code, err)


if __name__ == "__main__":
    unittest.main()
