"""Dragging the map with the middle button in the real window: xdotool
holds the middle button and moves the pointer over a map larger than the
view, and the window's pictures before and after show how far the map moved:
the demo's speed of 4 map pixels a pointer pixel, 15 with Ctrl held, and a
negative speed reversing the direction."""
import os
import shutil
import time
import unittest

from kvtest import SOURCE
import xplay

FIXTURES = os.path.join(SOURCE, "tests", "blackbox", "fixtures")

# The wide field under the demo's interface, the map revealed and without
# fog, so that every field shows as it stands. Each marker the test drops
# is answered a few game cycles later, when the input that came before it
# has surely been handled and drawn: "widedrag: settled <count>". The
# third answer also turns the drag around; the last marker ends the game.
MENU = """
Load("scripts/menus/demo.lua")
function SinglePlayerTriggers()
  AddTrigger(function() return true end,
    function()
      RevealMap()
      SetFogOfWar(false)
      print("widedrag: ready")
      return false
    end)
  local settled, seenAt = 0, nil
  AddTrigger(function()
      if #ListFilesInDirectory("%(dir)s") <= settled then
        return false
      end
      seenAt = seenAt or GameCycle()
      return GameCycle() >= seenAt + 5
    end,
    function()
      settled, seenAt = settled + 1, nil
      if settled == %(reverse)d then
        SetMouseScrollSpeedDefault(-4)
      end
      print("widedrag: settled " .. settled)
      if settled == %(last)d then
        StopGame(GameVictory)
      end
      return true
    end)
end
StartMap("maps/wide-field.kvp")
"""

# Where the pointer rests between drags (over the command panel, away from
# the map area and the screen's scrolling edges) and where drags start.
REST = (250, 100)
START = (96, 90)
# The part of the map area the pictures are compared by, and the map area
# (screen pixels, end excluded).
PATCH = (40, 40, 64, 48)
MAP_AREA = (0, 10, 192, 170)


def rows(shot):
    """The picture's pixels, one bytes object a row."""
    w, h, raw = xplay.rgba_of(shot)
    return [raw[y * w * 4:(y + 1) * w * 4] for y in range(h)]


def shifts(before, after):
    """Every (dx, dy) for which the patch of the later picture shows what the
    earlier one showed dx, dy pixels further right and down: how far the view
    moved over the map between them."""
    a, b = rows(before), rows(after)
    x, y, w, h = PATCH
    want = [b[y + i][x * 4:(x + w) * 4] for i in range(h)]
    found = []
    for dy in range(MAP_AREA[1] - y, MAP_AREA[3] - y - h + 1):
        for dx in range(MAP_AREA[0] - x, MAP_AREA[2] - x - w + 1):
            if all(a[y + dy + i][(x + dx) * 4:(x + dx + w) * 4] == want[i] for i in range(h)):
                found.append((dx, dy))
    return found


@unittest.skipUnless(xplay.HAVE_X_TOOLS, "Xvfb, xdotool or ImageMagick is not installed")
class DragScrolling(xplay.XPlayCase):
    # (what, keys held, pointer movement, map pixels the view moves)
    DRAGS = [
        ("at the default speed", (), (10, 5), (40, 20)),
        ("at Ctrl's speed", ("ctrl",), (2, 1), (30, 15)),
        ("reversed", (), (5, 5), (-20, -20)),
    ]

    def setUp(self):
        super().setUp()
        for name in ("wide-field.kvp", "wide-field.kvs"):
            shutil.copy(os.path.join(FIXTURES, name), os.path.join(self.data_path, "maps", name))
        self.markers = 0

    def menu(self):
        return MENU % {"dir": xplay.MARKER_DIR, "reverse": 2 * len(self.DRAGS) - 1,
                       "last": 2 * len(self.DRAGS) + 2}

    def settle(self, engine):
        self.markers += 1
        engine.drop_marker("m%d" % self.markers)
        engine.wait_output("widedrag: settled %d" % self.markers)

    def drag(self, engine, keys, move):
        engine.move_pointer(*START)
        for key in keys:
            self.xserver.run("xdotool", "keydown", key)
        self.xserver.run("xdotool", "mousedown", "2")
        time.sleep(0.1)
        engine.move_pointer(START[0] + move[0], START[1] + move[1])
        time.sleep(0.1)
        self.xserver.run("xdotool", "mouseup", "2")
        for key in keys:
            self.xserver.run("xdotool", "keyup", key)
        # The engine pulls the pointer back to where the drag began; only
        # once that is done may the pointer go back to rest.
        self.settle(engine)
        engine.move_pointer(*REST)
        self.settle(engine)

    def pointer(self, engine):
        """Where the pointer stands in the window."""
        wx, wy, _, _ = engine.geometry()
        fields = dict(line.split("=", 1) for line in
                      self.xserver.run("xdotool", "getmouselocation", "--shell").split())
        return int(fields["X"]) - wx, int(fields["Y"]) - wy

    def test_a_middle_drag_moves_the_view_by_the_speed_and_its_sign(self):
        engine = self.start_engine()
        engine.wait_output("widedrag: ready")
        engine.find()
        engine.move_pointer(*REST)
        self.settle(engine)
        shot = engine.shot(os.path.join(self.cwd, "start.png"))
        moved = []
        for n, (what, keys, move, _) in enumerate(self.DRAGS):
            self.drag(engine, keys, move)
            after = engine.shot(os.path.join(self.cwd, "drag%d.png" % n))
            # The pointer stays where it was moved after the drag.
            moved.append((what, shifts(shot, after), self.pointer(engine)))
            shot = after
        self.settle(engine)
        code, _, err = engine.finish()
        self.assertEqual(0, code, err)
        self.assertEqual([(what, [view], REST) for what, _, _, view in self.DRAGS], moved)


if __name__ == "__main__":
    unittest.main()
