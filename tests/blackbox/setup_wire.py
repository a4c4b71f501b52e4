"""The network set-up's messages on the wire, for fake peers in tests and
the fuzz seeds: 416 bytes, big-endian, a payload of host records, a map
path or the options."""
import socket
import struct

SIZE = 416
VERSION = 20203
PROTOCOL = 906

FROM_CLIENT, FROM_SERVER = 1, 2
(HELLO, CONFIG, ENGINE_MISMATCH, PROTOCOL_MISMATCH, _, MAP_MISMATCH, GAME_FULL, WELCOME,
 WAITING, MAP, STATE, RESYNC, SERVER_QUIT, GOOD_BYE, SEE_YOU, GO, ARE_YOU_THERE,
 I_AM_HERE) = range(18)


def host(address="0.0.0.0", port=0, number=0, name=b""):
    """One 24-byte host record; port in host order."""
    if isinstance(name, str):
        name = name.encode()
    return (socket.inet_aton(address) + struct.pack(">HH", port, number)
            + name[:16].ljust(16, b"\0"))


def hosts(*records):
    return b"".join(records).ljust(384, b"\0")


def options(comp=(), ready=(), race=(), head=b"\0" * 8):
    def slots(values):
        return bytes(values).ljust(16, b"\0")
    return head + slots(comp) + slots(ready) + slots(race) + b"\0" * 64


def message(kind, sub, payload=b"", map_uid=0, lag=10, updates=5, count=0,
            version=VERSION, protocol=PROTOCOL):
    head = struct.pack(">BBxxIIIIIIB3x", kind, sub, version, protocol, 0, map_uid, lag,
                       updates, count)
    return head + payload[:384].ljust(384, b"\0")


def decode(data):
    """The header fields and the payload of a set-up message, or None."""
    if len(data) != SIZE or data[0] > 3:
        return None
    kind, sub, version, protocol, _, map_uid, lag, updates, count = struct.unpack(
        ">BBxxIIIIIIB3x", data[:32])
    return dict(kind=kind, sub=sub, version=version, protocol=protocol, map_uid=map_uid,
                lag=lag, updates=updates, count=count, payload=data[32:])


def host_records(payload):
    """The 16 host records of a payload: (address, port, number, name)."""
    records = []
    for i in range(16):
        r = payload[i * 24:(i + 1) * 24]
        port, number = struct.unpack(">HH", r[4:8])
        records.append((socket.inet_ntoa(r[:4]), port, number, r[8:].split(b"\0")[0].decode("latin-1")))
    return records


# What a hostile server sends a client: (name, the client's state, from the
# server or an impostor, the datagram).
def _config(count, *records):
    return message(FROM_SERVER, CONFIG, hosts(*records), count=count)


_OTHER = host("127.0.0.1", 4000, 5, "other")
_SELF = host(number=2, name="self")
_SERVER = host(number=7, name="server")

HOSTILE_TO_CLIENT = [
    ("impostor's quit", 5, False, message(FROM_SERVER, SERVER_QUIT)),
    ("impostor's welcome", 1, False, message(FROM_SERVER, WELCOME, hosts(host(number=1)))),
    ("impostor's table", 5, False, _config(3, _OTHER, _SELF, _SERVER)),
    ("impostor's go", 15, False, message(FROM_SERVER, GO)),
    ("stray game packet", 15, False, bytes([25, 4]) + b"\0" * 18),
    ("table of 0", 5, True, _config(0, _OTHER, _SELF, _SERVER)),
    ("table of 1", 5, True, _config(1, _OTHER, _SELF, _SERVER)),
    ("table of 17", 5, True, _config(17, _OTHER, _SELF, _SERVER)),
    ("table of 200", 5, True, _config(200, _OTHER, _SELF, _SERVER)),
    ("no self entry", 5, True, _config(3, _OTHER, host("127.0.0.1", 9, 2), _SERVER)),
    ("two self entries", 5, True, _config(3, host(number=4), _SELF, _SERVER)),
    ("entries alike", 5, True, _config(4, _OTHER, _SELF, host("127.0.0.1", 4000, 6), _SERVER)),
    ("player number 999", 5, True, _config(3, host("127.0.0.1", 4000, 999), _SELF, _SERVER)),
    ("welcome to slot 0", 1, True, message(FROM_SERVER, WELCOME, hosts(host(number=0)))),
    ("welcome to slot 15", 1, True, message(FROM_SERVER, WELCOME, hosts(host(number=15)))),
    ("welcome to slot 999", 1, True, message(FROM_SERVER, WELCOME, hosts(host(number=999)))),
    ("updates 0", 1, True, message(FROM_SERVER, WELCOME, hosts(host(number=1)), updates=0)),
    ("lag 300", 1, True, message(FROM_SERVER, WELCOME, hosts(host(number=1)), lag=300)),
    ("lag not whole updates", 1, True, message(FROM_SERVER, WELCOME, hosts(host(number=1)), lag=7)),
    ("lag below updates", 1, True, message(FROM_SERVER, WELCOME, hosts(host(number=1)), lag=3)),
]


def map_message(path, map_uid=0):
    return message(FROM_SERVER, MAP, path, map_uid=map_uid)


# Map paths a server names: (path bytes, safe).
MAP_PATHS = [
    (b"maps/a-b_(c).kvp", True), (b"../x", False), (b"/maps/x.kvp", False),
    (b"x.kvp", False), (b"maps//b.kvp", False), (b"maps/a b.kvp", False), (b"", False),
    (b"m" * 256, False), (b"maps/x.lua", False),
]
