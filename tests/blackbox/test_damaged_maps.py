"""Damaged maps played through StartMap: a size the map cannot have, a
setup file that resizes the map, start and unit positions far off the map.
Each ends with a clear message and the exit code of its kind (255 for a map
that cannot be loaded, 1 for a script error), never with a crash; numbers
stored through the bound player fields never break the start view."""
import os
import shutil
import unittest

from kvtest import DATA, EngineTestCase, run_engine

MENU = r'''
Load("scripts/menus/demo.lua")
DemoMap = "maps/bad.kvp"
print("result", RunDemoGame(5))
'''

SETUP_HEAD = '''SetStartView(0, 2, 2)
SetStartView(1, 9, 7)
LoadTileModels("scripts/tilesets/meadow.lua")
'''


def presentation(width, height):
    return ('DefinePlayerTypes("person", "computer")\n'
            'PresentMap("bad", 1, %s, %s, 1)\n'
            'DefineMapSetup(GetCurrentLuaPath().."/bad.kvs")\n' % (width, height))


class DamagedMaps(EngineTestCase):
    def play(self, width, height, setup):
        path = os.path.join(self.cwd, "data")
        if not os.path.isdir(path):
            shutil.copytree(DATA, path)
        for name, text in [("scripts/guichan.lua", MENU),
                           ("maps/bad.kvp", presentation(width, height)),
                           ("maps/bad.kvs", SETUP_HEAD + setup)]:
            with open(os.path.join(path, name), "w") as f:
                f.write(text)
        return run_engine(["-d", path], cwd=self.cwd)

    def test_a_size_the_map_cannot_have_ends_the_load(self):
        for width, height in [("-5", "10"), ("100000", "100000"), ("257", "10"),
                              ("0", "4"), ("0/0", "10"), ("1/0", "-1/0")]:
            with self.subTest(size=(width, height)):
                result = self.play(width, height, 'CreateUnit("unit-worker", 0, {1, 1})\n')
                self.assertEqual(255, result.returncode, result.stdout + result.stderr)
                self.assertIn("Invalid map size: ", result.stderr)
                self.assertIn("bad.kvs: invalid Kestrovan map\n", result.stderr)
                self.assertNotIn("result", result.stdout)

    def test_script_errors_of_a_damaged_setup_file(self):
        cases = [
            # The fields exist once the setup file runs: the size stays.
            ('PresentMap("bigger", 1, 200, 200, 1)\n',
             "PresentMap: the map's fields exist already"),
            ('SetStartView(0, 1e10, 2)\n',
             "SetStartView: position (2147483647, 2) is off the map"),
            ('SetStartView(1, 12, 0)\n', "SetStartView: position (12, 0) is off the map"),
            # Unit positions off the map are refused before any placement.
            ('CreateUnit("unit-worker", 0, {-3000000000, 5})\n', "incorrect argument"),
            ('CreateUnit("unit-worker", 0, {0/0, 10})\n', "incorrect argument"),
        ]
        for setup, message in cases:
            with self.subTest(setup=setup):
                result = self.play(12, 10, setup)
                self.assertEqual(1, result.returncode, result.stdout + result.stderr)
                self.assertIn(message, result.stdout)
                self.assertNotIn("result", result.stdout)

    def test_far_corners_and_numbers_stored_in_the_player_still_play(self):
        for setup in ['SetStartView(0, 11, 9)\nCreateUnit("unit-worker", 0, {11, 9})\n',
                      'Players[0].StartX = 2^40\nPlayers[0].StartY = -1/0\n',
                      'Players[0].StartX = 0/0\nCreateUnit("unit-hall", 0, {11, 9})\n']:
            with self.subTest(setup=setup):
                result = self.play(12, 10, setup)
                self.assertEqual(0, result.returncode, result.stdout + result.stderr)
                self.assertIn("result\t1\n", result.stdout)


if __name__ == "__main__":
    unittest.main()
