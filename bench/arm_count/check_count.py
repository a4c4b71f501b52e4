"""The ARM instruction counter on a program of known length: it must count
exactly the instructions the loop program runs between its marks, and
nothing outside them."""
import re
import subprocess
import sys
import unittest

RUNNER, PROGRAM = sys.argv[1], sys.argv[2]
SOURCE = __file__.replace("check_count.py", "calibration_loop.S")


class Count(unittest.TestCase):
    def test_the_loop_of_known_length(self):
        with open(SOURCE) as f:
            loops = int(re.search(r"#define LOOPS (\d+)", f.read()).group(1))
        out = subprocess.run([RUNNER, PROGRAM], capture_output=True, text=True, timeout=60)
        self.assertEqual(0, out.returncode, out.stderr)
        self.assertEqual(2 * loops + 5, int(out.stdout))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
