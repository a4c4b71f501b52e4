"""The demo's real menus in the engine's window on a private X server:
xdotool clicks the buttons where scripts/guichan.lua and scripts/menus/
place them, and each screen is compared with a stored picture of our own
in tests/blackbox/fixtures (menu_<screen>.png). Every picture taken is also
kept in the artifacts folder (KESTROVAN_ARTIFACTS, else artifacts/ in the
working directory of the test run). With KESTROVAN_UPDATE_PICTURES=1 the
stored pictures are written anew from the window.

FIXTURE, loaded by the menu script of a copied data directory, prints what
the menus did: the game settings when a game starts or is loaded, the first
cycle its triggers see and when it has run 30 cycles more, the game menu opening (with GamePaused) and
the game going on after it, and the result of every game, replay and saved
game when it is over."""
import os
import shutil
import subprocess
import time

import xplay
from kvtest import DATA, SOURCE

STORED = os.path.join(SOURCE, "tests", "blackbox", "fixtures")

# The title menu's column of buttons (centres), 22 pixels apart.
TITLE = {"Single-player game": (160, 68), "Load game": (160, 90), "Replays": (160, 112),
         "Options": (160, 134), "Exit": (160, 168)}
# The two buttons at the foot of the other screens.
FOOT_LEFT = (86, 208)
FOOT_RIGHT = (234, 208)
# The single-player screen's drop-downs (boxes 12 pixels high), and the
# centre of row n of an open one: the rows follow its box, one line of the
# font (8 pixels) each.
RESOURCES = (200, 128)
OPPONENTS = (200, 148)


def drop_row(box, n):
    return (box[0], box[1] + 6 + 8 * n + 5)
# The first row of the lists of the load and replay screens.
FIRST_FILE = (160, 53)
# The options screen: a point on each slider away from its marker (the
# sliders run from x 150 to 280) and the command keys' check box.
OPTIONS = {"Effects volume": (200, 56), "Music volume": (250, 80), "Game speed": (270, 104),
           "Show command keys": (44, 128)}
# The game screen's menu button, and the game menu's buttons.
MENU_BUTTON = (292, 230)
GAME_MENU = {"Return": (96, 71), "Save": (96, 95), "Quit to menu": (96, 119)}
# The game menu's frame, and the title strip of the screens whose lists
# show files made during the test.
GAME_MENU_FRAME = (16, 39, 160, 102)
TITLE_STRIP = (0, 0, 320, 46)
# Where the pointer waits while a picture is taken: off every widget.
AWAY = (316, 4)

FIXTURE = r'''
-- What the menus did, for the test.
local inMenu = false
local triggers = SinglePlayerTriggers
function SinglePlayerTriggers()
  print(string.format("fixture: start NetGameType=%d Resources=%d Opponents=%d cycle=%d replay=%s",
    GameSettings.NetGameType, GameSettings.Resources, GameSettings.Opponents, GameCycle(),
    tostring(IsReplayGame())))
  triggers()
  -- Triggers run only while the game is not paused.
  AddTrigger(function()
      if inMenu then
        inMenu = false
        print("fixture: the game goes on")
      end
      return false
    end,
    function() return false end)
  -- A loaded game's cycle is set after this function has run: the first
  -- walk of the triggers sees it (a few cycles late at most, one trigger
  -- being tried a frame). The conditions never hold, so that the triggers
  -- stay live in saved games.
  local from, ran
  AddTrigger(function()
      if not from then
        from = GameCycle()
        print("fixture: first cycle seen " .. from)
      end
      if not ran and GameCycle() >= from + 30 then
        ran = true
        print("fixture: game runs")
      end
      return false
    end,
    function() return false end)
end
local openGameMenu = RunGameMenu
UI.MenuButton:SetCallback(function()
  inMenu = true
  print("fixture: game menu, paused " .. tostring(GamePaused))
  openGameMenu()
end)
for _, name in ipairs({"StartMap", "StartSavedGame", "StartReplay"}) do
  local start = _G[name]
  _G[name] = function(...)
    start(...)
    print("fixture: " .. name .. " ended with " .. GameResult)
  end
end
'''


def menu_data(cwd):
    """A copy of the demo data in cwd whose menu script loads FIXTURE right
    before it opens the title menu; its path."""
    path = os.path.join(cwd, "data")
    shutil.copytree(DATA, path)
    with open(os.path.join(path, "scripts", "menus", "fixture.lua"), "w") as f:
        f.write(FIXTURE)
    with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
        f.write(xplay.before_title_menu('Load("scripts/menus/fixture.lua")'))
    return path


def artifacts_dir():
    path = os.path.join(os.environ.get("KESTROVAN_ARTIFACTS", os.path.join(os.getcwd(), "artifacts")),
                        "menus")
    os.makedirs(path, exist_ok=True)
    return path


class Menus:
    """The engine on a data directory under a private X server, once its
    title menu is up; HOME is the working directory."""

    def __init__(self, test, data_path, cwd, env=None):
        self.test = test
        self.cwd = cwd
        self.xserver = xplay.XServer()
        self.xserver.env["HOME"] = cwd
        self.xserver.env.update(env or {})
        self.engine = xplay.EngineWindow(self.xserver, data_path, cwd)
        try:
            self.engine.find()
            self.engine.wait_output("Kestrovan demo menus")
        except BaseException:
            self.close()
            raise

    def close(self):
        """Ends the engine, if it still runs, and the X server."""
        self.engine.stop()
        self.xserver.stop()

    def click(self, point, button=1):
        self.engine.move_pointer(*point)
        time.sleep(0.2)
        self.xserver.run("xdotool", "click", str(button))
        time.sleep(0.3)

    def right_click(self, point):
        self.click(point, button=3)

    def wait(self, text, timeout=60):
        """Waits for a line of the output that holds text; the line."""
        self.engine.wait_output(text, timeout)
        return self.engine.out[-1]

    def see(self, screen, crop=None, timeout=30):
        """Waits until the window, or the crop (x, y, w, h) of it, shows the
        stored picture menu_<screen>.png (or the stored picture screen, a
        file name); the picture taken last is kept as an artifact."""
        self.engine.move_pointer(*AWAY)
        name = screen if screen.endswith(".png") else "menu_%s.png" % screen
        stored = os.path.join(STORED, name)
        shot = os.path.join(self.cwd, name)
        update = os.environ.get("KESTROVAN_UPDATE_PICTURES")
        deadline = time.monotonic() + timeout
        while True:
            time.sleep(1.0 if update else 0.3)
            self.engine.shot(shot)
            if crop:
                subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (crop[2], crop[3], crop[0], crop[1]),
                                "+repage", shot], check=True)
            if update:
                shutil.copy(shot, stored)
            differ = xplay.differing_pixels(shot, 0, 0, stored) if os.path.exists(stored) else None
            if differ == 0 or time.monotonic() > deadline:
                break
        shutil.copy(shot, os.path.join(artifacts_dir(), os.path.basename(shot)))
        self.test.assertEqual(0, differ, "the window never showed %s (pixels differing: %s)" % (stored, differ))

    def finish(self, timeout=60):
        """Waits for the engine to end: (status, standard output, standard
        error)."""
        return self.engine.finish(timeout)
