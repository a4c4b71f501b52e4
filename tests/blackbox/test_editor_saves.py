"""EditorSaveMap called by a menu script when no map is being edited: the
save is refused with "Cannot save map" and -1, nothing is written, and the
program goes on to its end."""
import os
import unittest

from kvtest import EngineTestCase

# What the menu script does before it saves: nothing at all, or read a
# map's presentation (as a map list shows a description), which sets a size
# but makes no fields.
CASES = [
    ("no map", ""),
    ("a presentation read", 'PresentMap("previewed", 1, 32, 32, 1)\n'),
]


class SavingWithoutAMap(EngineTestCase):
    def test_a_save_without_fields_is_refused_and_writes_nothing(self):
        for name, before in CASES:
            with self.subTest(name):
                data = self.data(menu=before + 'print("saved " .. EditorSaveMap("maps/x.kvp"))\n'
                                 'print("menu ended")\n')
                maps = os.path.join(data.path, "maps")
                os.makedirs(maps)
                result = self.run_data(data)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertIn("Cannot save map\n", result.stdout)
                self.assertIn("saved -1\nmenu ended\n", result.stdout)
                self.assertIn("invalid Kestrovan map", result.stderr)
                self.assertEqual([], os.listdir(maps))


if __name__ == "__main__":
    unittest.main()
