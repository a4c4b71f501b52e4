"""Running the start and menu scripts: errors, exits, gzip, sizes, Ctrl-C."""
import gzip
import os
import signal
import subprocess
import time
import unittest

from kvtest import BIN, EngineTestCase, engine_env

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
FAREWELL = "Thanks for playing Kestrovan.\n"


class ScriptRuns(EngineTestCase):
    def test_error_in_the_start_script_ends_with_1_and_a_traceback(self):
        data = self.data(start='local x = 1\nerror("start script broke")\n')
        result = self.run_data(data)
        self.assertEqual(1, result.returncode)
        self.assertRegex(result.stderr, r"kestro.*:2: start script broke\n")
        self.assertIn("stack traceback:", result.stderr)

    def test_missing_or_unreadable_start_script(self):
        # A gzip stream cut in half opens but cannot be read.
        whole = gzip.compress(b'print("start ran")\n' * 200)
        cases = [
            ("missing", "scripts/nowhere.lua", None, ""),
            ("damaged gzip", "scripts/kestrovan.lua", whole[:len(whole) // 2],
             "Can't read file '"),
        ]
        for name, start, content, stderr in cases:
            with self.subTest(name):
                data = self.data(menu='print("menu ran")\n')
                if content is not None:
                    data.write(start, content)
                result = self.run_data(data, "-c", start)
                self.assertEqual(255, result.returncode)
                self.assertIn("Maybe you need to specify another gamepath with "
                              "'-d /path/to/datadir'?\n", result.stdout)
                self.assertIn(stderr, result.stderr)
                self.assertNotIn("ran", result.stdout)

    def test_exit_from_the_menu_script(self):
        data = self.data(menu='Exit(3)\nprint("not reached")\n')
        result = self.run_data(data)
        self.assertEqual(3, result.returncode)
        self.assertTrue(result.stdout.endswith(FAREWELL), result.stdout)
        self.assertNotIn("not reached", result.stdout)

    def test_the_menu_program_hand_over_runs_last_and_only_traces(self):
        # The module is reloaded when the screen opens; at exit it is
        # unloaded before the menu program, which comes last.
        trace = ("platform: would run /sbin/rmmod mmuhack\n"
                 "platform: would run /sbin/insmod mmuhack.o\n"
                 "platform: would run /sbin/rmmod mmuhack\n"
                 "platform: would change to /usr/gp2x and run /usr/gp2x/gp2xmenu\n")
        cases = [("", {}, 0, ""), ("Exit(3)", {}, 3, ""),
                 ("", {"KESTROVAN_PLATFORM_TRACE": "1"}, 0, trace),
                 ("Exit(3)", {"KESTROVAN_PLATFORM_TRACE": "1"}, 3, trace)]
        for menu, env, status, stderr in cases:
            with self.subTest(menu=menu, env=env):
                result = self.run_data(self.data(menu=menu), env=engine_env(**env))
                self.assertEqual(status, result.returncode)
                self.assertEqual(stderr, result.stderr)

    def test_missing_menu_script_ends_normally(self):
        data = self.data()
        os.remove(os.path.join(data.path, "scripts", "guichan.lua"))
        result = self.run_data(data)
        self.assertEqual(0, result.returncode)
        self.assertIn("Can't open file '", result.stderr)

    def test_wrong_argument_to_a_core_script_function(self):
        cases = [
            ("SetGameCycle('x')", 1),
            ("SetGodMode()", 1),
            ("SetGamePaused('yes')", 1),
            ("DefineDefaultResourceAmounts('gold', 1000, 'wood')", 1),
            ("print(pcall(SetGodMode, 1, 2)) print('went on')", 0),
        ]
        for chunk, status in cases:
            with self.subTest(chunk=chunk):
                result = self.run_data(self.data(start=chunk))
                self.assertEqual(status, result.returncode, result.stderr)
                lines = [l for l in result.stdout.splitlines() if "incorrect argument" in l]
                self.assertTrue(lines, result.stdout)
                # Source file and line first, then the message.
                self.assertRegex(lines[0], r"^\S+\.cpp:\d+: incorrect argument$")
                if status == 0:
                    self.assertIn("false\tincorrect argument\nwent on\n", result.stdout)

    def test_gzip_compressed_scripts(self):
        script = 'print("ran " .. GetCurrentLuaPath())\n'.encode()
        cases = [
            ("scripts/kestrovan.lua", "scripts/kestrovan.lua"),
            ("scripts/kestrovan.lua.gz", "scripts/kestrovan.lua"),
        ]
        for stored, started in cases:
            with self.subTest(stored=stored):
                data = self.data()
                os.remove(os.path.join(data.path, "scripts", "kestrovan.lua"))
                data.write(stored, gzip.compress(script))
                result = self.run_data(data, "-c", started)
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertIn("ran " + os.path.join(data.path, "scripts") + "\n", result.stdout)

    def test_script_of_exactly_10000_bytes_runs_whole(self):
        tail = 'print("last line ran")\n'
        filler = "-- " + "x" * (10000 - len(tail) - 4) + "\n"
        text = filler + tail
        self.assertEqual(10000, len(text))
        result = self.run_data(self.data(start=text))
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("last line ran\n", result.stdout)

    def test_ctrl_c_during_an_endless_loop(self):
        # Ctrl-C ends the program as closing the window does. The
        # preferences file shows that the script has reached its loop.
        # A script run by Load in between must not take the interrupt away
        # from the script that loaded it.
        reach_loop = 'SetGameName("loop")\npreferences = {}\nSavePreferences()\nwhile true do end\n'
        cases = [
            ("plain", reach_loop, {}),
            ("after Load", 'Load("scripts/other.lua")\n' + reach_loop,
             {"scripts/other.lua": "other = 1\n"}),
        ]
        for name, start, files in cases:
            with self.subTest(name):
                data = self.data(start=start, files=files)
                marker = os.path.join(self.cwd, "home", "loop", "preferences.lua")
                if os.path.exists(marker):
                    os.remove(marker)
                proc = subprocess.Popen([BIN, "-d", data.path], cwd=self.cwd, env=engine_env(),
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                try:
                    for _ in range(600):
                        if os.path.exists(marker) or proc.poll() is not None:
                            break
                        time.sleep(0.05)
                    proc.send_signal(signal.SIGINT)
                    out, err = proc.communicate(timeout=60)
                finally:
                    if proc.poll() is None:
                        proc.kill()
                # As closing the window: the usual message and status 0.
                self.assertEqual(0, proc.returncode, err)
                self.assertIn("Thanks for playing Kestrovan.", out)
                self.assertNotIn("traceback", err)

    def test_every_registered_script_function_is_a_global_function(self):
        with open(os.path.join(FIXTURES, "script_functions.txt")) as f:
            names = [l.strip() for l in f if l.strip() and not l.startswith("#")]
        listing = ", ".join('"%s"' % n for n in names)
        start = ('local missing = {}\n'
                 'for _, name in ipairs({%s}) do\n'
                 '  if type(_G[name]) ~= "function" then table.insert(missing, name) end\n'
                 'end\n'
                 'print("missing: " .. table.concat(missing, " "))\n' % listing)
        result = self.run_data(self.data(start=start))
        self.assertEqual(0, result.returncode, result.stderr)
        self.assertIn("missing: \n", result.stdout)


if __name__ == "__main__":
    unittest.main()
