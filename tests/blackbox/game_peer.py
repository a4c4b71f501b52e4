"""A Python peer of a network game: it joins a driver engine's game through
the real set-up as a client, then keeps step with the server in lockstep:
for every packet of the server's it sends its own row for the same cycle
(the server's sync message echoed, or an entry that runs nothing), answers
resend requests, and may put rows and datagrams of its own in their place.
Every wait is bounded."""
import socket
import time

import game_wire as g
import setup_wire as w
from setup_peers import receive


class GamePeer:
    def __init__(self, case, base, name="peer"):
        self.case = case
        self.base = base
        self.name = name
        self.sock = None
        self.player = None
        self.received = []      # (full cycle, [(type, data)]) of the server's packets
        self.sent = {}          # cycle byte -> (full cycle, our row's datagram)
        self.done = set()       # full cycles our row went out for
        self.resent = set()     # full cycles whose row was asked for again
        self.hostile_cycles = set()
        self.rows = {}          # full cycle -> messages of our row in place of keeping step
        self.extra = {}         # full cycle -> datagrams sent after our row
        self.strangers = {}     # full cycle -> datagrams sent from another port after it
        self.stranger = case.sock()
        self.cycle = 0

    def join(self, timeout=60.0):
        """Through hello, map and setup to the start: the final host table
        confirmed, the setup confirmed, the go."""
        self.sock = self.case.fake_synced_client(self.base, self.name)
        server = ("127.0.0.1", self.base)
        end = time.monotonic() + timeout
        state = "synced"
        last_wait = 0.0
        while time.monotonic() < end:
            now = time.monotonic()
            if state == "synced" and now - last_wait > 0.85:
                self.sock.sendto(w.message(w.FROM_CLIENT, w.WAITING), server)
                last_wait = now
            self.sock.settimeout(0.1)
            try:
                data, _ = self.sock.recvfrom(2048)
            except socket.timeout:
                continue
            m = w.decode(data)
            if m is None:
                # The server plays already: the go was lost on the way.
                if state == "started" and g.decode(data) is not None:
                    self.handle(data)
                    return
                continue
            if m["sub"] == w.ARE_YOU_THERE:
                self.sock.sendto(w.message(w.FROM_CLIENT, w.I_AM_HERE), server)
            elif m["sub"] == w.CONFIG:
                for address, port, number, _ in w.host_records(m["payload"])[:m["count"] - 1]:
                    if address == "0.0.0.0" and port == 0:
                        self.player = number
                state = "table"
                self.sock.sendto(w.message(w.FROM_CLIENT, w.CONFIG), server)
            elif m["sub"] == w.STATE and state in ("table", "started"):
                state = "started"
                self.sock.sendto(w.message(w.FROM_CLIENT, w.GO), server)
            elif m["sub"] == w.GO and state == "started":
                return
        self.case.fail("the peer was never started")

    def expand(self, byte):
        """The full cycle of a Cycle byte, nearest to the last one seen."""
        n = (self.cycle & ~0xFF) + byte
        if n > self.cycle + 128:
            n -= 256
        elif n < self.cycle - 128:
            n += 256
        return n

    def send_row(self, cycle, server_messages):
        """Our row for the cycle, then the datagrams planned after it (so
        that one wrongly taken would stand in the row)."""
        if cycle in self.rows:
            messages = self.rows.pop(cycle)
            self.hostile_cycles.add(cycle)
        elif len(server_messages) == 1 and server_messages[0][0] == g.SYNC:
            messages = server_messages
        else:
            messages = [(g.UNUSED, b"")]
        data = g.packet(cycle, messages)
        self.sent[cycle & 0xFF] = (cycle, data)
        self.sock.sendto(data, ("127.0.0.1", self.base))
        for d in self.extra.pop(cycle, ()):
            self.sock.sendto(d, ("127.0.0.1", self.base))
        for d in self.strangers.pop(cycle, ()):
            self.stranger.sendto(d, ("127.0.0.1", self.base))

    def handle(self, data):
        """One datagram of the server's; False once the server has quit."""
        p = g.decode(data)
        if p is None:
            return True
        byte, messages = p
        if not messages or messages[0][0] == g.SELECTION:
            return True
        if messages[0][0] == g.RESEND:
            if byte in self.sent:
                cycle, row = self.sent[byte]
                self.resent.add(cycle)
                self.sock.sendto(row, ("127.0.0.1", self.base))
            return True
        cycle = self.expand(byte)
        if len(messages) == 1 and messages[0][0] == g.QUIT:
            return False
        self.cycle = max(self.cycle, cycle)
        self.received.append((cycle, messages))
        if cycle not in self.done:
            self.done.add(cycle)
            self.send_row(cycle, messages)
        return True

    def keep_step(self, timeout=120.0, quiet=5.0):
        """Plays until the server quits, falls quiet or the time is up."""
        end = time.monotonic() + timeout
        heard = time.monotonic()
        while time.monotonic() < end and time.monotonic() - heard < quiet:
            self.sock.settimeout(0.2)
            try:
                data, _ = self.sock.recvfrom(2048)
            except socket.timeout:
                continue
            heard = time.monotonic()
            if not self.handle(data):
                return
