// The server side of the set-up: client slots 1-14, each with its own
// state; every message is answered at the address and port it came from.
#include <SDL.h>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "map/map.h"
#include "network/net_socket.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "video/events.h"

// A slot's progress through the set-up.
enum SlotStates : uint8_t {
	SlotFree = 0,
	// The welcome is repeated for each further hello until the client's first waiting message asks
	// for the map.
	SlotWelcomed = 1,
	// The map path is repeated for each waiting message until the client confirms the map.
	SlotMapSent = 2,
	// The client has been sent the options; its next waiting message or resync shows that it
	// received them.
	SlotMapConfirmed = 3,
	SlotSynced = 5,
	// The client's knowledge is out of date. Its next waiting message is answered with the
	// options, which makes it ask for a resync.
	SlotStale = 6,
	// A goodbye or a map mismatch came in; the slot is freed by the see-you, or by
	// CheckSetupClients if that is lost.
	SlotLeaving = 8,
};

struct SlotSetupState
{
	uint8_t State = SlotFree;
	uint16_t Count = 0; // messages sent since the last state change
};
static SlotSetupState SlotSetupStates[PlayerMax];

constexpr int FirstClientSlot = 1;
// The last index is left out, which matches the range of slots the client accepts in a welcome.
constexpr int LastClientSlot = PlayerMax - 2;

void ClearSlotSetupStates()
{
	for (SlotSetupState &slot : SlotSetupStates) {
		slot = SlotSetupState();
	}
}

static CInitMessage ServerMessage(uint8_t subType)
{
	CInitMessage message;
	message.Type = MessageFromServer;
	message.SubType = subType;
	return message;
}

static void SendToSlot(int slot, CInitMessage &message)
{
	NetworkSendICMessage(Hosts[slot].Host, Hosts[slot].Port, message);
	// AcceptSetupClient reads this count to give up on a client that keeps asking for its welcome.
	++SlotSetupStates[slot].Count;
}

static void EnterState(int slot, uint8_t state)
{
	SlotSetupStates[slot].State = state;
	SlotSetupStates[slot].Count = 0;
}

// Every other client slot whose client holds the setup goes stale
// (except). A client still on its way to the map (welcomed, map sent) keeps
// its place on that road: it has no setup yet and is sent the current one
// once its map is confirmed. Made stale it would wait for its map's
// confirmation to be answered in vain, and be left out at the start.
static void MakeOthersStale(int except)
{
	for (int i = FirstClientSlot; i <= LastClientSlot; ++i) {
		const uint8_t state = SlotSetupStates[i].State;
		if (i != except && Hosts[i].PlyNr && (state == SlotMapConfirmed || state == SlotSynced)) {
			SlotSetupStates[i].State = SlotStale;
		}
	}
}

// Nothing is sent from here. A stale client gets the new options in answer to its next waiting
// message, which it repeats in the synced state.
void ResyncSyncedSlots()
{
	for (int i = FirstClientSlot; i < PlayerMax; ++i) {
		if (Hosts[i].PlyNr && SlotSetupStates[i].State == SlotSynced) {
			SlotSetupStates[i].State = SlotStale;
		}
	}
}

void NetworkServerResyncClients()
{
	if (SetupRole != SetupNone) {
		ResyncSyncedSlots();
	}
}

// The host table as the client in slot `to` gets it: the other client
// slots with their players, zeros for the free ones.
static void OtherSlots(int to, NetworkHost hosts[PlayerMax])
{
	// Entries for the receiver, slot 0 and free slots are not written, so the caller has to pass a
	// zeroed table.
	for (int i = FirstClientSlot; i <= LastClientSlot; ++i) {
		if (i != to && Hosts[i].PlyNr) {
			hosts[i] = Hosts[i];
		}
	}
}

static void SendSetupState(int slot)
{
	CInitMessage message = ServerMessage(SetupState);
	message.SetState(ServerSetupState);
	message.MapUID = Map.Info.MapUID;
	SendToSlot(slot, message);
}

// A negative slot asks for a free one for a new client; a slot from FindClientSlot repeats the
// welcome for a client whose first one may have been lost.
void AcceptSetupClient(int slot, const CInitMessage &message)
{
	if (slot < 0) {
		for (int a = FirstClientSlot; a <= LastClientSlot; ++a) {
			// A slot is free when its option leaves it to a person and no client holds it. Slots
			// set to computer or closed are passed over.
			if (ServerSetupState.CompOpt[a] == 0 && !Hosts[a].PlyNr) {
				slot = a;
				break;
			}
		}
		if (slot < 0) {
			CInitMessage full = ServerMessage(SetupGameFull);
			// The peer has no slot, so the answer goes straight to the sender and is not counted.
			NetworkSendICMessage(LastPeerAddress, LastPeerPort, full);
			return;
		}
		NetworkHost sent[PlayerMax];
		message.GetHosts(sent);
		Hosts[slot].Clear();
		Hosts[slot].Host = LastPeerAddress;
		Hosts[slot].Port = LastPeerPort;
		// A non-zero player number marks the slot as taken, which works because client slots start
		// at 1.
		Hosts[slot].PlyNr = slot;
		Hosts[slot].SetName(sent[0].PlyName);
		EnterState(slot, SlotWelcomed);
	}
	ServerSetupState.LastFrame[slot] = FrameCounter;

	NetworkHost hosts[PlayerMax];
	// In a welcome, entry 0 tells the client its own slot and the server's name.
	hosts[0].PlyNr = slot;
	hosts[0].SetName(LocalPlayerName);
	OtherSlots(slot, hosts);
	CInitMessage welcome = ServerMessage(SetupWelcome);
	welcome.SetHosts(hosts);
	SendToSlot(slot, welcome);
	// The 49th message sent without a change of state brings the count past 48 and frees the slot.
	if (SlotSetupStates[slot].Count > 48) {
		RemoveSetupClient(slot);
	}
}

void RemoveSetupClient(int slot)
{
	Hosts[slot].Clear();
	SlotSetupStates[slot] = SlotSetupState();
	ServerSetupState.LastFrame[slot] = 0;
	ServerSetupState.Race[slot] = 0;
	ServerSetupState.Ready[slot] = 0;
	// The remaining clients still list this player; going stale makes them fetch the new options
	// and host table.
	MakeOthersStale(slot);
}

static int FindClientSlot()
{
	for (int i = FirstClientSlot; i <= LastClientSlot; ++i) {
		// Address and port together identify a client, so two clients behind one address keep
		// separate slots.
		if (Hosts[i].PlyNr && Hosts[i].Host == LastPeerAddress && Hosts[i].Port == LastPeerPort) {
			return i;
		}
	}
	return -1;
}

static void AnswerMismatch(const char *format, uint32_t theirs, int a, int b, int c, uint8_t subType)
{
	fprintf(stderr, format, theirs / 10000, theirs / 100 % 100, theirs % 100, a, b, c,
	        AddressText(LastPeerAddress).Text, ntohs(LastPeerPort));
	fflush(stderr);
	CInitMessage answer = ServerMessage(subType);
	NetworkSendICMessage(LastPeerAddress, LastPeerPort, answer);
}

void ServerParseSetupMessage(const CInitMessage &message)
{
	// Both versions are checked before the slot lookup, so a peer that does not match takes no
	// slot.
	if (message.Version != SetupEngineVersion) {
		AnswerMismatch("Incompatible Kestrovan version %d.%d.%d <-> %d.%d.%d\nfrom %s:%d\n", message.Version, 2,
		               2, 3, SetupEngineMismatch);
		return;
	}
	if (message.ProtocolVersion != SetupProtocolVersion) {
		AnswerMismatch("Incompatible network protocol version %d.%d.%d <-> %d.%d.%d\nfrom %s:%d\n",
		               message.ProtocolVersion, 0, 9, 6, SetupProtocolMismatch);
		return;
	}
	const int i = FindClientSlot();
	if (i < 0) {
		if (message.SubType == SetupHello) {
			// An unknown sender can do nothing but say hello; other sub-types are ignored without
			// an answer.
			AcceptSetupClient(-1, message);
		}
		return;
	}
	SlotSetupState &slot = SlotSetupStates[i];
	switch (message.SubType) {
	case SetupHello:
		ServerSetupState.LastFrame[i] = FrameCounter;
		AcceptSetupClient(i, message);
		return;
	case SetupWaiting:
		ServerSetupState.LastFrame[i] = FrameCounter;
		switch (slot.State) {
		case SlotWelcomed:
			// The first waiting message proves that the welcome arrived. Falling through sends the
			// map at once instead of at the client's next repeat.
			EnterState(i, SlotMapSent);
			[[fallthrough]];
		case SlotMapSent: {
			CInitMessage map = ServerMessage(SetupMap);
			map.SetMapPath(NetworkMapName);
			map.MapUID = Map.Info.MapUID;
			SendToSlot(i, map);
			break;
		}
		case SlotMapConfirmed:
			EnterState(i, SlotSynced);
			// The others learn of the newcomer this way, since their next resync brings a table
			// that includes it.
			MakeOthersStale(i);
			break;
		case SlotSynced: slot.Count = 0; break;
		case SlotStale: SendSetupState(i); break;
		default: break;
		}
		return;
	case SetupMap:
		ServerSetupState.LastFrame[i] = FrameCounter;
		if (slot.State == SlotMapSent) {
			EnterState(i, SlotMapConfirmed);
			SendSetupState(i);
		} else if (slot.State == SlotMapConfirmed) {
			// The confirmation came again, so the first state was probably lost and is sent once
			// more.
			SendSetupState(i);
		}
		return;
	case SetupState:
		ServerSetupState.LastFrame[i] = FrameCounter;
		if (slot.State == SlotMapConfirmed || slot.State == SlotSynced) {
			slot.Count = 0;
			ServerSetup wanted;
			message.GetState(wanted);
			// Just the sender's own two entries are taken from its record, so a client cannot
			// change the game's options or another player's choices.
			ServerSetupState.Ready[i] = wanted.Ready[i];
			ServerSetupState.Race[i] = wanted.Race[i];
			// With -1 the sender goes stale too. It receives the new state right below, asks for a
			// resync and becomes synced again by that.
			MakeOthersStale(-1);
			SendSetupState(i);
		} else if (slot.State == SlotStale) {
			SendSetupState(i);
		}
		return;
	case SetupResync:
		ServerSetupState.LastFrame[i] = FrameCounter;
		if (slot.State == SlotMapConfirmed || slot.State == SlotStale) {
			EnterState(i, SlotSynced);
		}
		// This is a separate test so that a slot just made synced gets its answer, and so does one
		// that repeats the request because the answer was lost.
		if (slot.State == SlotSynced) {
			NetworkHost hosts[PlayerMax];
			OtherSlots(i, hosts);
			CInitMessage resync = ServerMessage(SetupResync);
			resync.SetHosts(hosts);
			SendToSlot(i, resync);
		}
		return;
	case SetupMapMismatch:
	case SetupGoodBye: {
		ServerSetupState.LastFrame[i] = FrameCounter;
		// A repeated goodbye is answered again but does not restart the count.
		if (slot.State != SlotLeaving) {
			EnterState(i, SlotLeaving);
		}
		CInitMessage bye = ServerMessage(SetupGoodBye);
		SendToSlot(i, bye);
		return;
	}
	case SetupSeeYou:
		ServerSetupState.LastFrame[i] = FrameCounter;
		// Without a goodbye or a mismatch before it, a see-you leaves the slot as it is.
		if (slot.State == SlotLeaving) {
			RemoveSetupClient(i);
		}
		return;
	case SetupIAmHere: ServerSetupState.LastFrame[i] = FrameCounter; return;
	default: return;
	}
}

void CheckSetupClients()
{
	// Silence in a running game is not judged by these set-up records.
	if (GameRunning) {
		return;
	}
	for (int i = FirstClientSlot; i <= LastClientSlot; ++i) {
		if (!Hosts[i].PlyNr || !Hosts[i].Host || !Hosts[i].Port) {
			continue;
		}
		// The unsigned difference stays right when the frame counter wraps around.
		const uint32_t silence = static_cast<uint32_t>(FrameCounter) - ServerSetupState.LastFrame[i];
		if (silence > 300) {
			// The message must come before the removal, which clears the address and name it
			// prints.
			fprintf(stderr, "Client %s:%d (%s) fell silent and was dropped\n", AddressText(Hosts[i].Host).Text,
			        ntohs(Hosts[i].Port), Hosts[i].PlyName);
			RemoveSetupClient(i);
		} else if (silence > 59 && silence % 5 == 0) {
			CInitMessage ping = ServerMessage(SetupAreYouThere);
			// Sent directly instead of through SendToSlot, so pings do not add to the slot's
			// count.
			NetworkSendICMessage(Hosts[i].Host, Hosts[i].Port, ping);
		}
	}
}
