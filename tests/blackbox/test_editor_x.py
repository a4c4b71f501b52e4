"""The map editor in the engine's real window under a private X server: the
demo's editor start script, a click on the tile-mode button, on the water
of the tile palette and on the map, then a key the fixture's hook answers
by saving the map (read back with Python's gzip) and Q to leave. The
window's picture is kept as editor-window.png in the test's folder. The
demo's own menus with -e: the menu button's "Save" saves the map and "Quit
to menu" leaves the editor."""
import gzip
import os
import re
import shutil
import time
import unittest

from kvtest import DATA
import xplay

MENU = """
Load("scripts/menus/demo.lua")
print("xeditor: starts")
StartEditor(nil)
print("xeditor: ended " .. Editor.Running)
"""

# The demo's editor start script, and S saving the map.
EDITOR = """
Load("scripts/editor.lua")
local demoHook = HandleCommandKey
function HandleCommandKey(key, ctrl, alt, shift)
  if key == "s" then
    print("xeditor: saved " .. EditorSaveMap("maps/drawn.kvp.gz"))
    return true
  end
  return demoHook(key, ctrl, alt, shift)
end
print("xeditor: editing")
"""

# Places on the demo's 320 x 240 screen: the tile-mode button beside the
# two icon buttons at the top of the info panel (226, 98), the first entry
# of the tile palette under the map (the water), and a field of the map.
TILE_MODE = (289, 114)
WATER = (12, 182)
MAP_FIELD = (104, 84)  # field (6, 4) of the view at the map's corner
# A pixel of that field up and left of the pointer's picture.
LOOK = (99, 78)
# The menu button at the foot of the panel, and the rows "Save" and "Quit to
# menu" of the menu it opens over the map.
MENU_BUTTON = (290, 229)
MENU_SAVE = (95, 94)
MENU_QUIT = (95, 118)


@unittest.skipUnless(xplay.HAVE_X_TOOLS, "Xvfb, xdotool or ImageMagick is not installed")
class EditorUnderX(xplay.XPlayCase):
    def setUp(self):
        super().setUp()
        with open(os.path.join(self.data_path, "scripts", "editor-x.lua"), "w") as f:
            f.write(EDITOR)

    def menu(self):
        return MENU

    def click(self, engine, x, y):
        engine.move_pointer(x, y)
        self.xserver.run("xdotool", "click", "1")

    def test_water_painted_with_the_mouse_is_saved_with_its_coast(self):
        engine = self.start_engine(["-E", "scripts/editor-x.lua"])
        engine.wait_output("xeditor: editing")
        _, _, width, height = engine.find()
        self.assertEqual((320, 240), (width, height))
        # A new map's fields before: the grass of slot 80, once the
        # first frame shows.
        shot = os.path.join(self.cwd, "window.png")
        before = self.wait_pixel(engine, shot, lambda p: p[1] > p[2])
        self.click(engine, *TILE_MODE)
        self.click(engine, *WATER)
        self.click(engine, *MAP_FIELD)
        # The painted field turns blue within a few frames.
        after = self.wait_pixel(engine, shot, lambda p: p[2] > p[1] and p[2] > 100)
        self.assertGreater(before[1], before[2], "grass before: %r" % (before,))
        self.assertGreater(after[2], after[1], "no water painted: %r" % (after,))
        kept = os.path.join(os.getcwd(), "editor-window.png")
        shutil.copyfile(shot, kept)
        self.assertEqual((320, 240), xplay.size_of(kept))

        engine.key("s")
        engine.wait_output("xeditor: saved 0")
        engine.key("q")
        engine.wait_output("xeditor: ended 0")
        code, out, err = engine.finish()
        self.assertEqual(0, code, err)

        with gzip.open(os.path.join(self.data_path, "maps", "drawn.kvs.gz"), "rt") as f:
            setup = f.read()
        tiles = {(int(x), int(y)): int(slot) for slot, x, y in
                 re.findall(r"SetTile\(\s*(\d+), (\d+), (\d+)\)", setup)}
        self.assertEqual(64 * 64, len(tiles))
        water = [field for field, slot in tiles.items() if slot == 16]
        self.assertEqual(1, len(water), water)
        x, y = water[0]
        # Around it the water-coast pieces (slots 144-399), then the
        # coast-grass ones (400-655), then the grass of the new map.
        for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
            self.assertTrue(144 <= tiles[(x + dx, y + dy)] < 400, (dx, dy))
        for dx, dy in ((0, -2), (0, 2), (-2, 0), (2, 0)):
            self.assertTrue(400 <= tiles[(x + dx, y + dy)] < 656, (dx, dy))
        self.assertEqual(80, tiles[(x + 5, y + 5)])
        with gzip.open(os.path.join(self.data_path, "maps", "drawn.kvp.gz"), "rt") as f:
            self.assertIn("PresentMap(\"\", 0, 64, 64, 1)", f.read())

    def test_the_menu_buttons_save_and_quit_save_the_map_and_leave_the_editor(self):
        # The demo's own menus with -e: the editor on a new map, and the
        # menu button's menu over it.
        shutil.copyfile(os.path.join(DATA, "scripts", "guichan.lua"),
                        os.path.join(self.data_path, "scripts", "guichan.lua"))
        engine = self.start_engine(["-e"])
        edited = os.path.join(self.data_path, "maps", "edited.kvs")
        engine.find()
        shot = os.path.join(self.cwd, "window.png")
        grass = self.wait_pixel(engine, shot, lambda p: p[1] > p[2])
        self.assertGreater(grass[1], grass[2], "the editor never showed: %r" % (grass,))
        self.click(engine, *MENU_BUTTON)
        self.click(engine, *MENU_SAVE)
        deadline = time.monotonic() + 30
        while not os.path.exists(edited) and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertTrue(os.path.exists(edited), "the menu's Save saved no map")
        self.click(engine, *MENU_BUTTON)
        self.click(engine, *MENU_QUIT)
        # Leaving the editor that -e opened ends the program.
        code, out, err = engine.finish(timeout=30)
        self.assertEqual(0, code, err)
        with open(edited) as f:
            slots = re.findall(r"SetTile\(\s*(\d+), \d+, \d+\)", f.read())
        self.assertEqual(["80"] * (64 * 64), slots)
        # The editor's map, not a saved game of it.
        saves = [name for _, _, names in os.walk(self.cwd) for name in names
                 if name.endswith(".sav")]
        self.assertEqual([], saves)

    def wait_pixel(self, engine, shot, wanted, timeout=30):
        """The colour of the looked-at pixel once it is as wanted, or
        when the time is up."""
        deadline = time.monotonic() + timeout
        while True:
            colour = self.pixel(engine.shot(shot), LOOK)
            if wanted(colour) or time.monotonic() > deadline:
                return colour
            time.sleep(0.2)

    @staticmethod
    def pixel(path, at):
        _, _, rgba = xplay.rgba_of(path, (at[0], at[1], 1, 1))
        return tuple(rgba[:3])


if __name__ == "__main__":
    unittest.main()
