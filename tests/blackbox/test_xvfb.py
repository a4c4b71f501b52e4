"""Under a real X server (Xvfb) the engine opens its 320x240 window, runs
the demo scripts and ends cleanly."""
import os
import shutil
import subprocess
import time
import unittest

from kvtest import DATA, EngineTestCase, BIN, engine_env

HAVE_TOOLS = shutil.which("Xvfb") and shutil.which("import")


def read_ppm(data):
    """(width, height, rows of (r, g, b)) of a binary PPM."""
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
    pixels = data[pos:pos + width * height * 3]
    rows = [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


@unittest.skipUnless(HAVE_TOOLS, "Xvfb or ImageMagick's import is not installed")
class RealXServer(EngineTestCase):
    def setUp(self):
        super().setUp()
        read_end, write_end = os.pipe()
        # A white root window, so that the engine's black screen stands out.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-wr", "-noreset",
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
        and whether all of it is black."""
        width, height, rows = self.screenshot()
        xs, ys, black = [], [], True
        for y in range(height):
            for x in range(width):
                p = rows[y][x]
                if p != (255, 255, 255):
                    xs.append(x)
                    ys.append(y)
                    black = black and p == (0, 0, 0)
        if not xs:
            return None
        return (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, black)

    def test_window_is_320x240_and_the_engine_ends_cleanly(self):
        flag = os.path.join(self.cwd, "seen.lua")
        # The menu script holds the engine until the test has looked at its
        # window (loadfile finds the flag file), then returns.
        menu = ('print("menu up")\n'
                'local n = 0\n'
                'while not loadfile(%r) and n < 30000000 do n = n + 1 end\n'
                'print("menu done")\n' % flag)
        data = self.data(start="", menu=menu)
        engine = subprocess.Popen([BIN, "-d", data.path], cwd=self.cwd, env=self.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            area = None
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and engine.poll() is None:
                area = self.engine_area()
                if area == (320, 240, True):
                    break
                time.sleep(0.2)
            with open(flag, "w") as f:
                f.write("return true\n")
            out, err = engine.communicate(timeout=120)
        finally:
            if engine.poll() is None:
                engine.kill()
                engine.wait()
        self.assertEqual((320, 240, True), area)
        self.assertEqual(0, engine.returncode, err + self.server_state())
        self.assertIn("menu up\nmenu done\n", out)

    def test_demo_data_runs_under_x_without_a_sound_device(self):
        # A desktop with a display but no audio device: the engine runs
        # silent, and loads no kernel module.
        env = dict(self.env, SDL_AUDIODRIVER="no-such-driver")
        result = subprocess.run([BIN, "-d", DATA], cwd=self.cwd, env=env,
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(0, result.returncode, result.stderr + self.server_state())
        self.assertIn("Kestrovan demo menus", result.stdout)
        self.assertNotIn("MMUhack", result.stderr)


if __name__ == "__main__":
    unittest.main()
