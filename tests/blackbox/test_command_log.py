"""The command log as a file and as a section of saved games, headless:
texts that would end a literal come back unchanged through a replay, the
section survives a save, load and save, a game without commands has none,
entries are kept when the log file cannot be written, and -l writes no log.
"""
import os
import re
import shutil

import replaykit as rk
from kvtest import EngineTestCase, run_engine

# Texts typed into the chat line that the game's hook takes: each would end
# a long bracket or a quoted string early if written unescaped.
TEXTS = ['a"b\\', "x]] } ) Exit(3) --[["]

HOOK = """
Seen = {}
function HandleCheats(text)
  table.insert(Seen, text)
  return true
end
"""
PRINT_SEEN = """
for _, s in ipairs(Seen) do
  print("hex " .. s:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end
"""


def seen(result):
    return [bytes.fromhex(l[4:]).decode() for l in result.stdout.splitlines()
            if l.startswith("hex ")]


def section(path):
    return rk.saved_sections(path).get("command log")


class CommandLogFiles(EngineTestCase):
    def save_path(self, name):
        return os.path.join(self.cwd, "home", "kvdemo", "save", name + ".gz")

    def record(self, plan, menu_start=None, args=(), last=80, extra=""):
        with open(os.path.join(self.cwd, "plan.txt"), "w") as f:
            f.write(plan)
        start = menu_start or 'StartMap("%s")' % rk.ORDERS_MAP
        rk.copy_demo(self.cwd, HOOK + rk.menu(start + PRINT_SEEN, last=last, extra=extra))
        result = rk.run_driver(self.cwd, ["-d", "data", "--plan", "plan.txt"] + list(args))
        self.assertEqual(0, result.returncode, result.stderr)
        return result

    def test_texts_that_end_literals_come_back_unchanged(self):
        plan = "".join("%d chat %s\n" % (10 + i, t) for i, t in enumerate(TEXTS))
        recorded = self.record(plan)
        self.assertEqual(TEXTS, seen(recorded))
        shutil.copy(rk.log_path(self.cwd), os.path.join(self.cwd, "rec.log"))
        rk.copy_demo(self.cwd, HOOK + rk.menu('StartReplay("../rec.log")' + PRINT_SEEN))
        replayed = run_engine(["-d", "data"], cwd=self.cwd)
        self.assertEqual(0, replayed.returncode, replayed.stderr)
        self.assertEqual(TEXTS, seen(replayed))
        self.assertNotIn("out of sync", replayed.stdout)

    def test_the_section_survives_save_load_and_save(self):
        plan = rk.EVERY_KIND_PLAN.split("\n15 ")[0] + "\n"
        given = len([l for l in plan.splitlines() if l.strip()])
        self.record(plan + "30 save first\n")
        first = section(self.save_path("first"))
        self.assertIsNotNone(first)
        self.assertEqual(given, len(rk.log_lines(first)))
        # Loaded, saved again at once, then given one more command.
        with open(os.path.join(self.cwd, "plan.txt"), "w") as f:
            f.write("31 save second\n40 stop unit=4\n")
        rk.copy_demo(self.cwd, rk.menu('StartSavedGame("~save/first.gz")'))
        result = rk.run_driver(self.cwd, ["-d", "data", "--plan", "plan.txt"])
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual(first, section(self.save_path("second")))
        # The loaded game goes on logging: the whole log, then the new line.
        log = rk.read(rk.log_path(self.cwd))
        self.assertEqual(rk.log_lines(first), rk.log_lines(log)[:given])
        self.assertEqual(given + 1, len(rk.log_lines(log)))
        self.assertIn('Action = "stop"', rk.log_lines(log)[-1])

    def test_a_game_without_commands_saves_no_section(self):
        self.record("20 save quiet\n")
        self.assertIsNone(section(self.save_path("quiet")))
        self.assertFalse(os.path.exists(rk.log_path(self.cwd)))

    def test_entries_are_saved_when_the_log_file_cannot_be_written(self):
        home = os.path.join(self.cwd, "home", "kvdemo")
        os.makedirs(home)
        # A file where the logs folder belongs.
        with open(os.path.join(home, "logs"), "w") as f:
            f.write("not a folder")
        self.record("5 move unit=4 x=8 y=8\n6 stop unit=14\n20 save kept\n")
        lines = rk.log_lines(section(self.save_path("kept")))
        self.assertEqual(2, len(lines))
        self.assertIn('Action = "move"', lines[0])

    def test_no_log_with_the_option_l(self):
        self.record("5 move unit=4 x=8 y=8\n20 save unlogged\n", args=["-l"])
        self.assertFalse(os.path.exists(os.path.join(self.cwd, "home", "kvdemo", "logs")))
        self.assertIsNone(section(self.save_path("unlogged")))


if __name__ == "__main__":
    import unittest
    unittest.main()
