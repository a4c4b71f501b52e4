"""SavePreferences writes ./home/<game name>/preferences.lua, which reads back
as the same table."""
import os
import re
import unittest

import menuplay
import xplay
from kvtest import EngineTestCase, engine_env, run_engine

# Texts a preferences file must carry through unchanged, among them ones that
# would end the literal early or smuggle code into the file.
PREFERENCES = r'''
preferences = {
  PlayerName = "Q\"uote",
  Path = "C:\\games\\kv\\",
  Lines = "one\ntwo\r\nthree",
  Injected = "\"..Exit(7)..\"",
  Bytes = "nul\0tab\tbell\a9",
  Long = "]]==]",
  Volume = 128,
  Ratio = 0.25,
  Fullscreen = false,
  Keys = {"a", "b\\", "c\""},
  Nested = {Deep = {Text = "x\ny", Flag = true}},
  ["end"] = "a reserved word as key",
}
'''

COMPARE = r'''
local function same(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) ~= "table" then return a == b end
  for k, v in pairs(a) do if not same(v, b[k]) then return false end end
  for k, v in pairs(b) do if a[k] == nil then return false end end
  return true
end
'''


class Preferences(EngineTestCase):
    def saved_file(self, game):
        return os.path.join(self.cwd, "home", game, "preferences.lua")

    def test_round_trip_keeps_every_value(self):
        save = self.data(start='SetGameName("kvdemo")\n' + PREFERENCES + 'SavePreferences()\n')
        result = self.run_data(save)
        self.assertEqual(0, result.returncode, result.stderr)
        path = self.saved_file("kvdemo")
        with open(path) as f:
            self.assertTrue(f.read().startswith("preferences = {\n"))

        load = self.data(start=PREFERENCES + 'local expected = preferences\npreferences = nil\n'
                         + COMPARE + 'Load("%s")\nprint("same: " .. tostring(same(expected, preferences)))\n'
                         % path)
        result = self.run_data(load)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("same: true\n", result.stdout)

    def test_what_is_not_written(self):
        cases = [
            # No table: nothing is written.
            ('SetGameName("g1")\npreferences = 5\nSavePreferences()\n', "g1", False),
            # An entry that cannot be saved leaves the old file as it was.
            ('SetGameName("g2")\npreferences = {a = 1}\nSavePreferences()\n'
             'preferences = {a = 2, f = print}\nSavePreferences()\n', "g2", True),
        ]
        for start, game, exists in cases:
            with self.subTest(game=game):
                result = self.run_data(self.data(start=start))
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertEqual(exists, os.path.exists(self.saved_file(game)))
                if exists:
                    with open(self.saved_file(game)) as f:
                        self.assertEqual("preferences = {\na=1\n}\n", f.read())

    def test_game_names_that_leave_the_home_folder_are_refused(self):
        for name in ["..", ".", "a/b", "a\\\\b", "../../etc"]:
            with self.subTest(name=name):
                start = 'SetGameName("%s")\npreferences = {}\nSavePreferences()\n' % name
                result = self.run_data(self.data(start=start))
                self.assertEqual(1, result.returncode)
                self.assertRegex(result.stdout, r"\.cpp:\d+: game name must not be")
                self.assertFalse(os.path.exists(os.path.join(self.cwd, "home")))

    def test_a_damaged_file_is_set_aside_and_the_game_starts_with_the_defaults(self):
        start = ('SetGameName("kvdemo")\npreferences = {Volume = 5}\n'
                 'Load("home/kvdemo/preferences.lua")\n'
                 'print("volume " .. tostring(preferences.Volume))\n')
        path = self.saved_file("kvdemo")
        os.makedirs(os.path.dirname(path))
        damages = [
            b"preferences = {\nVolume = 7,\n",                        # cut off
            b"\x00\xff\xfe binary \x80",                                # not text
            b"preferences = {Volume = 9}\nerror('half way')\n",        # fails running
            b"\x1f\x8b\x08\x00 a broken gzip stream",                  # unreadable
        ]
        for damage in damages:
            with self.subTest(damage=damage):
                with open(path, "wb") as f:
                    f.write(damage)
                data = self.data(start=start)
                result = self.run_data(data)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertIn("volume 5\n", result.stdout)
                self.assertIn("Preferences file 'home/kvdemo/preferences.lua'", result.stderr)
                self.assertIn("set aside as 'home/kvdemo/preferences.lua.bad'", result.stderr)
                self.assertFalse(os.path.exists(path))
                with open(path + ".bad", "rb") as f:
                    self.assertEqual(damage, f.read())
                # The next start finds no file and says nothing of it.
                again = self.run_data(data)
                self.assertEqual(0, again.returncode, again.stderr)
                self.assertIn("volume 5\n", again.stdout)
                self.assertNotIn("Preferences file", again.stderr)


    @unittest.skipUnless(xplay.HAVE_X_TOOLS, "Xvfb, xdotool or ImageMagick is not installed")
    def test_the_options_menu_keeps_the_volumes_the_speed_and_the_command_keys(self):
        data = menuplay.menu_data(self.cwd)
        menus = menuplay.Menus(self, data, self.cwd)
        try:
            menus.see("title")
            menus.click(menuplay.TITLE["Options"])
            menus.see("options")
            # Each slider clicked off its marker, the check box cleared.
            for point in menuplay.OPTIONS.values():
                menus.click(point)
            menus.click(menuplay.FOOT_LEFT)
            menus.see("title")
            menus.click(menuplay.TITLE["Exit"])
            code, _, err = menus.finish()
        finally:
            menus.close()
        self.assertEqual(0, code, err)
        with open(self.saved_file("kvdemo")) as f:
            saved = f.read()
        values = dict(re.findall(r"(EffectsVolume|MusicVolume|GameSpeed|ShowCommandKey)=(\w+)", saved))
        self.assertEqual("false", values.get("ShowCommandKey"), saved)
        # The demo starts at 128, 128 and 30; the clicks moved all three.
        moved = {name: int(values[name]) for name in ("EffectsVolume", "MusicVolume", "GameSpeed")}
        self.assertNotEqual(128, moved["EffectsVolume"])
        self.assertNotEqual(128, moved["MusicVolume"])
        self.assertNotEqual(30, moved["GameSpeed"])
        # The next start sets them from the preferences.
        with open(os.path.join(data, "scripts", "guichan.lua"), "w") as f:
            f.write('print(string.format("options %d %d %d %s", GetEffectsVolume(), GetMusicVolume(), '
                    'GetGameSpeed(), tostring(UI.ButtonPanel.ShowCommandKey)))\n')
        result = run_engine(["-d", data], cwd=self.cwd, env=engine_env(HOME=self.cwd))
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("options %(EffectsVolume)d %(MusicVolume)d %(GameSpeed)d false\n" % moved, result.stdout)


if __name__ == "__main__":
    unittest.main()
