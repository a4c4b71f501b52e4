"""X play: the engine's real window on a private X server (Xvfb), driven
by xdotool and seen through ImageMagick. What a test needs to know of the
game comes back through what its fixture scripts print or save; a test
tells a running game to go on by dropping a marker file into the data
directory, which a trigger of the fixture finds with ListFilesInDirectory.

Tests skip when Xvfb, xdotool or ImageMagick is missing."""
import os
import queue
import shutil
import subprocess
import threading
import time

from kvtest import BIN, DATA, EngineTestCase, engine_env

HAVE_X_TOOLS = all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "import", "convert", "identify"))

# The folder of the data directory where markers go, and the menu script
# that plays the demo map until one appears there: it prints what it did,
# so that the test can follow.
MARKER_DIR = "xplay"
MARKER_MENU = """
Load("scripts/menus/demo.lua")
function SinglePlayerTriggers()
  AddTrigger(function() return #ListFilesInDirectory("%(dir)s") > 0 end,
    function()
      print("xplay: marker seen")
      StopGame(GameVictory)
    end)
end
print("xplay: game starts")
StartMap(DemoMap)
print("xplay: game ended")
""" % {"dir": MARKER_DIR}


class XServer:
    """A private X server for the length of a test; its display is chosen
    by the server itself (-displayfd)."""

    def __init__(self, size="640x480x24"):
        read_end, write_end = os.pipe()
        # -noreset: the server does not start over each time its last
        # client (an xdotool call) goes, which would refuse the next one.
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-noreset", "-nolisten",
             "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number.isdigit():
            self.stop()
            raise RuntimeError("Xvfb gave no display number")
        self.display = ":" + number
        self.env = engine_env(DISPLAY=self.display, SDL_VIDEODRIVER=None)
        # The server takes clients once a first one gets its answer.
        deadline = time.monotonic() + 30
        while subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env,
                             capture_output=True).returncode != 0:
            if time.monotonic() > deadline:
                self.stop()
                raise RuntimeError("Xvfb on %s takes no clients" % self.display)
            time.sleep(0.1)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
        self.proc.communicate(timeout=30)

    def run(self, *args):
        """Runs an X client of this display; its standard output."""
        return subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                              check=True, timeout=60).stdout


class EngineWindow:
    """The engine run on a data directory under an X server, and its
    window once it shows."""

    def __init__(self, xserver, data_path, cwd, args=()):
        self.x = xserver
        self.data_path = data_path
        # Line-buffered, so that the fixture's prints arrive as they are made.
        line_buffered = ["stdbuf", "-oL"] if shutil.which("stdbuf") else []
        self.proc = subprocess.Popen(line_buffered + [BIN, "-d", data_path] + list(args), cwd=cwd,
                                     env=xserver.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True)
        self.id = None
        self.lines = queue.Queue()
        self.out = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line)
        self.lines.put(None)

    def find(self, timeout=60):
        """Waits for the window; (x, y, width, height) of it on the root."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.proc.poll() is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Kestrovan$"],
                                   env=self.x.env, capture_output=True, text=True)
            ids = found.stdout.split()
            if ids:
                self.id = ids[0]
                return self.geometry()
            time.sleep(0.2)
        raise AssertionError("the engine's window never showed")

    def geometry(self):
        fields = dict(line.split("=", 1) for line in
                      self.x.run("xdotool", "getwindowgeometry", "--shell", self.id).split())
        return tuple(int(fields[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def move_pointer(self, x, y):
        """Moves the pointer to (x, y) of the window."""
        self.x.run("xdotool", "mousemove", "--window", self.id, str(x), str(y))

    def click(self, x, y, button=1):
        """Moves the pointer to (x, y) of the window and clicks there."""
        self.x.run("xdotool", "mousemove", "--window", self.id, str(x), str(y), "click", str(button))

    def drag(self, x0, y0, x1, y1):
        """Drags with the left button from (x0, y0) to (x1, y1) of the window."""
        self.x.run("xdotool", "mousemove", "--window", self.id, str(x0), str(y0), "mousedown", "1")
        self.x.run("xdotool", "mousemove", "--window", self.id, str((x0 + x1) // 2), str((y0 + y1) // 2))
        self.x.run("xdotool", "mousemove", "--window", self.id, str(x1), str(y1), "mouseup", "1")

    def key(self, name):
        """Presses and releases a key; the pointer must be in the window,
        which then has the keyboard."""
        self.x.run("xdotool", "key", name)

    def shot(self, path):
        """The window's picture, as a PNG file."""
        self.x.run("import", "-display", self.x.display, "-window", self.id, "png:" + path)
        return path

    def drop_marker(self, name="go"):
        folder = os.path.join(self.data_path, MARKER_DIR)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "w") as f:
            f.write("go\n")

    def wait_output(self, text, timeout=60):
        """Waits until a line of standard output holds text."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            try:
                line = self.lines.get(timeout=max(left, 0)) if left > 0 else None
            except queue.Empty:
                line = None
            if line is None:
                ended = self.proc.poll()
                err = self.proc.stderr.read() if ended is not None else ""
                raise AssertionError("no %r in the output: %r (the engine %s) %s" % (
                    text, "".join(self.out), "runs" if ended is None else "ended with %d" % ended, err))
            self.out.append(line)
            if text in line:
                return

    def stop(self):
        """Ends the engine, if it still runs, and reads what it left: the
        end of a test that failed half-way. An engine already finished
        stays as it is."""
        if self.proc.stdout.closed:
            return
        if self.proc.poll() is None:
            self.proc.kill()
        self.finish(timeout=30)

    def finish(self, timeout=120):
        """Waits for the engine to end; (return code, all of stdout, stderr)."""
        try:
            err = self.proc.stderr.read() if self.proc.wait(timeout=timeout) is not None else ""
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            err = self.proc.stderr.read()
        self.reader.join(timeout=30)
        self.proc.stdout.close()
        self.proc.stderr.close()
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                break
            if line is not None:
                self.out.append(line)
        return self.proc.returncode, "".join(self.out), err


class XPlayCase(EngineTestCase):
    """A test of the engine's window: a private X server for the test, and
    a copy of the demo data in its working directory (data_path) whose menu
    script is what menu() gives, by default MARKER_MENU. An engine started
    with start_engine() that still runs when the test ends, as after a
    failed check, is ended before the X server."""

    def setUp(self):
        super().setUp()
        self.xserver = XServer()
        self.engines = []
        self.data_path = self.demo_data(self.menu())

    def start_engine(self, args=()):
        """The engine on data_path in the test's X server, from the test's
        working directory."""
        engine = EngineWindow(self.xserver, self.data_path, self.cwd, args)
        self.engines.append(engine)
        return engine

    def tearDown(self):
        for engine in self.engines:
            engine.stop()
        self.xserver.stop()
        super().tearDown()

    def menu(self):
        return MARKER_MENU


def before_title_menu(text):
    """The demo's own menu script with text run right before it opens the
    title menu."""
    with open(os.path.join(DATA, "scripts", "guichan.lua")) as f:
        menu = f.read()
    start = "\nRunTitleMenu()\n"
    assert start in menu, "the menu script no longer opens the title menu by RunTitleMenu()"
    return menu.replace(start, "\n" + text + start)


def size_of(path):
    """(width, height) of a picture, as identify reads it."""
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                         check=True).stdout
    w, h = out.split()
    return int(w), int(h)


def rgba_of(path, crop=None):
    """(width, height, RGBA bytes) of a picture or of a crop (x, y, w, h) of it."""
    args = ["convert", path]
    if crop:
        x, y, w, h = crop
        args += ["-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage"]
    raw = subprocess.run(args + ["-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    if crop:
        w, h = crop[2], crop[3]
    else:
        w, h = size_of(path)
    assert len(raw) == w * h * 4, (path, crop, len(raw))
    return w, h, raw


# The colour the engine's images show nothing in.
SEE_THROUGH = (252, 252, 252)


def differing_pixels(shot, x, y, stored, tolerance=16):
    """How many opaque pixels of the stored picture differ (a channel by
    more than tolerance) from the shot's pixels with the stored picture's
    top-left corner at (x, y); transparent ones and those of the engine's
    see-through colour are not compared. The engine's screen keeps 5 or 6
    bits a channel, and the window's pixels come through its conversion to
    the X server's depth."""
    w, h, want = rgba_of(stored)
    _, _, got = rgba_of(shot, (x, y, w, h))
    differ = 0
    for i in range(0, len(want), 4):
        if want[i + 3] < 128 or tuple(want[i:i + 3]) == SEE_THROUGH:
            continue
        if any(abs(want[i + c] - got[i + c]) > tolerance for c in range(3)):
            differ += 1
    return differ
