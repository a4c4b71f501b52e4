"""The network set-up on loopback against fake peers in Python: the engine's
hello and welcome on the wire, a game full, hostile servers and impostors,
map paths. Engines are the test driver's; ports are found free at run
time."""
import os
import socket
import struct
import time
import unittest

import setup_wire as w
from setup_peers import MAP_UID, SetUpCase, free_base, hosts_of, lines, receive


class NetworkSetUp(SetUpCase):
    # The engine as server, fake clients in Python.

    def test_hello_is_welcomed_with_the_servers_lag_or_told_the_game_is_full(self):
        base = free_base()
        # Lag 7 rounds down to one update of 5.
        server = self.start("server", self.server_menu(2, 240), base, "-L", "7", "-U", "5",
                            player="boss")
        alpha = self.sock()
        welcome = self.greet(alpha, base, "alpha", w.WELCOME)
        raw = welcome["raw"]
        self.assertEqual(416, len(raw))
        self.assertEqual(w.FROM_SERVER, raw[0])
        self.assertEqual(20203, struct.unpack(">I", raw[4:8])[0])
        self.assertEqual(906, struct.unpack(">I", raw[8:12])[0])
        self.assertEqual((5, 5), (welcome["lag"], welcome["updates"]))
        records = w.host_records(welcome["payload"])
        self.assertEqual((1, "boss"), records[0][2:])
        # Slot 1 is the only open one.
        beta = self.sock()
        full = self.greet(beta, base, "beta", w.GAME_FULL)
        self.assertEqual(0, full["map_uid"])
        # Alpha goes on: waiting brings the map.
        alpha.sendto(w.message(w.FROM_CLIENT, w.WAITING), ("127.0.0.1", base))
        m = receive(alpha, 5, w.MAP)
        self.assertIsNotNone(m)
        self.assertEqual(b"maps/net.kvp", m["payload"].split(b"\0")[0])
        self.assertEqual(MAP_UID, m["map_uid"])
        server.kill()
        out, err = self.finish(server)

    def test_engine_client_hello_on_the_wire(self):
        base = free_base()
        fake = self.sock(base)  # the fake server holds the base port
        client = self.start("client", """
InitNetwork1()
NetworkSetupServerAddress("127.0.0.1")
NetworkInitClientConnect()
Run(300, function() return GetNetworkState() ~= 1 end)
Dump("end")
Exit(0)
""", base, player="a-very-long-client-name")
        m = receive(fake, 15, w.HELLO)
        self.assertIsNotNone(m, "no hello")
        raw = m["raw"]
        self.assertEqual(416, len(raw))
        self.assertEqual((1, 0), (raw[0], raw[1]))
        self.assertEqual(20203, struct.unpack(">I", raw[4:8])[0])
        self.assertEqual(906, struct.unpack(">I", raw[8:12])[0])
        self.assertEqual("a-very-long-cli", w.host_records(m["payload"])[0][3])
        # The engine took the next port of its range.
        self.assertEqual(base + 1, m["peer"][1])
        fake.sendto(w.message(w.FROM_SERVER, w.GAME_FULL), m["peer"])
        out, err = self.finish(client)
        self.assertIn("end state 12 ", out)
        self.assertIn("Server at 127.0.0.1:%d is full!" % base, err)

    # ----------------------------------------------------------------------
    # A hostile server against the engine as client.

    CLIENT_MENU = """
InitNetwork1()
NetworkSetupServerAddress("127.0.0.1")
NetworkInitClientConnect()
Run(%d, function() Watch() return GetNetworkState() == %d end)
Watch()
Run(10, Watch)
print("states " .. table.concat(States, " "))
Dump("end")
Exit(0)
"""

    def welcomed(self, fake, name="client", frames=600, until=14):
        """Starts an engine client and welcomes it; its address."""
        self.client = self.start(name, self.CLIENT_MENU % (frames, until), self.base)
        m = receive(fake, 15, w.HELLO)
        self.assertIsNotNone(m, "no hello")
        peer = m["peer"]
        fake.sendto(w.message(w.FROM_SERVER, w.WELCOME,
                              w.hosts(w.host(number=1, name="fake"),
                                      w.host(), w.host("127.0.0.1", 4000, 2, "other"))), peer)
        self.assertIsNotNone(receive(fake, 5, w.WAITING))
        return peer

    def synced(self, fake):
        peer = self.welcomed(fake)
        fake.sendto(w.map_message(b"maps/net.kvp", MAP_UID), peer)
        self.assertIsNotNone(receive(fake, 5, w.MAP), "the map was not confirmed")
        fake.sendto(w.message(w.FROM_SERVER, w.STATE, w.options()), peer)
        self.assertIsNotNone(receive(fake, 5, w.WAITING))
        return peer

    def test_hostile_server_and_impostors_change_nothing(self):
        self.base = free_base()
        fake = self.sock(self.base)
        impostor = self.sock()
        peer = self.synced(fake)
        rows = [r for r in w.HOSTILE_TO_CLIENT if r[1] == 5]
        for name, state, from_server, data in rows:
            (fake if from_server else impostor).sendto(data, peer)
            time.sleep(0.05)
        fake.sendto(w._config(3, w._OTHER, w._SELF, w._SERVER), peer)
        out, err = self.finish(self.client)
        states = lines(out, "states")[0].split()
        # 1, 2 (hosts), 3, 5, then straight to 14 with the final table.
        self.assertEqual(["1*", "2*", "3", "5", "14*"], states, err)
        self.assertEqual(len(rows), err.count("Refused "), err)
        table = hosts_of(out, "end")
        loopback = struct.unpack("=I", socket.inet_aton("127.0.0.1"))[0]
        self.assertEqual((loopback, socket.htons(4000), 5, "other"), table[0])
        self.assertEqual(7, table[1][2])
        self.assertEqual((0, 0, 2, "client"), table[2])

    def test_hostile_welcomes_are_refused(self):
        self.base = free_base()
        fake = self.sock(self.base)
        impostor = self.sock()
        self.client = self.start("client", self.CLIENT_MENU % (300, 2), self.base)
        m = receive(fake, 15, w.HELLO)
        peer = m["peer"]
        rows = [r for r in w.HOSTILE_TO_CLIENT if r[1] == 1]
        for name, state, from_server, data in rows:
            (fake if from_server else impostor).sendto(data, peer)
            time.sleep(0.05)
        fake.sendto(w.message(w.FROM_SERVER, w.WELCOME, w.hosts(w.host(number=3, name="fake"))), peer)
        out, err = self.finish(self.client)
        self.assertEqual(["1*", "2*"], lines(out, "states")[0].split(), err)
        self.assertEqual(len(rows), err.count("Refused "), err)
        self.assertIn("end state 2 slot 3", out)

    def test_started_client_ignores_strangers_packets(self):
        self.base = free_base()
        fake = self.sock(self.base)
        impostor = self.sock()
        self.client = self.start("client", self.CLIENT_MENU % (300, 99), self.base)
        m = receive(fake, 15, w.HELLO)
        peer = m["peer"]
        fake.sendto(w.message(w.FROM_SERVER, w.WELCOME, w.hosts(w.host(number=1, name="fake"))), peer)
        receive(fake, 5, w.WAITING)
        fake.sendto(w.map_message(b"maps/net.kvp", MAP_UID), peer)
        receive(fake, 5, w.MAP)
        fake.sendto(w.message(w.FROM_SERVER, w.STATE, w.options()), peer)
        receive(fake, 5, w.WAITING)
        fake.sendto(w._config(2, w._SELF, w._SERVER), peer)
        receive(fake, 5, w.CONFIG)
        fake.sendto(w.message(w.FROM_SERVER, w.STATE, w.options()), peer)
        self.assertIsNotNone(receive(fake, 5, w.GO))
        impostor.sendto(bytes([25, 4]) + b"\0" * 18, peer)
        impostor.sendto(w.message(w.FROM_SERVER, w.GO), peer)
        time.sleep(0.3)
        self.assertIsNotNone(receive(fake, 5, w.GO), "the client stopped for a stranger")
        fake.sendto(bytes([25, 4]) + b"\0" * 18, peer)  # the server has started
        out, err = self.finish(self.client)
        self.assertEqual(["1*", "2*", "3", "5", "14*", "15"], lines(out, "states")[0].split(), err)
        self.assertEqual(2, err.count("Refused "), err)

    def test_map_paths_outside_the_maps_folder_are_refused(self):
        self.base = free_base()
        for path, safe in w.MAP_PATHS:
            with self.subTest(path=path[:40]):
                fake = self.sock(self.base)
                peer = self.welcomed(fake, frames=150, until=4)
                fake.sendto(w.map_message(path, MAP_UID), peer)
                out, err = self.finish(self.client)
                self.socks.remove(fake)
                fake.close()
                self.assertIn("end state 4 ", out)
                self.assertEqual(not safe, "Unsecure map name!\n" in err, err)
                if safe:
                    # The name passes; no such map is here, which is no match.
                    self.assertIn("Kestrovan map %s not found" % path.decode(), err)



if __name__ == "__main__":
    unittest.main()
