"""Under a real X server (Xvfb) the engine opens its 320x240 window, runs
the demo scripts and ends cleanly."""
import os
import shutil
import subprocess
import time
import unittest

import menuplay
import xplay
from kvtest import DATA, EngineTestCase, BIN, engine_env

HAVE_TOOLS = shutil.which("Xvfb") and shutil.which("import")


def read_ppm(data):
    """(width, height, list of rows as bytes of r, g, b) of a binary PPM."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    magic, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    assert magic == b"P6" and maxval == 255, (magic, maxval)
    stride = width * 3
    rows = [data[pos + y * stride:pos + (y + 1) * stride] for y in range(height)]
    return width, height, rows


@unittest.skipUnless(HAVE_TOOLS, "Xvfb or ImageMagick's import is not installed")
class RealXServer(EngineTestCase):
    def setUp(self):
        super().setUp()
        read_end, write_end = os.pipe()
        # A white root window, so that the engine's black screen stands out.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-wr", "-noreset",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        self.assertTrue(number.isdigit(), "Xvfb gave no display number")
        self.display = ":" + number
        self.env = engine_env(DISPLAY=self.display, SDL_VIDEODRIVER=None)

    def tearDown(self):
        self.xvfb.terminate()
        self.xvfb.communicate(timeout=30)
        super().tearDown()

    def server_state(self):
        """For failure messages: whether our X server still runs."""
        code = self.xvfb.poll()
        return "Xvfb on %s %s" % (self.display, "runs" if code is None else "ended with %d" % code)

    def screenshot(self):
        out = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                             capture_output=True, check=True).stdout
        return read_ppm(out)

    def engine_area(self):
        """Size of the part of the root that is not the white background,
        and whether all of it is black; None when all is white."""
        _, _, rows = self.screenshot()
        spans = []
        for y, row in enumerate(rows):
            left = len(row) - len(row.lstrip(b"\xff"))
            if left == len(row):
                continue
            right = len(row.rstrip(b"\xff"))
            spans.append((y, left // 3, (right - 1) // 3))
        if not spans:
            return None
        x0 = min(s[1] for s in spans)
        x1 = max(s[2] for s in spans)
        y0, y1 = spans[0][0], spans[-1][0]
        black = all(rows[y][x0 * 3:(x1 + 1) * 3].count(0) == (x1 - x0 + 1) * 3
                    for y in range(y0, y1 + 1))
        return (x1 - x0 + 1, y1 - y0 + 1, black)

    def test_window_has_the_size_of_the_video_mode_and_the_engine_ends_cleanly(self):
        cases = [([], (320, 240)), (["-v", "1"], (640, 480)), (["-v", "0"], (320, 240))]
        for args, size in cases:
            with self.subTest(args=args):
                area, result = self.run_and_look(args)
                self.assertEqual(size + (True,), area)
                self.assertEqual(0, result.returncode, result.stderr + self.server_state())
                self.assertIn("menu up\nmenu done\n", result.stdout)

    def run_and_look(self, args):
        """Runs the engine on a menu script that holds it until the test has
        found its window; returns what the screenshot showed and the run."""
        flag = os.path.join(self.cwd, "seen.lua")
        if os.path.exists(flag):
            os.unlink(flag)
        # loadfile finds the flag file once the test has looked.
        menu = ('print("menu up")\n'
                'local n = 0\n'
                'while not loadfile(%r) and n < 30000000 do n = n + 1 end\n'
                'print("menu done")\n' % flag)
        data = self.data(start="", menu=menu)
        engine = subprocess.Popen([BIN, "-d", data.path] + args, cwd=self.cwd, env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            area = None
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and engine.poll() is None:
                area = self.engine_area()
                if area and area[2]:
                    break
                time.sleep(0.2)
            with open(flag, "w") as f:
                f.write("return true\n")
            out, err = engine.communicate(timeout=120)
        finally:
            if engine.poll() is None:
                engine.kill()
                engine.wait()
        return area, subprocess.CompletedProcess(engine.args, engine.returncode, out, err)

    @unittest.skipUnless(xplay.HAVE_X_TOOLS, "xdotool is not installed")
    def test_demo_data_runs_under_x_without_a_sound_device(self):
        # A desktop with a display but no audio device: the engine runs
        # silent, and loads no kernel module. The demo's menus, played with
        # the mouse: a single-player game, its menu, back to the title and
        # out.
        menus = menuplay.Menus(self, DATA, self.cwd, env={"SDL_AUDIODRIVER": "no-such-driver"})
        try:
            menus.see("title")
            menus.click(menuplay.TITLE["Single-player game"])
            menus.see("single_player")
            menus.click(menuplay.FOOT_LEFT)
            # The game screen: its resource bar with the start stock.
            menus.see("resource_bar.png")
            menus.click(menuplay.MENU_BUTTON)
            menus.see("game", crop=menuplay.GAME_MENU_FRAME)
            menus.click(menuplay.GAME_MENU["Quit to menu"])
            menus.see("title")
            menus.click(menuplay.TITLE["Exit"])
            code, out, err = menus.finish()
        finally:
            menus.close()
        self.assertEqual(0, code, err + self.server_state())
        self.assertIn("Kestrovan demo menus", out)
        self.assertNotIn("MMUhack", err)

    def test_main_command_shows_the_demo_map(self):
        # The demo game without its menus (the headless stand-in for them).
        # The stored picture is the demo map as the engine draws it headless
        # in its 20th frame: units with their bars, fog, the minimap and the
        # gold of the mine in text. The real window must show the same; the
        # fighters walk and the pointer shows, so a few pixels may differ,
        # but not those of the text.
        stored = os.path.join(os.environ.get("KESTROVAN_SOURCE", "."), "tests", "map", "fixtures",
                              "demo_map.png")
        ppm = subprocess.run(["convert", stored, "-depth", "8", "ppm:-"], capture_output=True,
                             check=True).stdout
        _, _, want = read_ppm(ppm)
        engine = subprocess.Popen([BIN, "-d", self.demo_data()], cwd=self.cwd, env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            best = None
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and engine.poll() is None and best is None:
                _, _, rows = self.screenshot()
                best = self.find_picture(rows, want)
                best_rows = rows
                time.sleep(0.2)
            out, err = engine.communicate(timeout=120)
        finally:
            if engine.poll() is None:
                engine.kill()
                engine.wait()
        self.assertIsNotNone(best, "the demo map never appeared on the screen")
        self.assertEqual(0, engine.returncode, err)
        # The panels as the window showed them with the map: the resource
        # bar with the start stock and the menu button exactly as stored
        # (the crops the runs driven by xdotool compare with), and the game
        # clock at the top right.
        x0, y0 = best
        for name, (x, y) in (("resource_bar.png", (0, 0)), ("menu_button.png", (272, 224))):
            with self.subTest(crop=name):
                self.assertEqual(0, self.crop_difference(best_rows, x0 + x, y0 + y, name))
        clock = [best_rows[y0 + y][(x0 + 280) * 3:(x0 + 320) * 3] for y in range(1, 9)]
        self.assertTrue(any(any(row) for row in clock), "no game clock at the top right")

    @staticmethod
    def crop_difference(rows, x0, y0, name):
        """How many pixels of the window from (x0, y0) differ from the
        stored crop of our own in tests/blackbox/fixtures."""
        stored = os.path.join(os.environ.get("KESTROVAN_SOURCE", "."), "tests", "blackbox",
                              "fixtures", name)
        ppm = subprocess.run(["convert", stored, "-depth", "8", "ppm:-"], capture_output=True,
                             check=True).stdout
        _, _, want = read_ppm(ppm)
        differ = 0
        for dy, wrow in enumerate(want):
            got = rows[y0 + dy][x0 * 3:x0 * 3 + len(wrow)]
            differ += sum(got[i:i + 3] != wrow[i:i + 3] for i in range(0, len(wrow), 3))
        return differ

    # The info panel's place on the demo's screen (x, y, width, height).
    INFO_PANEL = (226, 98, 93, 48)

    def test_the_selected_worker_shows_its_info_panel(self):
        # A trigger selects the first worker (slot 1) a few cycles in; its
        # panel (icon, name, hit points as a bar and as numbers) must equal
        # the stored crop of our own, which the runs by hand compare with.
        menu = (
            'Load("scripts/menus/demo.lua")\n'
            'local demo = SinglePlayerTriggers\n'
            'function SinglePlayerTriggers()\n'
            '  demo()\n'
            '  AddTrigger(function() return GameCycle() >= 5 end,\n'
            '    function() Selection(1, {"U0001"}) return false end)\n'
            'end\n'
            'RunDemoGame(200)\n')
        data = os.path.join(self.cwd, "data")
        shutil.copytree(DATA, data)
        with open(os.path.join(data, "scripts", "guichan.lua"), "w") as f:
            f.write(menu)
        engine = subprocess.Popen([BIN, "-d", data], cwd=self.cwd, env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        x, y, w, h = self.INFO_PANEL
        try:
            differ = None
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and engine.poll() is None:
                _, _, rows = self.screenshot()
                corner = self.window_corner(rows)
                if corner:
                    differ = self.crop_difference(rows, corner[0] + x, corner[1] + y, "info_panel_worker.png")
                    if differ == 0:
                        break
                time.sleep(0.2)
            engine.communicate(timeout=120)
        finally:
            if engine.poll() is None:
                engine.kill()
                engine.wait()
        self.assertEqual(0, differ, "the worker's panel never matched the stored crop")

    @staticmethod
    def window_corner(rows):
        """The top-left corner of the engine's window on the white root."""
        for y, row in enumerate(rows):
            left = len(row) - len(row.lstrip(b"\xff"))
            if left < len(row):
                return (left // 3, y)
        return None

    # Where the demo picture shows the mine's gold as text (x0, y0, x1, y1).
    TEXT_BOX = (92, 32, 132, 40)

    @classmethod
    def find_picture(cls, rows, want):
        """The top-left corner of the engine's window when it shows the
        stored picture, else None. A pixel matches when each channel is
        within 8 of the stored one; at most 1.5% of the window may differ,
        and nothing of the text box."""
        for y, row in enumerate(rows):
            left = len(row) - len(row.lstrip(b"\xff"))
            if left < len(row):
                x0, y0 = left // 3, y
                break
        else:
            return None
        if y0 + len(want) > len(rows):
            return None
        width = len(want[0]) // 3
        differ = 0
        tx0, ty0, tx1, ty1 = cls.TEXT_BOX
        for dy, wrow in enumerate(want):
            got = rows[y0 + dy][x0 * 3:x0 * 3 + len(wrow)]
            if len(got) < len(wrow):
                return None
            for x in range(width):
                if any(abs(got[3 * x + c] - wrow[3 * x + c]) > 8 for c in range(3)):
                    if tx0 <= x < tx1 and ty0 <= dy < ty1:
                        return None
                    differ += 1
        if differ > len(want) * width * 15 // 1000:
            return None
        return (x0, y0)


if __name__ == "__main__":
    unittest.main()
