"""The in-game packets on the wire, for the Python peer and the fuzz seeds:
a Cycle byte, nine type bytes, two bytes of padding, then 8 bytes for each
type up to the first zero; big-endian but for the quit's player number.
Also the table of hostile rows a peer holding player 1 of the demo's
eight-slot game sends (the black-box hostile test and the game-packet
fuzz target's seeds share it)."""
import struct

HEADER = 12
MESSAGE = 8
MAX_MESSAGES = 9

SYNC, SELECTION, QUIT, UNUSED, RESEND, CHAT, CHAT_LAST = 4, 5, 6, 7, 8, 9, 10
MOVE, ATTACK, TRAIN, RESEARCH, EXTENDED, SPELL_FIRST = 14, 17, 27, 31, 33, 34
FLUSH = 0x80
DIPLOMACY, SHARED_VISION = 0, 1


def packet(cycle, messages):
    """messages: (type, 8 data bytes) pairs, at most nine."""
    types = bytes(t for t, _ in messages).ljust(MAX_MESSAGES, b"\0")
    data = b"".join(d[:MESSAGE].ljust(MESSAGE, b"\0") for _, d in messages)
    return bytes([cycle & 0xFF]) + types + b"\0\0" + data


def decode(data):
    """(Cycle byte, [(type, data)]) of a packet of the right length, or None."""
    if len(data) < HEADER:
        return None
    n = 0
    while n < MAX_MESSAGES and data[1 + n] != 0:
        n += 1
    if len(data) != HEADER + MESSAGE * n:
        return None
    return data[0], [(data[1 + j], data[HEADER + MESSAGE * j:HEADER + MESSAGE * (j + 1)])
                     for j in range(n)]


def u16s(*values):
    return b"".join(struct.pack(">H", v & 0xFFFF) for v in values)


def command(unit, x=0, y=0, dest=0xFFFF):
    return u16s(unit, x, y, dest)


def quit_of(player):
    return b"\0\0" + struct.pack("<H", player) + b"\0" * 4


def chat(writer, text):
    return bytes([writer & 0xFF]) + text


def extended(kind, player, state, other):
    return bytes([kind, 255]) + u16s(player, state, other)


def selection(header, slots):
    """A selection packet: the header byte, then type-5 messages of four
    slots each."""
    messages = [(SELECTION, u16s(*slots[i:i + 4])) for i in range(0, len(slots), 4)]
    return bytes([header]) + packet(0, messages)[1:]


# The demo's unit slots on the eight-slot map: player 0 has the hall 0,
# worker 1, fighters 2-3; player 1 the hall 4, workers 5, fighter 6 (the
# mine is 7).
OWN_FIGHTER, OWN_HALL, FOREIGN_UNIT, EMPTY_SLOT = 6, 4, 3, 900

# Hostile rows of the peer holding player 1: (name, messages of its row for
# the cycle, how many of them the host refuses with "sent bad command").
ROWS = [
    ("quit for 999", [(UNUSED, b""), (QUIT, quit_of(999))], 1),
    ("quit for 15", [(UNUSED, b""), (QUIT, quit_of(15))], 1),
    ("quit for the live player 0", [(UNUSED, b""), (QUIT, quit_of(0))], 1),
    ("chat with writer 200", [(CHAT_LAST, chat(200, b"bad200\0"))], 1),
    ("chat in player 0's name", [(CHAT, chat(0, b"in the ")), (CHAT_LAST, chat(0, b"name\0"))], 2),
    ("diplomacy for player 0", [(EXTENDED, extended(DIPLOMACY, 0, 2, 1))], 1),
    ("diplomacy for 65535", [(EXTENDED, extended(DIPLOMACY, 0xFFFF, 2, 0))], 1),
    ("vision for player 0", [(EXTENDED, extended(SHARED_VISION, 0, 1, 1))], 1),
    ("vision for 65535", [(EXTENDED, extended(SHARED_VISION, 0xFFFF, 1, 0))], 1),
    ("move of an empty slot", [(MOVE | FLUSH, command(EMPTY_SLOT, 3, 3))], 1),
    ("move of slot 65535", [(MOVE | FLUSH, command(0xFFFF, 3, 3))], 1),
    ("move of a foreign unit", [(MOVE | FLUSH, command(FOREIGN_UNIT, 3, 3))], 1),
    ("attack by a foreign unit", [(ATTACK | FLUSH, command(FOREIGN_UNIT, 6, 5, FOREIGN_UNIT))], 1),
    ("train of unit type 999", [(TRAIN | FLUSH, command(OWN_HALL, dest=999))], 1),
    ("research 999", [(RESEARCH | FLUSH, command(OWN_HALL, 999))], 1),
    ("spell type 127", [(127, command(OWN_FIGHTER, 3, 3))], 1),
    ("move to X/Y 65535", [(MOVE | FLUSH, command(OWN_FIGHTER, 0xFFFF, 0xFFFF))], 1),
]


def damaged(cycle):
    """Datagrams that are no game packet, each with a move of the peer's own
    fighter that must never run: lengths 12 + 8n + 1 and 12 + 8n - 1, a
    header alone cut short, a set-up message's size."""
    move = packet(cycle, [(MOVE | FLUSH, command(OWN_FIGHTER, 3, 3))])
    two = packet(cycle, [(MOVE | FLUSH, command(OWN_FIGHTER, 3, 3)), (SYNC, b"")])
    return [("12 + 8n + 1", move + b"\0"), ("12 + 8n - 1", two[:-1]), ("11 bytes", move[:11]),
            ("a set-up message's size", move.ljust(416, b"\0"))]


def enemy_selections():
    """50 selection continuation packets of player 0's units."""
    return [selection(0x40 | 36, [0, 1, 2, 3] * 9) for _ in range(50)]
