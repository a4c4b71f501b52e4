"""What the lockstep tests share: a network game of driver engines on
loopback set up through the real set-up (a server and clients, each with a
plan of orders and a trace), and the command logs it leaves."""
import os
import re
import shutil
import time

from setup_peers import SetUpCase, free_base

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

SERVER = """
NoRandomPlacementMultiplayer()
Load("maps/net.kvp")
InitNetwork1()
NetworkMapName = "maps/net.kvp"
NetworkInitServerConnect(8)
function joined()
  local n = 0
  for i = 1, 14 do if Hosts[i].PlyNr ~= 0 then n = n + 1 end end
  return n == CLIENTS
end
if not Run(1200, joined) then print("clients missing") Exit(3) end
Run(150)
for i = CLIENTS + 1, 7 do ServerSetupState.CompOpt[i] = 2 end
NetworkServerStartGame()
GAME
"""
CLIENT = """
InitNetwork1()
NetworkSetupServerAddress("127.0.0.1")
NetworkInitClientConnect()
Run(1800, function() return GetNetworkState() == 15 end)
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
    def play(self, clients, cycles=CYCLES, extra=(), during=None, env=None):
        """Plays a game of a server and the clients; their outputs and
        traces. during(procs) runs while they play."""
        base = free_base()
        game = GAME % (SPEED, cycles)
        names = ["server"] + ["client%d" % i for i in range(clients)]
        procs = []
        for n, name in enumerate(names):
            plan = os.path.join(self.cwd, "plan-%d" % n)
            with open(plan, "w") as f:
                f.write(PLANS.get(n, OTHER_PLAN.replace("NUMBER", str(n))))
            menu = (SERVER.replace("CLIENTS", str(clients)) if n == 0 else CLIENT).replace("GAME", game)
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
            with open(os.path.join(self.cwd, "trace-%d" % n)) as f:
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

    def check_alike(self, results, traces, cycles):
        for out, err in results:
            self.assertNotIn("Network out of sync", out + err)
        for n, t in enumerate(traces):
            self.assertGreaterEqual(len(t), cycles, (n, results[n][1][-2000:]))
            self.assertEqual(traces[0][:cycles], t[:cycles], n)
