"""Lockstep games that meet trouble: a host killed in play, and one that
never sends at all, is counted down and dropped while the others play on; packets lost, doubled and delayed by
the lossy-network shim are asked for again and the hosts stay alike."""
import os
import time
import unittest

from lockstep_peers import CLIENT, GAME, NETFAULT, SILENT_CLIENT, SPEED, LockstepCase, log_lines


class LockstepFaults(LockstepCase):
    def check_dropped(self, survivors, name):
        """Every survivor counted down for the host; one of them (or both
        in the same moment) timed it out and told the other; none went out
        of sync."""
        timed_out = 0
        for out, err in survivors:
            self.assertIn('Waiting for player "%s": 0:' % name, out, err[-2000:])
            self.assertLessEqual(out.count("Timed out"), 1, out[-2000:])
            timed_out += out.count("Timed out")
            self.assertNotIn("Network out of sync", out)
            # A survivor that tells the others of the drop is no hostile peer.
            self.assertNotIn("sent bad command", out, out[-400:])
        self.assertGreaterEqual(timed_out, 1)

    def test_a_host_killed_in_play_times_out_and_the_others_go_on(self):
        def kill_midway(procs):
            trace = os.path.join(self.cwd, "trace-1")
            end = time.monotonic() + 120
            while time.monotonic() < end:
                if os.path.exists(trace) and os.path.getsize(trace) > 600 * 40:
                    break
                time.sleep(0.05)
            procs[1].kill()
        cycles = 3000
        results, traces = self.play(2, cycles, during=kill_midway)
        survivors = (0, 2)
        # The count-down, then the drop, once; the game plays on to its end
        # on both survivors, alike.
        self.check_dropped([results[n] for n in survivors], "client0")
        for n in survivors:
            self.assertGreaterEqual(len(traces[n]), cycles, results[n][0][-1500:] + results[n][1][-1500:])
        self.assertEqual(traces[0][:cycles], traces[2][:cycles])
        self.assertLess(len(traces[1]), cycles)
        # The killed host's cycles are the server's.
        self.assertEqual(traces[0][:len(traces[1]) - 1], traces[1][:-1])
        # Both survivors log the quit of player 1, in the same cycle.
        logs = self.logs()
        quits = [[l for l in log_lines(logs[n]) if '"quit"' in l] for n in survivors]
        self.assertEqual(1, len(quits[0]), quits)
        self.assertIn("PosX = 1", quits[0][0])
        self.assertEqual(quits[0], quits[1])

    def test_a_host_that_never_sends_is_dropped(self):
        cycles = 600
        silent = {2: SILENT_CLIENT}

        def end_the_silent_one_after_the_game(procs):
            for n in (0, 1):
                procs[n].wait(240)
            procs[2].kill()
        results, traces = self.play(2, cycles, during=end_the_silent_one_after_the_game, menus=silent)
        self.assertEqual([], traces[2])
        self.check_dropped(results[:2], "client1")
        for n in (0, 1):
            self.assertGreaterEqual(len(traces[n]), cycles, results[n][0][-1500:] + results[n][1][-1500:])
        self.assertEqual(traces[0][:cycles], traces[1][:cycles])
        logs = self.logs()
        quits = [[l for l in log_lines(logs[n]) if '"quit"' in l] for n in (0, 1)]
        self.assertEqual(1, len(quits[0]), quits)
        self.assertIn("PosX = 2", quits[0][0])
        self.assertEqual(quits[0], quits[1])

    def test_a_host_that_leaves_is_not_waited_for(self):
        # The last host leaves standing at cycle 1000, an update cycle whose
        # row it has not sent: its quit goes into that row, 1010, and the
        # others run it there without waiting for the host to time out.
        cycles, leaves = 1500, 1000
        early = {2: CLIENT.replace("GAME", GAME % (SPEED, leaves))}
        results, traces = self.play(2, cycles, menus=early)
        for n in (0, 1):
            out, err = results[n]
            self.assertNotIn("Timed out", out, out[-400:])
            self.assertNotIn("sent bad command", out, out[-400:])
            self.assertGreaterEqual(len(traces[n]), cycles, err[-1500:])
        self.assertEqual(traces[0][:cycles], traces[1][:cycles])
        self.assertLess(len(traces[2]), cycles)
        logs = self.logs()
        quits = [[l for l in log_lines(logs[n]) if '"quit"' in l] for n in (0, 1)]
        self.assertEqual(1, len(quits[0]), quits)
        self.assertIn("GameCycle = %d," % (leaves + 10), quits[0][0])
        self.assertIn("PosX = 2", quits[0][0])
        self.assertEqual(quits[0], quits[1])

    @unittest.skipUnless(NETFAULT, "the lossy-network shim is built only without sanitizers")
    def test_lost_doubled_and_late_packets_are_asked_for_again(self):
        # The default update rate, and an update every cycle, where a row
        # of the next cycle can overtake a lost one of the awaited cycle
        # (more datagrams held back there).
        for updates, cycles, seed, late in (("5", 2000, 7, "5"), ("1", 1500, 8, "10")):
            with self.subTest(updates=updates):
                def lossy(n):
                    return {"LD_PRELOAD": NETFAULT, "NETFAULT_SEED": str(seed + n), "NETFAULT_DROP": "10",
                            "NETFAULT_DUP": "5", "NETFAULT_REORDER": late,
                            # The last packets arrive: a host that has ended
                            # answers no resend request.
                            "NETFAULT_UNTIL": "250",
                            "NETFAULT_REPORT": os.path.join(self.cwd, "netfault-%d" % n)}
                results, traces = self.play(1, cycles, extra=("-U", updates), env=lossy)
                self.check_alike(results, traces, cycles)
                resends = 0
                for n in (0, 1):
                    with open(os.path.join(self.cwd, "netfault-%d" % n)) as f:
                        resends += int(f.read().split()[1])
                self.assertGreater(resends, 0)


if __name__ == "__main__":
    unittest.main()
