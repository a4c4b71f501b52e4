"""What the lockstep tests share: a network game of driver engines on
loopback set up through the real set-up (a server and clients, each with a
plan of orders and a trace), and the command logs it leaves."""
import io
import os
import re
import shutil
import time

from setup_peers import SetUpCase, free_base, game_server

# Cycles a game runs; the speed makes them pass quickly (time-outs shrink
# with it).
CYCLES = int(os.environ.get("KESTROVAN_LOCKSTEP_CYCLES", "5000"))
SPEED = 1000
# The lossy-network shim (tests/netfault), when this build has it.
NETFAULT = os.environ.get("KESTROVAN_NETFAULT", "")

# Orders of the demo's two players: their fighters attack each other in one
# cycle, each hall trains twice in one update interval, workers go mining.
PLANS = {
    0: """
12 move unit=3 x=6 y=5
40 attack unit=3 x=8 y=5 dest=6
41 train unit=0 value=unit-worker
43 train unit=0 value=unit-worker
60 resource unit=1 dest=7
90 chat hello from the first host
""",
    1: """
12 move unit=5 x=7 y=4
40 attack unit=6 x=3 y=5 dest=3
41 train unit=4 value=unit-worker
42 train unit=4 value=unit-worker
70 resource unit=5 dest=7
91 chat the second host says hi
""",
}
OTHER_PLAN = "95 chat host NUMBER is here\n"

# A loaded machine slows the set-up: the server waits long for its clients.
SERVER = game_server(3600)
# The client's tries are paced in real time, the server answers in its
# frames: a client that gave the server up (state 10, a server slowed by a
# loaded machine) says hello again, as a person would, until the frames run out.
CLIENT = """
InitNetwork1()
NetworkSetupServerAddress("127.0.0.1")
NetworkInitClientConnect()
Run(3600, function()
  if GetNetworkState() == 10 then print("server unreachable, connecting again") NetworkInitClientConnect() end
  return GetNetworkState() == 15
end)
Run(45)
GAME
"""
GAME = """
NetworkGamePrepareGameSettings()
SetVideoSyncSpeed(%d)
function SinglePlayerTriggers()
  AddTrigger(function() return GameCycle() >= %d end, function() StopGame(1) end)
end
StartMap("maps/net.kvp")
ExitNetwork1()
Exit(0)
"""

# A client that passes through the set-up to the start and then plays
# nothing: it never sends a game packet (ended by the test once the others
# have played).
SILENT_CLIENT = CLIENT.replace("Run(45)\nGAME", "Run(9000)\nExit(0)")
assert SILENT_CLIENT != CLIENT

REPLAY = """
SetVideoSyncSpeed(10000)
function SinglePlayerTriggers()
  AddTrigger(function() return GameCycle() >= %d end, function() StopGame(1) end)
end
StartReplay("../rec-%d.log")
Exit(0)
"""


def log_lines(text):
    return [l for l in text.splitlines() if l.startswith("Log(")]


class LockstepCase(SetUpCase):
    def play(self, clients, cycles=CYCLES, extra=(), during=None, env=None, menus=None,
             plans=PLANS, game=GAME):
        """Plays a game of a server and the clients; their outputs and
        traces. during(procs) runs while they play; menus maps a host's
        number to a menu of its own in place of SERVER or CLIENT; plans maps
        host numbers to their orders (the others chat)."""
        base = free_base()
        game = game % (SPEED, cycles)
        names = ["server"] + ["client%d" % i for i in range(clients)]
        procs = []
        for n, name in enumerate(names):
            plan = os.path.join(self.cwd, "plan-%d" % n)
            with open(plan, "w") as f:
                f.write(plans.get(n, OTHER_PLAN.replace("NUMBER", str(n))))
            menu = (menus or {}).get(n, SERVER if n == 0 else CLIENT)
            menu = menu.replace("CLIENTS", str(clients)).replace("GAME", game)
            procs.append(self.start(name, menu, base, "--srand", "1", "--plan", plan,
                                    "--trace", os.path.join(self.cwd, "trace-%d" % n), *extra,
                                    env=env(n) if env else None))
            if n == 0:
                self.wait_for_port(base)
            elif n < clients:
                time.sleep(1.5)  # the clients join in order
        if during:
            during(procs)
        results = [self.finish(p, 240) for p in procs]
        traces = []
        for n in range(len(names)):
            path = os.path.join(self.cwd, "trace-%d" % n)
            with open(path) if os.path.exists(path) else io.StringIO() as f:
                traces.append(f.read().splitlines())
        return results, traces

    def logs(self):
        logs = os.path.join(self.cwd, "home")
        found = {}
        for root, _, files in os.walk(logs):
            for name in files:
                m = re.match(r"log_of_kestrovan_(\d+)\.log$", name)
                if m:
                    with open(os.path.join(root, name)) as f:
                        found[int(m.group(1))] = f.read()
        return found

    def replay_alone(self, logs, cycles):
        """Each command log replayed alone by its own engine, side by side;
        their traces."""
        procs = {}
        for p, text in logs.items():
            with open(os.path.join(self.cwd, "rec-%d.log" % p), "w") as f:
                f.write(text)
            procs[p] = self.start("replay%d" % p, REPLAY % (cycles, p), free_base(), "--srand", "1",
                                  "--trace", os.path.join(self.cwd, "replay-trace-%d" % p))
        traces = {}
        for p, proc in procs.items():
            _, err = self.finish(proc, 240)
            with open(os.path.join(self.cwd, "replay-trace-%d" % p)) as f:
                traces[p] = f.read().splitlines()
            self.assertGreaterEqual(len(traces[p]), cycles, err[-2000:])
        return traces

    def check_game(self, clients, cycles=CYCLES):
        """A game of a server and the clients with the plans: every host
        plays the same cycles, logs the same commands, runs them when due,
        shows every chat once; each log replayed alone plays the same."""
        results, traces = self.play(clients, cycles)
        self.check_alike(results, traces, cycles)
        for out, err in results:
            self.assertNotIn("sent bad command", out)
        logs = self.logs()
        self.assertEqual(list(range(clients + 1)), sorted(logs))
        lines = [log_lines(logs[p]) for p in sorted(logs)]
        for p, l in enumerate(lines):
            self.assertEqual(lines[0], l, p)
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
        chats = ["hello from the first host", "the second host says hi"]
        chats += ["host %d is here" % n for n in range(2, clients + 1)]
        for out, _ in results:
            for chat in chats:
                self.assertEqual(1, out.count(chat), chat)
        for p, replayed in self.replay_alone(logs, cycles).items():
            self.assertEqual(traces[0][:cycles], replayed[:cycles], p)

    def check_alike(self, results, traces, cycles):
        for out, err in results:
            self.assertNotIn("Network out of sync", out + err)
        for n, t in enumerate(traces):
            self.assertGreaterEqual(len(t), cycles, (n, results[n][0][-1500:], results[n][1][-2000:]))
            self.assertEqual(traces[0][:cycles], t[:cycles], n)
