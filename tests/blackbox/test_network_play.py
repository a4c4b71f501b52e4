"""Network games set up between engines on loopback: a server and 1-7
clients agree on hosts, players and settings and start alike; the server's
time-outs for a silent client and for one that never confirms the start."""
import os
import time
import unittest

import setup_wire as w
from setup_peers import SetUpCase, free_base, game_server, hosts_of, lines, receive


class NetworkPlay(SetUpCase):
    SERVER = game_server(1200)
    # A client starts a little after the server's go has come.
    CLIENT = """
InitNetwork1()
NetworkSetupServerAddress("127.0.0.1")
NetworkInitClientConnect()
Run(1800, function() Watch() return GetNetworkState() == 15 end)
Run(45, Watch)
GAME
"""
    GAME = """
print("states " .. table.concat(States, " "))
Dump("end")
NetworkGamePrepareGameSettings()
for i = 0, 7 do
  local p = GameSettings.Presets[i]
  print(string.format("end preset %d %d %d", i, p.Type, p.Race))
end
function SinglePlayerTriggers()
  AddTrigger(function() return GameCycle() >= 2 end, function() StopGame(1) end)
end
StartMap("maps/net.kvp")
ExitNetwork1()
Exit(0)
"""

    def test_server_and_clients_agree_on_hosts_players_and_settings(self):
        for clients in (1, 3, 7):
            with self.subTest(clients=clients):
                self.play_loopback(clients)

    def play_loopback(self, clients):
        base = free_base()
        server = self.start("server", self.SERVER.replace("CLIENTS", str(clients)).replace("GAME", self.GAME),
                            base, "--srand", "1", "--trace", os.path.join(self.cwd, "trace-server"),
                            player="boss")
        self.wait_for_port(base)  # the server is first on the base port
        procs = [self.start("client%d" % i, self.CLIENT.replace("GAME", self.GAME), base, "--srand", "1",
                            "--trace", os.path.join(self.cwd, "trace-%d" % i)) for i in range(clients)]
        results = [self.finish(server, 120)] + [self.finish(p, 120) for p in procs]
        for out, err in results:
            self.assertIn("end state", out, err[-3000:])
        names = ["boss"] + ["client%d" % i for i in range(clients)]
        tables = {}
        for (out, err), name in zip(results, names):
            table = hosts_of(out, "end")
            tables[name] = sorted((table[i][2], table[i][3]) for i in range(clients + 1))
        first = tables["boss"]
        self.assertEqual(sorted(names), sorted(who for _, who in first))
        self.assertEqual(clients + 1, len(set(number for number, _ in first)))
        for name, table in tables.items():
            self.assertEqual(first, table, name)
        for out, err in results[1:]:
            states = [x.rstrip("*") for x in lines(out, "states")[0].split()]
            # Later joiners make the earlier ones resynchronise (6, back to 5).
            road = [x for i, x in enumerate(states) if x != "6" and (i == 0 or x != states[i - 1])]
            road = [x for i, x in enumerate(road) if i == 0 or x != road[i - 1]]
            self.assertEqual(["1", "2", "3", "5", "14", "15"], road, err[-2000:])
        presets = [lines(out, "end preset") for out, _ in results]
        for p in presets[1:]:
            self.assertEqual(presets[0], p)
        self.assertEqual(clients + 1, sum(1 for l in presets[0] if l.split()[1] == "5"), presets[0])
        traces = []
        for name in ["trace-server"] + ["trace-%d" % i for i in range(clients)]:
            with open(os.path.join(self.cwd, name)) as f:
                traces.append(f.readline())
        self.assertTrue(traces[0].startswith("0 "), (traces[0], results[0][0][-1500:], results[0][1][-1500:]))
        for t in traces[1:]:
            self.assertEqual(traces[0], t)

    # Time-outs of the server.

    def test_silent_client_is_pinged_then_dropped(self):
        base = free_base()
        server = self.start("server", self.server_menu(5, 600), base, player="boss")
        silent = self.fake_synced_client(base, "silent")
        talker = self.fake_synced_client(base, "talker")
        pings = 0
        stale = False
        end = time.monotonic() + 25
        while time.monotonic() < end and not stale:
            talker.sendto(w.message(w.FROM_CLIENT, w.WAITING), ("127.0.0.1", base))
            m = receive(talker, 0.3)
            if m and m["sub"] == w.ARE_YOU_THERE:
                talker.sendto(w.message(w.FROM_CLIENT, w.I_AM_HERE), ("127.0.0.1", base))
            while True:
                p = receive(silent, 0.01)
                if p is None:
                    break
                pings += p["sub"] == w.ARE_YOU_THERE
            # After the drop the talker's slot is stale: it gets the setup.
            stale = m is not None and m["sub"] == w.STATE
        server.kill()
        out, err = self.finish(server)
        self.assertTrue(stale, err)
        # Pings at 60, 65, ... 300 frames of silence, then the drop at 301.
        self.assertEqual(49, pings)
        self.assertIn("(silent) fell silent and was dropped", err)

    def test_start_goes_on_without_a_client_that_never_confirms(self):
        base = free_base()
        server = self.start("server", """
Load("maps/net.kvp")
InitNetwork1()
NetworkMapName = "maps/net.kvp"
NetworkInitServerConnect(3)
Run(900, function() return Hosts[1].PlyNr ~= 0 and Hosts[2].PlyNr ~= 0 end)
Run(30)
NetworkServerStartGame()
Dump("end")
Exit(0)
""", base, player="boss")
        mute = self.fake_synced_client(base, "mute")
        good = self.fake_synced_client(base, "good")
        go = None
        end = time.monotonic() + 70
        while time.monotonic() < end and go is None:
            m = receive(good, 0.5)
            if m and m["sub"] == w.CONFIG:
                good.sendto(w.message(w.FROM_CLIENT, w.CONFIG), ("127.0.0.1", base))
            elif m and m["sub"] == w.STATE:
                good.sendto(w.message(w.FROM_CLIENT, w.GO), ("127.0.0.1", base))
            elif m and m["sub"] == w.GO:
                go = m
            while receive(mute, 0.01) is not None:
                pass
        out, err = self.finish(server)
        self.assertIsNotNone(go, err)
        self.assertIn("mute (127.0.0.1:", err)
        table = hosts_of(out, "end")
        self.assertEqual("good", table[0][3])
        self.assertEqual("boss", table[1][3])
        self.assertEqual(2, go["count"])

if __name__ == "__main__":
    unittest.main()
