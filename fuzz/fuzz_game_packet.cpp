// Game packets from a peer: a two-player network game on the orders
// scenario's map, this host playing player 0 and a peer on loopback holding
// player 1. The input is a list of datagrams, each sent from the peer's
// port or from a stranger's to the game socket and read by the network-event
// handler; after each, a few game cycles run (or the waiting for players,
// with the clock moved on, so that silent hosts time out).
// Input: chunks of a control byte, a length byte and that many bytes of
// datagram. Control: bit 0x01 a stranger sends, 0x02 the length is made
// the one the datagram's types call for, 0x04 ten seconds pass before the
// cycles, 0x08 the datagram is cut or padded to a set-up message's size;
// the high four bits are the number of cycles run after it.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "game/game.h"
#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "network/ingame.h"
#include "network/loopback.h"
#include "network/netgame.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "video/events.h"

namespace {

constexpr int MaxChunks = 24;

void Check(bool ok, const char *what)
{
	if (!ok) {
		fprintf(stderr, "fuzz: %s\n", what);
		abort();
	}
}

// The peer (player 1's host) and a stranger, both on loopback; the
// engine's game socket stays open for the whole run.
struct Sockets
{
	LoopbackPeer peer;
	LoopbackPeer stranger;
	uint16_t enginePort = 0;
};
Sockets *Net = nullptr;

void StartNetworkGame()
{
	CleanNetworkSetup();
	NetworkLag = 10;
	NetworkUpdateRate = 5;
	NetworkTimeout = 45;
	NetLocalPlayerNumber = 0;
	Hosts[0].Clear();
	Hosts[0].Host = LoopbackAddress();
	Hosts[0].Port = Net->peer.Port;
	Hosts[0].PlyNr = 1;
	Hosts[0].SetName("peer");
	NetworkHostCount = 1;
	NetworkPlayerCount = 2;
	CreateGame("scripts/scenario/orders.kvp", &Map);
}

void CheckTables()
{
	Check(NetworkHostCount >= 0 && NetworkHostCount <= 1, "host count");
	for (int i = 0; i < NetworkHostCount; ++i) {
		Check(Hosts[i].PlyNr == 1, "the peer's player");
	}
	Check(NumPlayers <= PlayerMax, "player count");
}

// The length a packet of these types must have: 12 + 8 per type up to the
// first zero.
size_t CalledForLength(const std::string &datagram)
{
	size_t n = 0;
	while (n < MaxNetworkCommands && 1 + n < datagram.size() && datagram[1 + n] != 0) {
		++n;
	}
	return PacketHeaderSize + PacketMessageSize * n;
}

void RunCycles(int cycles)
{
	for (int i = 0; i < cycles; ++i) {
		if (NetworkCycleReady) {
			RunGameCycle();
		} else {
			FrameCounter += NetworkUpdateRate + 1;
			NetworkWaitForPlayers();
		}
		CheckTables();
	}
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	FuzzStartGameHost();
	Net = new Sockets;
	Net->enginePort = OpenEngineGameSocket();
	if (GameSocket == -1 || Net->peer.Sock < 0 || Net->stranger.Sock < 0) {
		fprintf(stderr, "fuzz: no loopback sockets\n");
		abort();
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	ScriptRunString(FuzzDemoDefinitions);
	CleanPlayers();
	StartNetworkGame();
	FuzzBytes in(data, size);
	for (int chunk = 0; chunk < MaxChunks && !in.Empty(); ++chunk) {
		const uint8_t control = in.Byte();
		std::string datagram = in.Text(255);
		if (control & 0x02) {
			datagram.resize(CalledForLength(datagram));
		}
		if (control & 0x08) {
			datagram.resize(InitMessageSize);
		}
		const LoopbackPeer &from = (control & 0x01) ? Net->stranger : Net->peer;
		from.SendBytes(Net->enginePort, reinterpret_cast<const uint8_t *>(datagram.data()),
		               static_cast<int>(datagram.size()));
		while (NetSocketReady(GameSocket, 0) == 1) {
			NetworkReceive();
			CheckTables();
		}
		if (control & 0x04) {
			FrameCounter += 300;
		}
		RunCycles(control >> 4);
		Net->peer.Drain();
		Net->stranger.Drain();
	}
	EndGameCleanup();
	CleanGame();
	CleanNetworkSetup();
	NetworkPlayerCount = 0;
	SaveGameLoading = 0;
	return 0;
}
