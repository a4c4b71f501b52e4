"""Network games in lockstep between driver engines on loopback: the hosts
set up through the real set-up, play the same cycles with orders from both
hosts, and every host's trace and command log come out alike; each log
replayed alone plays the same cycles."""
import os
import unittest

from lockstep_peers import CYCLES, REPLAY, LockstepCase, free_base, log_lines


class Lockstep(LockstepCase):
    def test_two_hosts_play_alike(self):
        results, traces = self.play(1)
        self.check_alike(results, traces, CYCLES)
        for out, err in results:
            self.assertNotIn("sent bad command", out)
        logs = self.logs()
        self.assertEqual([0, 1], sorted(logs))
        lines = [log_lines(logs[p]) for p in (0, 1)]
        self.assertEqual(lines[0], lines[1])
        text = "\n".join(lines[0])
        # With lag 10 and updates every 5, a move given in cycle 12 leaves
        # with the packet of cycle 15 and runs in cycle 25 on every host.
        self.assertIn('GameCycle = 25, UnitNumber = 3, UnitIdent = "unit-fighter", Action = "move"', text)
        # Each fighter's attack runs in the cycle it was due, and both
        # trainings of each hall run.
        for cycle, unit in (("50", "3"), ("50", "6")):
            self.assertIn('GameCycle = %s, UnitNumber = %s, UnitIdent = "unit-fighter", Action = "attack"'
                          % (cycle, unit), text)
        self.assertEqual(4, text.count('Action = "train"'))
        for out, _ in results:
            self.assertEqual(1, out.count("hello from the first host"))
            self.assertEqual(1, out.count("the second host says hi"))
        # Each log replayed alone plays the same cycles.
        for p in (0, 1):
            with open(os.path.join(self.cwd, "rec-%d.log" % p), "w") as f:
                f.write(logs[p])
            replay = self.start("replay%d" % p, REPLAY % (CYCLES, p), free_base(), "--srand", "1",
                                "--trace", os.path.join(self.cwd, "replay-trace-%d" % p))
            out, err = self.finish(replay, 240)
            with open(os.path.join(self.cwd, "replay-trace-%d" % p)) as f:
                replayed = f.read().splitlines()
            self.assertGreaterEqual(len(replayed), CYCLES, err[-2000:])
            self.assertEqual(traces[0][:CYCLES], replayed[:CYCLES], p)


if __name__ == "__main__":
    unittest.main()
