"""A driver engine serving a network game to a Python peer on loopback that
holds player 1: the server's packets on the wire carry its commands in the
cycle they are due; a peer that speaks for another player, names units not
its own or sends damaged packets (and a stranger sending the same) is
refused with a message, and the server plays exactly the cycles it plays
with a peer that only keeps step."""
import os
import shutil
import unittest

import game_wire as g
import setup_wire as w
from game_peer import GamePeer
from lockstep_peers import GAME, SERVER, LockstepCase, log_lines
from setup_peers import free_base

CYCLES = 400
# The server's orders: its fighter moves (given in cycle 12), its hall
# trains, a worker goes mining; none touches the peer's units.
SERVER_PLAN = """
12 move unit=3 x=6 y=5
41 train unit=0 value=unit-worker
60 resource unit=1 dest=7
"""
FIRST_HOSTILE = 100


class LockstepPeer(LockstepCase):
    def serve(self, plan_peer=None):
        """A game of the server against the peer (plan_peer(peer) sets its
        rows and datagrams up): the server's output, trace and log, and the
        peer."""
        base = free_base()
        plan = os.path.join(self.cwd, "plan-server")
        with open(plan, "w") as f:
            f.write(SERVER_PLAN)
        trace = os.path.join(self.cwd, "trace-server")
        menu = SERVER.replace("CLIENTS", "1").replace("GAME", GAME % (1000, CYCLES))
        server = self.start("server", menu, base, "--srand", "1", "--plan", plan, "--trace", trace)
        self.wait_for_port(base)
        peer = GamePeer(self, base)
        if plan_peer:
            plan_peer(peer)
        peer.join()
        self.assertEqual(1, peer.player)
        peer.keep_step()
        out, err = self.finish(server, 240)
        with open(trace) as f:
            cycles = f.read().splitlines()
        self.assertGreaterEqual(len(cycles), CYCLES, err[-2000:])
        log = self.logs().get(0, "")
        # The next game of the test writes its own log.
        shutil.rmtree(os.path.join(self.cwd, "home"), ignore_errors=True)
        return out, cycles[:CYCLES], log, peer

    def test_a_move_leaves_in_the_packet_of_cycle_15_and_runs_in_cycle_25(self):
        out, _, log, peer = self.serve()
        self.assertNotIn("Network out of sync", out)
        self.assertNotIn("sent bad command", out)
        by_cycle = dict(peer.received)
        # With lag 10 and updates every 5 the packets are stamped 10, 15,
        # 20, ...: the one sent in cycle 15 carries the move given in cycle
        # 12, stamped for cycle 25 (the Cycle byte 25), flushing.
        self.assertEqual([10, 15, 20, 25], [c for c, _ in peer.received[:4]])
        self.assertEqual([(g.SYNC, by_cycle[20][0][1])], by_cycle[20])
        self.assertEqual([(g.MOVE | g.FLUSH, g.command(3, 6, 5))], by_cycle[25])
        self.assertIn('GameCycle = 25, UnitNumber = 3, UnitIdent = "unit-fighter", Action = "move"',
                      "\n".join(log_lines(log)))
        # Every other packet of the game is one sync message, but for the
        # orders of cycles 41 and 60.
        commands = [c for c, m in peer.received if m[0][0] != g.SYNC]
        self.assertEqual([25, 55, 70], commands)

    def test_hostile_rows_are_refused_and_change_nothing(self):
        control_out, control, _, _ = self.serve()
        self.assertNotIn("sent bad command", control_out)

        def hostile(peer):
            cycle = FIRST_HOSTILE
            for _, messages, _ in g.ROWS:
                peer.rows[cycle] = messages
                # A stranger sends the same row, and a move of the peer's
                # fighter that would run if it were taken.
                peer.strangers[cycle] = [g.packet(cycle, messages),
                                         g.packet(cycle, [(g.MOVE | g.FLUSH, g.command(g.OWN_FIGHTER, 3, 3))])]
                cycle += 5
            peer.extra[cycle] = ([d for _, d in g.damaged(cycle)] + g.enemy_selections()
                                 + [w.message(w.FROM_CLIENT, w.WAITING)])
            peer.strangers[cycle] = [d for _, d in g.damaged(cycle)] + g.enemy_selections()
        out, cycles, log, peer = self.serve(hostile)
        self.assertEqual(len(g.ROWS), len(peer.hostile_cycles))
        self.assertNotIn("Network out of sync", out)
        refused = sum(n for _, _, n in g.ROWS)
        if peer.resent & peer.hostile_cycles:
            self.assertGreaterEqual(out.count("peer sent bad command"), refused)
        else:
            self.assertEqual(refused, out.count("peer sent bad command"), out[-3000:])
        self.assertNotIn("sent bad command", out.replace("peer sent bad command", ""))
        for text in ("bad200", "in the name"):
            self.assertNotIn(text, out)
        self.assertNotIn('"quit"', "\n".join(log_lines(log)))
        self.assertEqual(control, cycles)


if __name__ == "__main__":
    unittest.main()
