"""What the network set-up's black-box tests share: the test driver's engines
with a menu script of set-up frames, an eight-slot map on the demo data,
free port bases, loopback sockets and fake clients. Every wait is bounded."""
import os
import random
import shutil
import socket
import subprocess
import time

import setup_wire as w
from kvtest import DATA, EngineTestCase, engine_env

DRIVER = os.environ.get("KESTROVAN_DRIVER", "build/tests/kestrovan_driver")

# A map of eight person slots on the demo's setup file.
NET_MAP = """DefinePlayerTypes("person", "person", "person", "person", "person", "person", "person", "person")
PresentMap("Eight by the lake", 8, 12, 10, 4242)
DefineMapSetup(GetCurrentLuaPath().."/demo.kvs")
"""
MAP_UID = 4242

# What every engine's menu script shares: a frame loop that runs the
# set-up's step until a condition holds or the frames run out, and the
# tables printed as lines the tests read.
COMMON = """
SetVideoSyncSpeed(100)
function Run(frames, done)
  for i = 1, frames do
    RunSetupFrames(1)
    if done and done() then return true end
  end
  return false
end
function Dump(tag)
  print(tag .. " state " .. GetNetworkState() .. " slot " .. NetLocalHostsSlot)
  for i = 0, 15 do
    local h = Hosts[i]
    print(string.format("%s host %d %d %d %d %s", tag, i, h.Host, h.Port, h.PlyNr, h.PlyName))
  end
end
-- The states a client passes through, and the host table's changes.
States = {}
function Signature()
  local s = ""
  for i = 0, 15 do
    local h = Hosts[i]
    s = s .. h.Host .. ":" .. h.Port .. ":" .. h.PlyNr .. ":" .. h.PlyName .. ";"
  end
  return s
end
function Watch()
  local state = GetNetworkState()
  local sig = Signature()
  if state ~= LastState or sig ~= LastSig then
    table.insert(States, state .. (sig ~= LastSig and "*" or ""))
    LastState, LastSig = state, sig
  end
end
"""


def game_server(join_frames):
    """The menu script of a network game's server: it waits for CLIENTS (up
    to join_frames set-up frames), gives the set-up time to settle, closes
    the slots nobody took (the final setup goes out with the start) and
    starts, then runs GAME. The hosts take the map's slots in order, so
    that the demo's units of players 0 and 1 have their players."""
    return """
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
if not Run(%d, joined) then print("clients missing") Exit(3) end
Run(150)
for i = CLIENTS + 1, 7 do ServerSetupState.CompOpt[i] = 2 end
NetworkServerStartGame()
GAME
""" % join_frames


def free_base():
    """A port with the nine after it free for UDP on every address."""
    for _ in range(200):
        base = random.randrange(20000, 40000)
        socks = []
        try:
            for port in range(base, base + 10):
                s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                socks.append(s)
                s.bind(("0.0.0.0", port))
            return base
        except OSError:
            continue
        finally:
            for s in socks:
                s.close()
    raise RuntimeError("no free port range")


def udp_socket(port=0):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", port))
    return s


def receive(sock, timeout=5.0, sub=None):
    """The next set-up message (of the sub-type, when given) and its sender."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        sock.settimeout(max(0.01, end - time.monotonic()))
        try:
            data, peer = sock.recvfrom(2048)
        except socket.timeout:
            break
        m = w.decode(data)
        if m is not None and (sub is None or m["sub"] == sub):
            m["raw"], m["peer"] = data, peer
            return m
    return None


def lines(text, tag):
    return [l[len(tag) + 1:] for l in text.splitlines() if l.startswith(tag + " ")]


def hosts_of(text, tag):
    table = {}
    for line in lines(text, tag):
        parts = line.split(" ", 5)
        if parts[0] == "host":
            table[int(parts[1])] = (int(parts[2]), int(parts[3]), int(parts[4]),
                                    parts[5] if len(parts) > 5 else "")
    return table


class SetUpCase(EngineTestCase):
    """Engines and sockets of one test, ended and closed after it."""

    def setUp(self):
        super().setUp()
        self.procs = []
        self.socks = []

    def tearDown(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
            p.communicate()
        for s in self.socks:
            s.close()
        super().tearDown()

    def sock(self, port=0):
        s = udp_socket(port)
        self.socks.append(s)
        return s

    def engine_data(self, name, menu):
        """A copy of the demo data with the eight-slot map and a menu."""
        path = os.path.join(self.cwd, name)
        if not os.path.isdir(path):
            shutil.copytree(DATA, path)
            with open(os.path.join(path, "maps", "net.kvp"), "w") as f:
                f.write(NET_MAP)
        with open(os.path.join(path, "scripts", "guichan.lua"), "w") as f:
            f.write(COMMON + menu)
        return path

    def start(self, name, menu, base, *args, player=None, env=None):
        """An engine of the name; env holds variables to add to its environment."""
        data = self.engine_data(name, menu)
        cmd = [DRIVER, "-d", data, "-P", str(base), "-N", player or name] + list(args)
        p = subprocess.Popen(cmd, cwd=self.cwd, env=engine_env(**(env or {})), stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
        self.procs.append(p)
        return p

    def finish(self, p, timeout=90):
        self.procs.remove(p)
        try:
            out, err = p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            p.kill()
            out, err = p.communicate()
            self.fail("engine did not end: %s\n%s" % (out[-2000:], err[-2000:]))
        return out, err

    def server_menu(self, open_slots, frames):
        return """
Load("maps/net.kvp")
InitNetwork1()
NetworkMapName = "maps/net.kvp"
NetworkInitServerConnect(%d)
Run(%d)
Dump("end")
ExitNetwork1()
Exit(0)
""" % (open_slots, frames)

    def hello(self, sock, base, name):
        sock.sendto(w.message(w.FROM_CLIENT, w.HELLO, w.hosts(w.host(name=name))),
                    ("127.0.0.1", base))

    def greet(self, sock, base, name, sub, timeout=15.0):
        """Says hello until the server answers with sub (bounded)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.hello(sock, base, name)
            m = receive(sock, 0.3)
            if m is not None:
                self.assertEqual(sub, m["sub"], m)
                return m
        self.fail("no answer to hello")

    def fake_synced_client(self, base, name):
        """A fake client led through hello, map and setup; its socket."""
        sock = self.sock()
        self.greet(sock, base, name, w.WELCOME)
        sock.sendto(w.message(w.FROM_CLIENT, w.WAITING), ("127.0.0.1", base))
        self.assertIsNotNone(receive(sock, 5, w.MAP))
        sock.sendto(w.message(w.FROM_CLIENT, w.MAP, map_uid=MAP_UID), ("127.0.0.1", base))
        self.assertIsNotNone(receive(sock, 5, w.STATE))
        sock.sendto(w.message(w.FROM_CLIENT, w.WAITING), ("127.0.0.1", base))
        return sock

    def wait_for_port(self, port):
        """Until someone holds the UDP port (bounded)."""
        for _ in range(300):
            probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            try:
                probe.bind(("0.0.0.0", port))
            except OSError:
                return
            finally:
                probe.close()
            time.sleep(0.05)
        self.fail("the server never opened its port")
