"""Black-box test support: run the built engine on fixture data."""
import os
import shutil
import subprocess
import tempfile
import unittest

BIN = os.environ.get("KESTROVAN_BIN", "build/kestrovan")
SOURCE = os.environ.get("KESTROVAN_SOURCE", os.getcwd())
DATA = os.path.join(SOURCE, "data")
# The headless stand-in for the demo's menus: it plays the demo game, saved
# half-way and played on from the save, and ends.
DEMO_MENU = os.path.join(SOURCE, "tests", "blackbox", "fixtures", "demo_menu.lua")


def engine_env(**extra):
    env = dict(os.environ)
    env.setdefault("SDL_VIDEODRIVER", "dummy")
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    for key, value in extra.items():
        if value is None:
            env.pop(key, None)
        else:
            env[key] = value
    return env


class DataDir:
    """A temporary data directory with a start script and a menu script."""

    def __init__(self, start="", menu="", files=None):
        self.path = tempfile.mkdtemp(prefix="kestrovan-data-")
        os.makedirs(os.path.join(self.path, "scripts"))
        self.write("scripts/kestrovan.lua", start)
        self.write("scripts/guichan.lua", menu)
        for name, text in (files or {}).items():
            self.write(name, text)

    def write(self, name, text):
        full = os.path.join(self.path, name)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        mode = "wb" if isinstance(text, bytes) else "w"
        with open(full, mode) as f:
            f.write(text)
        return full

    def cleanup(self):
        shutil.rmtree(self.path, ignore_errors=True)


def run_engine(args, cwd=None, env=None, timeout=60, input=None):
    """Runs the engine; returns the CompletedProcess with text output."""
    return subprocess.run([BIN] + list(args), cwd=cwd, env=env or engine_env(),
                          capture_output=True, text=True, timeout=timeout,
                          input=input)


class EngineTestCase(unittest.TestCase):
    """A test case with a scratch working directory per test."""

    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="kestrovan-cwd-")
        self._dirs = []

    def tearDown(self):
        shutil.rmtree(self.cwd, ignore_errors=True)
        for d in self._dirs:
            d.cleanup()

    def data(self, start="", menu="", files=None):
        d = DataDir(start, menu, files)
        self._dirs.append(d)
        return d

    def run_data(self, data, *args, **kw):
        return run_engine(["-d", data.path] + list(args), cwd=kw.pop("cwd", self.cwd), **kw)

    def demo_data(self, menu=None):
        """A copy of the demo data (made once per test) in the working
        directory whose menu script is the text menu, by default the
        headless demo game of DEMO_MENU; returns its path."""
        path = os.path.join(self.cwd, "data")
        if not os.path.isdir(path):
            shutil.copytree(DATA, path)
        if menu is None:
            with open(DEMO_MENU) as f:
                menu = f.read()
        with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
            f.write(menu)
        return path

    def run_demo_menu(self, text):
        """Runs the engine on a copy of the demo data whose menu script is
        text."""
        return run_engine(["-d", self.demo_data(text)], cwd=self.cwd)
