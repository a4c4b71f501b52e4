"""The engine runs the project's own demo data set and ends cleanly."""
import os
import unittest

from kvtest import DATA, EngineTestCase, engine_env, run_engine


class DemoData(EngineTestCase):
    def test_demo_data_runs_and_ends_with_status_0(self):
        result = run_engine(["-d", DATA], cwd=self.cwd, env=engine_env(HOME=self.cwd))
        self.assertEqual(0, result.returncode, result.stderr)
        # The demo game is saved half-way and played on from the save.
        self.assertEqual("\nAttempting to save to: ./home/kvdemo/save/demo.sav ", result.stderr)
        self.assertTrue(os.path.exists(os.path.join(self.cwd, "home", "kvdemo", "save", "demo.sav.gz")))
        self.assertEqual(2, result.stdout.count("Do it! Do it now!"), result.stdout)

    def test_demo_keeps_the_users_preferences_across_runs(self):
        env = engine_env(HOME=self.cwd, USER="tester")
        result = run_engine(["-d", DATA], cwd=self.cwd, env=env)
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
        result = run_engine(["-d", DATA], cwd=self.cwd, env=env)
        self.assertEqual(0, result.returncode, result.stderr)
        with open(path) as f:
            self.assertIn('PlayerName="changed \\"by hand\\""\n', f.read())


if __name__ == "__main__":
    unittest.main()
