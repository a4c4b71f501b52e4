"""The engine runs the project's own demo data set and ends cleanly."""
import unittest

from kvtest import DATA, EngineTestCase, run_engine


class DemoData(EngineTestCase):
    def test_demo_data_runs_and_ends_with_status_0(self):
        result = run_engine(["-d", DATA], cwd=self.cwd)
        self.assertEqual(0, result.returncode, result.stderr)


if __name__ == "__main__":
    unittest.main()
