"""The engine's real window under a private X server, driven as a player
would: xdotool moves the pointer and presses keys, ImageMagick looks at the
window, and the fixture's menu script reports what the game did."""
import os
import time
import unittest

from kvtest import DATA
import xplay


@unittest.skipUnless(xplay.HAVE_X_TOOLS, "Xvfb, xdotool or ImageMagick is not installed")
class PlayUnderX(xplay.XPlayCase):
    # Each test plays the demo map under xplay's marker menu until it drops
    # its marker.

    def wait_for(self, check, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if check():
                return True
            time.sleep(0.2)
        return False

    def test_the_cursor_follows_the_pointer_and_print_writes_numbered_screenshots(self):
        engine = self.start_engine()
        engine.wait_output("xplay: game starts")
        _, _, width, height = engine.find()
        self.assertEqual((320, 240), (width, height))
        cursor = os.path.join(DATA, "graphics", "ui", "cursor-point.png")
        shot = os.path.join(self.cwd, "window.png")
        for x, y in ((100, 80), (40, 150), (250, 30)):
            engine.move_pointer(x, y)
            # The pointer's picture, hot spot at its top-left corner,
            # shows there within a few frames.
            drawn = self.wait_for(
                lambda: xplay.differing_pixels(engine.shot(shot), x, y, cursor) == 0)
            self.assertTrue(drawn, "no cursor at %d, %d" % (x, y))

        # Each press writes the next file; the writer puts the picture
        # under a temporary name first, so the file is whole once it is
        # there.
        for name in ("screen01.png", "screen02.png"):
            engine.key("Print")
            path = os.path.join(self.cwd, name)
            self.assertTrue(self.wait_for(lambda: os.path.exists(path)), name)
            self.assertEqual((320, 240), xplay.size_of(path))
        self.assertFalse(os.path.exists(os.path.join(self.cwd, "screen03.png")))

        engine.drop_marker()
        engine.wait_output("xplay: marker seen")
        code, out, err = engine.finish()
        self.assertEqual(0, code, err)
        self.assertIn("xplay: game ended", out)

    def test_keys_pause_the_game_and_type_a_cheat_into_the_chat_line(self):
        fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
        paused = os.path.join(fixtures, "status_game_paused.png")
        bar = os.path.join(fixtures, "resource_bar.png")
        shot = os.path.join(self.cwd, "window.png")
        engine = self.start_engine()
        engine.wait_output("xplay: game starts")
        engine.find()
        # The window has the keyboard while the pointer is in it.
        engine.move_pointer(100, 100)
        self.assertTrue(self.wait_for(lambda: xplay.differing_pixels(engine.shot(shot), 0, 0, bar) == 0),
                        "the start stock never showed")
        engine.key("Pause")
        self.assertTrue(self.wait_for(lambda: xplay.differing_pixels(engine.shot(shot), 0, 228, paused) == 0),
                        "no \"Game Paused\" on the status line")
        engine.key("Pause")
        self.assertTrue(self.wait_for(lambda: xplay.differing_pixels(engine.shot(shot), 0, 228, paused) > 0),
                        "the game never went on")
        # Enter, "gold", Enter: the demo's cheat, logged; the bar shows
        # the new stock.
        for key in ("Return", "g", "o", "l", "d", "Return"):
            engine.key(key)
        self.assertTrue(self.wait_for(lambda: xplay.differing_pixels(engine.shot(shot), 0, 0, bar) > 0),
                        "the resource bar never changed")
        engine.drop_marker()
        engine.wait_output("xplay: marker seen")
        code, out, err = engine.finish()
        self.assertEqual(0, code, err)
        log = os.path.join(self.cwd, "home", "kvdemo", "logs", "log_of_kestrovan_0.log")
        with open(log) as f:
            inputs = [l for l in f if 'Action = "input"' in l]
        self.assertEqual(1, len(inputs))
        self.assertIn('Value = "gold"', inputs[0])


if __name__ == "__main__":
    unittest.main()
