"""The engine runs the project's own demo data set and ends cleanly; its
pictures are the generator's, and its production is defined."""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

from kvtest import DATA, SOURCE, EngineTestCase, engine_env, run_engine


class DemoData(EngineTestCase):
    # The demo game runs on the demo's data with the headless stand-in for
    # its menus.
    def test_demo_data_runs_and_ends_with_status_0(self):
        result = run_engine(["-d", self.demo_data()], cwd=self.cwd, env=engine_env(HOME=self.cwd))
        self.assertEqual(0, result.returncode, result.stderr)
        # The demo game is saved half-way and played on from the save.
        self.assertEqual("\nAttempting to save to: ./home/kvdemo/save/demo.sav ", result.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.cwd, "home", "kvdemo", "save", "demo.sav.gz")))
        self.assertEqual(2, result.stdout.count("Do it! Do it now!"), result.stdout)

    def test_demo_keeps_the_users_preferences_across_runs(self):
        env = engine_env(HOME=self.cwd, USER="tester")
        data = self.demo_data()
        result = run_engine(["-d", data], cwd=self.cwd, env=env)
        self.assertEqual(0, result.returncode, result.stderr)
        path = os.path.join(self.cwd, "home", "kvdemo", "preferences.lua")
        # A SIGTERM from outside, which the video library turns into a quit
        # event, also ends the engine with status 0, but before the menu
        # script saves: its output then ends with the goodbye line of Exit.
        self.assertTrue(os.path.exists(path), result.stdout + result.stderr)
        with open(path) as f:
            saved = f.read()
        self.assertIn('PlayerName="tester"\n', saved)
        with open(path, "w") as f:
            f.write(saved.replace('"tester"', '"changed \\"by hand\\""'))
        result = run_engine(["-d", data], cwd=self.cwd, env=env)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(path) as f:
            self.assertIn('PlayerName="changed \\"by hand\\""\n', f.read())

    def test_the_pictures_are_the_generators_to_the_byte(self):
        out = tempfile.mkdtemp(prefix="kestrovan-graphics-", dir=self.cwd)
        subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "make_demo_graphics.py"), out],
                       check=True)
        made = sorted(os.path.relpath(os.path.join(d, f), out)
                      for d, _, files in os.walk(out) for f in files)
        self.assertIn(os.path.join("graphics", "units", "hall-construction.png"), made)
        for name in made:
            with self.subTest(name=name):
                self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(DATA, name),
                                            shallow=False))
        # The hall's building site: three frames of 32 x 32 pixels side by side.
        size = subprocess.run(["identify", "-format", "%wx%h",
                               os.path.join(DATA, "graphics", "units", "hall-construction.png")],
                              capture_output=True, text=True, check=True).stdout
        self.assertEqual("96x32", size)

    def test_the_demo_defines_buildings_upgrades_and_what_they_need(self):
        result = self.run_demo_menu('''
for _, ident in ipairs({"upgrade-sharp-swords", "upgrade-long-swords"}) do
  local u = Upgrades[ident]
  print(ident .. " " .. u.Costs[0] .. " " .. u.Costs[1] .. " " .. u.Costs[2])
end
print("barracks " .. GetUnitTypeName("unit-barracks"))
Load("scripts/menus/demo.lua")
print("game " .. RunDemoGame(5))
''')
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertEqual("", result.stderr)
        for line in ["upgrade-sharp-swords 200 400 100", "upgrade-long-swords 250 600 200",
                     "barracks Barracks", "game 1"]:
            self.assertIn(line, result.stdout.splitlines())

    def test_the_demo_interface_lays_out_the_game_screen(self):
        # What ui.lua gives the bound interface, read back; after a game the
        # map area is still the demo map's 192 x 160 pixels below the
        # resource bar.
        result = self.run_demo_menu(r'''
local function show(name, ...)
  local parts = {name}
  for _, v in ipairs({...}) do table.insert(parts, tostring(v)) end
  print(table.concat(parts, " "))
end
local a = UI.MapArea
show("map-area", a.X, a.Y, a.EndX, a.EndY)
show("fillers", UI.Fillers:size(), UI.Fillers[0].X, UI.Fillers[0].Y)
show("minimap", UI.Minimap.X, UI.Minimap.Y, UI.Minimap.W, UI.Minimap.H)
local b = UI.ButtonPanel.Buttons
show("button-slots", b:size(), b[0].X, b[0].Y, b[8].X, b[8].Y, b[0].Style ~= nil)
show("resources", UI.Resources[1].TextX, UI.Resources[FoodCost].TextX, UI.Resources[ScoreCost].TextX)
show("info-panel", UI.InfoPanel.X, UI.InfoPanel.Y, UI.SingleSelectedButton.X,
     UI.SelectedButtons:size(), UI.SelectedButtons[5].X, UI.SelectedButtons[5].Y)
show("status-line", UI.StatusLine.TextX, UI.StatusLine.TextY, UI.StatusLine.Width,
     UI.StatusLine.Font == Fonts["game"])
show("timer", UI.Timer.X, UI.Timer.Y, UI.Timer.Font == Fonts["game"])
show("menu-button", UI.MenuButton.X, UI.MenuButton.Y, UI.MenuButton.Text,
     UI.MenuButton.Style ~= nil, UI.NetworkMenuButton.X, UI.NetworkDiplomacyButton.X)
Load("scripts/menus/demo.lua")
RunDemoGame(3)
show("played-map-area", a.X, a.Y, a.EndX, a.EndY)
''')
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        for line in ["map-area 0 10 191 169", "fillers 3 0 0", "minimap 230 14 84 84",
                     "button-slots 9 236 150 292 194 true", "resources 12 180 -1",
                     "info-panel 226 98 228 6 272 124", "status-line 2 231 188 true",
                     "timer 280 1 true", "menu-button 272 224 Menu true -1 -1",
                     "played-map-area 0 10 191 169"]:
            self.assertIn(line, result.stdout.splitlines())

if __name__ == "__main__":
    unittest.main()
