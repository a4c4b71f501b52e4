"""Lockstep games that meet trouble: a host killed in play is counted down
and dropped while the other plays on; packets lost, doubled and delayed by
the lossy-network shim are asked for again and the hosts stay alike."""
import os
import time
import unittest

from lockstep_peers import NETFAULT, LockstepCase, log_lines


class LockstepFaults(LockstepCase):
    def test_a_host_killed_in_play_times_out_and_the_other_goes_on(self):
        def kill_midway(procs):
            trace = os.path.join(self.cwd, "trace-1")
            end = time.monotonic() + 120
            while time.monotonic() < end:
                if os.path.exists(trace) and os.path.getsize(trace) > 600 * 40:
                    break
                time.sleep(0.05)
            procs[1].kill()
        cycles = 3000
        results, traces = self.play(1, cycles, during=kill_midway)
        out, err = results[0]
        # The count-down, then the drop; the game plays on to its end.
        self.assertIn('Waiting for player "client0": 0:', out, err[-2000:])
        self.assertEqual(1, out.count("Timed out"), out[-2000:])
        self.assertNotIn("Network out of sync", out)
        self.assertGreaterEqual(len(traces[0]), cycles)
        self.assertLess(len(traces[1]), cycles)
        # The killed host's cycles are the server's.
        self.assertEqual(traces[0][:len(traces[1]) - 1], traces[1][:-1])
        quits = [l for l in log_lines(self.logs()[0]) if '"quit"' in l]
        self.assertEqual(1, len(quits), quits)
        self.assertIn("PosX = 1", quits[0])

    @unittest.skipUnless(NETFAULT, "the lossy-network shim is built only without sanitizers")
    def test_lost_doubled_and_late_packets_are_asked_for_again(self):
        cycles = 2000

        def lossy(n):
            return {"LD_PRELOAD": NETFAULT, "NETFAULT_SEED": str(7 + n), "NETFAULT_DROP": "10",
                    "NETFAULT_DUP": "5", "NETFAULT_REORDER": "5",
                    # The last packets arrive: a host that has ended
                    # answers no resend request.
                    "NETFAULT_UNTIL": "250",
                    "NETFAULT_REPORT": os.path.join(self.cwd, "netfault-%d" % n)}
        results, traces = self.play(1, cycles, env=lossy)
        self.check_alike(results, traces, cycles)
        resends = 0
        for n in (0, 1):
            with open(os.path.join(self.cwd, "netfault-%d" % n)) as f:
                resends += int(f.read().split()[1])
        self.assertGreater(resends, 0)


if __name__ == "__main__":
    unittest.main()
