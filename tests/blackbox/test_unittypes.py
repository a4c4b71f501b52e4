"""Unit-type definitions run by the engine's start script."""
import os
import unittest

from kvtest import DATA, EngineTestCase

RESOURCES = 'DefineDefaultResourceNames("time", "gold", "wood", "stone")\n'


class UnitTypeScripts(EngineTestCase):
    def test_demo_unit_types_load(self):
        # The mage casts the spells of spells.lua, which send the missiles
        # of missiles.lua.
        scripts = [os.path.join(DATA, "scripts", name)
                   for name in ("missiles.lua", "spells.lua", "units.lua")]
        start = RESOURCES + "".join('dofile(%r)\n' % f for f in scripts) + """
for _, t in ipairs(UnitTypeArray()) do
  print("type " .. GetUnitTypeIdent(t) .. " " .. GetUnitTypeName(t))
end
"""
        result = self.run_data(self.data(start=start))
        self.assertEqual(0, result.returncode, result.stdout + result.stderr)
        self.assertEqual(
            ["type unit-worker Worker", "type unit-fighter Fighter",
             "type unit-archer Archer", "type unit-mage Mage", "type unit-wagon Wagon",
             "type unit-dead-body Dead Body",
             "type unit-rubble Rubble", "type unit-hall Hall",
             "type unit-barracks Barracks", "type unit-gold-mine Gold Mine",
             "type unit-human-wall Wall", "type unit-orc-wall Palisade"],
            [line for line in result.stdout.splitlines() if line.startswith("type ")])

    def test_bad_definitions_end_the_program_with_their_message(self):
        cases = [
            ('{Name = "Cart", Wheels = 4}', "Unsupported tag: Wheels", "\nCart\n"),
            ('{Name = "Cart", Type = "hover"}', "Unsupported Type: hover", None),
            ('{Name = "Cart", Costs = {"iron", 5}}', "Unsupported resource tag: iron", None),
            ('{Name = "Cart", RightMouseAction = "attack"}',
             "Unit-type `Cart': right-attack is set, but can-attack is not", None),
        ]
        for table, message, printed in cases:
            with self.subTest(table=table):
                start = RESOURCES + 'DefineUnitType("unit-cart", %s)\n' % table
                result = self.run_data(self.data(start=start))
                self.assertEqual(1, result.returncode, result.stdout + result.stderr)
                # "file:line: message" on standard output, the error on standard error.
                self.assertRegex(result.stdout, r"\.cpp:\d+: " + message.replace("`", "."))
                self.assertIn(message, result.stderr)
                if printed:
                    self.assertIn(printed, result.stdout)

    def test_stats_of_an_unknown_type_or_player_are_refused(self):
        cases = [
            ('DefineUnitStats("unit-none", 0)', "unit 'unit-none' not defined"),
            ('DefineUnitType("unit-a", {}) DefineUnitStats("unit-a", 16)',
             "bad player number 16"),
            ('GetUnitTypeName("unit-none")', "unit 'unit-none' not defined"),
        ]
        for chunk, message in cases:
            with self.subTest(chunk=chunk):
                result = self.run_data(self.data(start=RESOURCES + chunk + "\n"))
                self.assertEqual(1, result.returncode, result.stdout + result.stderr)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
