"""The command line: standard options, handheld options and their messages."""
import os
import unittest

from kvtest import EngineTestCase, engine_env, run_engine

# The start script reports what the options set.
PROBE = ('print("path=" .. LibraryPath())\n'
         'print("name=" .. GetLocalPlayerName())\n'
         'print("speed=" .. GetGameSpeed())\n')

DATA = object()  # placeholder for the fixture's path in argument lists

USAGE_START = "\n\nUsage: kestrovan [OPTIONS] [map.kvp|map.kvp.gz]\n\t-c file.lua\t"
USAGE_END = ("\t-W\t\tWindowed video mode\n"
             "map is relative to KestrovanLibPath=datapath, use ./map for relative to cwd\n")


def probe_values(stdout):
    values = {}
    for line in stdout.splitlines():
        key, sep, value = line.partition("=")
        if sep and key in ("path", "name", "speed"):
            values[key] = value
    return values


class Options(EngineTestCase):
    def setUp(self):
        super().setUp()
        self.fixture = self.data(start=PROBE)

    def test_usage_text(self):
        result = run_engine(["-h", "-d", self.fixture.path], cwd=self.cwd)
        self.assertTrue(result.stdout.startswith("Kestrovan V2.2.4"), result.stdout)
        self.assertIn("Compile options ZLIB " + USAGE_START, result.stdout)
        self.assertIn(USAGE_END, result.stdout)

    def test_help_stops_option_parsing_and_start_up_goes_on(self):
        # -h comes before -d, so the data path stays "data" in the cwd.
        local = os.path.join(self.cwd, "data", "scripts")
        os.makedirs(local)
        with open(os.path.join(local, "kestrovan.lua"), "w") as f:
            f.write(PROBE)
        result = run_engine(["-h", "-d", self.fixture.path], cwd=self.cwd)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("data", probe_values(result.stdout)["path"])

    def test_fatal_option_values(self):
        cases = [
            (["-L", "0"], "FIXME: zero lag not supported\n"),
            (["-L", "-3"], "Network lag must be at least 1 frame\n"),
            (["-U", "0"], "Network update rate must be at least 1 frame\n"),
            (["-v", "7"], ""),
            (["-v", "-1"], ""),
        ]
        for args, stderr in cases:
            with self.subTest(args=args):
                result = self.run_data(self.fixture, *args)
                self.assertEqual(255, result.returncode)
                self.assertEqual(stderr, result.stderr)
                self.assertIn(USAGE_START, result.stdout)
                self.assertNotIn("path=", result.stdout)

    def test_lag_and_update_rate_must_fit_together(self):
        # A lag below one update rounds to none; together past 127 frames a
        # cycle byte no longer tells the coming cycles apart.
        for args in (["-L", "3", "-U", "5"], ["-L", "120", "-U", "10"], ["-U", "120"]):
            with self.subTest(args=args):
                result = self.run_data(self.fixture, *args)
                self.assertEqual(1, result.returncode, result.stderr)
                self.assertIn("Network lag %s and update rate %s do not fit" % (
                    dict(zip(args[::2], args[1::2])).get("-L", "10"), args[-1]), result.stderr)
                self.assertNotIn("path=", result.stdout)
        result = self.run_data(self.fixture, "-L", "7", "-U", "5")
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("path=", result.stdout)

    def test_values_reach_the_scripts(self):
        twenty = "abcdefghijklmnopqrst"
        cases = [
            ([], {}, {"path": self.fixture.path, "speed": "30"}),
            (["-v", "0"], {}, {"speed": "30"}),
            (["-S", "150"], {}, {"speed": "45"}),
            (["-S", "-50"], {}, {"speed": "0"}),
            (["-N", twenty], {}, {"name": twenty[:15]}),
            ([], {"USER": twenty}, {"name": twenty[:15]}),
            ([], {"USER": None}, {"name": "Anonymous"}),
            (["-e", "-l", "-P", "7000", "-U", "2", "-s", "9", "-D", "16", "-F"], {},
             {"path": self.fixture.path}),
        ]
        for args, env, expected in cases:
            with self.subTest(args=args, env=env):
                result = self.run_data(self.fixture, *args, env=engine_env(**env))
                self.assertEqual(0, result.returncode, result.stderr)
                values = probe_values(result.stdout)
                for key, value in expected.items():
                    self.assertEqual(value, values.get(key), result.stdout)

    def test_editor_option_reaches_the_menu_script(self):
        data = self.data(start="", menu='print("editor=" .. Editor.Running)\n')
        for args, state in [([], "0"), (["-e"], "2")]:
            with self.subTest(args=args):
                result = self.run_data(data, *args)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertIn("editor=%s\n" % state, result.stdout)

    def test_backslashes_in_the_data_path(self):
        sub = os.path.join(self.cwd, "sub", "data", "scripts")
        os.makedirs(sub)
        with open(os.path.join(sub, "kestrovan.lua"), "w") as f:
            f.write(PROBE)
        result = run_engine(["-d", "sub\\data"], cwd=self.cwd)
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertEqual("sub/data", probe_values(result.stdout)["path"])

    def test_handheld_options_and_their_messages(self):
        # DATA stands for the fixture's path; the standard parser never sees
        # a handheld option or its number, so a -d after them still counts.
        cases = [
            (["-scrollspd", "3", "-d", DATA], ["cmd -scrollspd: Scroll speed set to 192 "]),
            (["-dpadacc", "5", "-d", DATA], ["cmd -dpadacc: Dpad Acelleration set to 5 "]),
            (["-dpadmaxv", "13", "-d", DATA], ["cmd -dpadmaxv: Dpad Maximum Velocity set to 2048 "]),
            (["-dpadmaxv", "-13", "-d", DATA], ["cmd -dpadmaxv: Dpad Maximum Velocity set to -2048 "]),
            (["-keymap", "-5", "-d", DATA], ["cmd -keymap: Keymap set to -1 "]),
            (["-keymap", "x", "-d", DATA], ["cmd -keymap: Keymap set to 0 "]),
            # Scanned from the last to the first: the first occurrence is
            # applied last and wins.
            (["-keymap", "1", "-d", DATA, "-keymap", "2"],
             ["cmd -keymap: Keymap set to 2 ", "cmd -keymap: Keymap set to 1 "]),
            # No number follows: ignored.
            (["-d", DATA, "-keymap"], []),
        ]
        for args, lines in cases:
            with self.subTest(args=args):
                args = [self.fixture.path if a is DATA else a for a in args]
                result = run_engine(args, cwd=self.cwd)
                self.assertEqual(0, result.returncode, result.stderr)
                cmd_lines = [l for l in result.stdout.splitlines() if l.startswith("cmd -")]
                self.assertEqual(lines, cmd_lines)
                self.assertEqual(self.fixture.path, probe_values(result.stdout)["path"])

    def test_stdlog_redirects_both_streams(self):
        # No menu script: its "Can't open file" line goes to standard error.
        os.remove(os.path.join(self.fixture.path, "scripts", "guichan.lua"))
        result = self.run_data(self.fixture, "-N", "logged", "-stdlog")
        self.assertEqual(0, result.returncode)
        self.assertEqual("", result.stdout)
        self.assertEqual("", result.stderr)
        with open(os.path.join(self.cwd, "stdout.txt")) as f:
            out = f.read()
        with open(os.path.join(self.cwd, "stderr.txt")) as f:
            err = f.read()
        self.assertTrue(out.startswith("cmd -stdlog: Standard output and error logging... \n"), out)
        self.assertEqual("logged", probe_values(out)["name"])
        self.assertIn("Can't open file '", err)


if __name__ == "__main__":
    unittest.main()
