// The client side of the set-up: one tick per menu logic step sends what
// the state asks for; the server's messages move the state on. Only
// messages from the server's address and port count, and each is checked
// whole before any table changes.
#include <arpa/inet.h>
#include <cstdio>
#include <cstring>

#include "kestrovan/kestrovan.h"
#include "map/map.h"
#include "network/net_socket.h"
#include "network/network.h"
#include "network/setup_messages.h"

// One tick's send in the states that repeat a message: after `limit`
// repeats the server counts as unreachable.
struct ClientTickRow
{
	uint8_t State;
	// A negative limit never runs out. Otherwise it is compared with SetupTries, which is 0 after
	// the first send: with 47, the 49th hello brings it to 48 and the next tick gives up.
	int Limit;
	uint8_t SubType;
	// Milliseconds that must have passed since the last rate-limited send, whatever sub-type that
	// was, so a change of state does not send at once.
	unsigned long Interval;
};

// A state without a row sends nothing through the table. State 9 is dealt with before the lookup;
// 10 to 13, 16 and 17 are end states, entered together with StopClient.
static const ClientTickRow ClientTickTable[] = {
	{1, 47, SetupHello, 500},
	{2, 19, SetupWaiting, 650},
	{3, 19, SetupMap, 650},
	{4, 19, SetupMapMismatch, 650},
	{5, -1, SetupWaiting, 850}, // after the setup check, without a limit
	{6, 19, SetupResync, 450},
	{7, 19, SetupState, 450},
	{8, 9, SetupGoodBye, 100},
	{14, 49, SetupConfig, 250},
	{15, 19, SetupGo, 250}, // past the limit the state stays: the game may start
};

static const ClientTickRow *FindTickRow(int state)
{
	for (const ClientTickRow &row : ClientTickTable) {
		if (row.State == state) {
			return &row;
		}
	}
	return nullptr;
}

// Dropping the role ends the ticks and the parsing of server messages, while NetClientState keeps
// the outcome for the menus to read through GetNetworkState.
static void StopClient()
{
	SetupRole = SetupNone;
}

static CInitMessage ClientMessage(uint8_t subType)
{
	CInitMessage message;
	message.Type = MessageFromClient;
	message.SubType = subType;
	return message;
}

// Sends sub-type five times at once, not rate-limited.
static void SendToServerFiveTimes(uint8_t subType)
{
	CInitMessage message = ClientMessage(subType);
	// A datagram may be lost and nothing repeats this farewell later, hence the burst. It bypasses
	// the rate limiter, so SetupTries and the time of the last send stay as they are.
	for (int i = 0; i < 5; ++i) {
		NetworkSendICMessage(NetworkServerAddress, htons(NetworkServerPort), message);
	}
}

// Compares what the player chose with what the server last reported for this client's slot. A
// difference leads to state 7, whose tick sends LocalSetupState until the server answers with a
// new state.
void NetworkSetupStateCheck()
{
	const int slot = NetLocalHostsSlot;
	// The slot number indexes the Ready and Race arrays, so it is checked before the first access.
	if (slot < 0 || slot >= PlayerMax) {
		return;
	}
	if (LocalSetupState.Ready[slot] != ServerSetupState.Ready[slot] ||
	    LocalSetupState.Race[slot] != ServerSetupState.Race[slot]) {
		NetClientState = 7;
	}
}

void NetworkProcessClientRequest()
{
	if (SetupRole != SetupClient) {
		return;
	}
	snprintf(NetClientStatusText, sizeof(NetClientStatusText), "Connected try %d of 20", SetupTries);
	if (NetClientState == 5) {
		NetworkSetupStateCheck();
		if (NetClientState != 5) {
			// State 5 repeats its message without a limit, so SetupTries may be far above 19 here.
			// Left standing, it would make state 7 give up below before its first send.
			SetupTries = 0;
		}
	}
	// State 9 follows the server's answer to our goodbye. The see-you lets the server free the
	// slot; no reply is awaited, so the client ends at once in state 11.
	if (NetClientState == 9) {
		SendToServerFiveTimes(SetupSeeYou);
		NetClientState = 11;
		StopClient();
		return;
	}
	const ClientTickRow *row = FindTickRow(NetClientState);
	if (!row) {
		return;
	}
	if (row->Limit >= 0 && SetupTries > row->Limit) {
		// State 10 tells the menus that the server is unreachable. State 15 is kept instead,
		// because by then the final host table is in place.
		if (row->State != 15) {
			NetClientState = 10;
		}
		StopClient();
		return;
	}
	CInitMessage message = ClientMessage(row->SubType);
	switch (row->State) {
	case 1: {
		NetworkHost hosts[PlayerMax];
		// Entry 0 carries the local name, which the server copies when it assigns a slot; the
		// other entries stay zero.
		hosts[0].SetName(LocalPlayerName);
		message.SetHosts(hosts);
		snprintf(NetClientStatusText, sizeof(NetClientStatusText), "Connecting try %d of 48", SetupTries);
		break;
	}
	case 3:
	// The same identifier goes out in both cases; the sub-type tells the server whether the maps
	// match.
	case 4: message.MapUID = Map.Info.MapUID; break;
	case 7:
		message.SetState(LocalSetupState);
		message.MapUID = Map.Info.MapUID;
		break;
	default: break;
	}
	NetworkSendRateLimitedICMessage(message, row->Interval);
}

// Why a message of the server is refused; null when it may be applied.
static const char *WelcomeFault(const CInitMessage &message, const NetworkHost hosts[PlayerMax])
{
	// Entry 0 of a welcome holds the slot given to this client, not a player number. It becomes
	// NetLocalHostsSlot and indexes the tables, and slot 0 belongs to the server.
	if (hosts[0].PlyNr < 1 || hosts[0].PlyNr > PlayerMax - 2) {
		return "slot outside 1-14";
	}
	for (int i = 1; i < PlayerMax; ++i) {
		if (hosts[i].PlyNr >= PlayerMax) {
			return "player number outside 0-15";
		}
	}
	// The values are adopted for network play, so an unusable pair is refused here. A lag of 10
	// with a rate of 5 passes; 10 with 4 fails, as 10 is no multiple of 4.
	if (!NetworkLagValid(message.Lag, message.Updates)) {
		return "lag and update rate unusable";
	}
	return nullptr;
}

static const char *ResyncFault(const NetworkHost hosts[PlayerMax])
{
	for (int i = 1; i < PlayerMax; ++i) {
		if (hosts[i].PlyNr >= PlayerMax) {
			return "player number outside 0-15";
		}
	}
	return nullptr;
}

static bool SameHost(const NetworkHost &a, uint32_t host, uint16_t port)
{
	return a.Host == host && a.Port == port;
}

// The final host table: 2-16 entries, this client once as (0, 0), the
// others with their address and port, none twice, distinct player numbers
// below 16; the last entry is the server.
static const char *ConfigFault(const CInitMessage &message, const NetworkHost hosts[PlayerMax])
{
	const int count = message.HostsCount;
	// The lower bound guarantees a server entry and one more. The upper bound keeps the loops here
	// and in TakeFinalHostTable within their arrays.
	if (count < 2 || count > PlayerMax) {
		return "host count outside 2-16";
	}
	int selves = 0;
	bool seen[PlayerMax] = {};
	for (int i = 0; i < count; ++i) {
		if (hosts[i].PlyNr >= PlayerMax) {
			return "player number outside 0-15";
		}
		// The range check above must come first, since the player number is the index into seen.
		if (seen[hosts[i].PlyNr]) {
			return "player number given twice";
		}
		seen[hosts[i].PlyNr] = true;
		if (i == count - 1) {
			// Leaving here still has the server's player number checked for range and repetition,
			// but skips its address fields, which TakeFinalHostTable overwrites.
			break; // the server: its address is the sender's
		}
		if (SameHost(hosts[i], 0, 0)) {
			++selves;
			continue;
		}
		if (!hosts[i].Host || !hosts[i].Port) {
			return "host without address or port";
		}
		// The server sits in the last entry with the sender's address, so an earlier entry with
		// that address would list it twice.
		if (SameHost(hosts[i], LastPeerAddress, LastPeerPort)) {
			return "host given twice";
		}
		// Comparing with the earlier entries is enough to find each pair once. This client's own
		// (0, 0) entry cannot match, because both fields were just found to be non-zero.
		for (int j = 0; j < i; ++j) {
			if (SameHost(hosts[j], hosts[i].Host, hosts[i].Port)) {
				return "host given twice";
			}
		}
	}
	if (selves != 1) {
		return "this host not given once";
	}
	return nullptr;
}

// Expects a table that ConfigFault accepted. Rebuilds Hosts as the other clients, then the server,
// then this client. From {self 1, B 2, server 0} it makes Hosts[0] = B, Hosts[1] = server and
// Hosts[2] = self, with NetworkHostCount 2 and NetworkPlayerCount 3.
static void TakeFinalHostTable(const CInitMessage &message, const NetworkHost hosts[PlayerMax])
{
	const int count = message.HostsCount;
	NetworkHostCount = 0;
	for (int i = 0; i < count - 1; ++i) {
		if (SameHost(hosts[i], 0, 0)) {
			NetLocalPlayerNumber = hosts[i].PlyNr;
		} else {
			Hosts[NetworkHostCount++] = hosts[i];
		}
	}
	Hosts[NetworkHostCount] = hosts[count - 1];
	// The server's address and port are taken from the datagram itself, whatever its entry says.
	Hosts[NetworkHostCount].Host = LastPeerAddress;
	Hosts[NetworkHostCount].Port = LastPeerPort;
	// This client sits just past the remote hosts, so a loop up to NetworkHostCount does not meet
	// it. With 16 entries this is index 15, the last one.
	NetworkHost &self = Hosts[NetworkHostCount + 1];
	self.Clear();
	self.PlyNr = NetLocalPlayerNumber;
	self.SetName(LocalPlayerName);
	for (int i = NetworkHostCount + 2; i < PlayerMax; ++i) {
		Hosts[i].Clear();
	}
	// At this point NetworkHostCount covers the other clients alone, so the server and this client
	// make two more. The next line then counts the server as a host.
	NetworkPlayerCount = NetworkHostCount + 2;
	NetworkHostCount += 1;
}

// Slots 1-15 as the server knows them; the own slot keeps the local name.
static void TakeOtherSlots(const NetworkHost hosts[PlayerMax], bool ownNumberFromServer)
{
	for (int i = 1; i < PlayerMax; ++i) {
		if (i == NetLocalHostsSlot) {
			Hosts[i].Clear();
			Hosts[i].PlyNr = ownNumberFromServer ? hosts[i].PlyNr : i;
			Hosts[i].SetName(LocalPlayerName);
			continue;
		}
		Hosts[i].Host = hosts[i].Host;
		Hosts[i].Port = hosts[i].Port;
		Hosts[i].PlyNr = hosts[i].PlyNr;
		if (hosts[i].PlyNr) {
			Hosts[i].SetName(hosts[i].PlyName);
		}
	}
}

static void PrintVersionMismatch(const char *format, uint32_t theirs, int a, int b, int c)
{
	// A version packs three parts into decimal digits: 20203 prints as 2.2.3 and 906 as 0.9.6.
	fprintf(stderr, format, theirs / 10000, theirs / 100 % 100, theirs % 100, a, b, c,
	        AddressText(LastPeerAddress).Text, ntohs(LastPeerPort));
	fflush(stderr);
}

static void Refuse(const char *what, const char *why)
{
	fprintf(stderr, "Refused %s from %s:%d: %s\n", what, AddressText(LastPeerAddress).Text, ntohs(LastPeerPort),
	        why);
}

static void TakeMap(const CInitMessage &message)
{
	const char *path = reinterpret_cast<const char *>(message.Payload);
	// The path comes from the network, so it is checked before it is used as a string. The check
	// also proves that a terminator lies within the field, which the assignment below relies on.
	if (!IsSafeMapPath(path, MapPathSize)) {
		fprintf(stderr, "Unsecure map name!\n");
		NetClientState = 4;
		return;
	}
	NetworkMapName = path;
	// A map that is not here cannot match: the identifier in hand is that
	// of whatever map was shown before.
	if (LoadMapPresentation(KestrovanLibPath + "/" + NetworkMapName) != 0) {
		fprintf(stderr, "Kestrovan map %s not found\n", NetworkMapName.c_str());
		NetClientState = 4;
		return;
	}
	// Equal identifiers lead to state 3, which confirms the map to the server; state 4 reports the
	// mismatch instead.
	if (message.MapUID == static_cast<uint32_t>(Map.Info.MapUID)) {
		NetClientState = 3;
		SetupTries = 0;
	} else {
		NetClientState = 4;
		fprintf(stderr, "Kestrovan maps do not match (0x%08x) <-> (0x%08x)\n",
		        static_cast<unsigned>(Map.Info.MapUID), message.MapUID);
	}
}

// Used for the first state (3 to 5), a changed one (5 or 7 to 6) and the start of the game (14 to
// 15). The retry count restarts so that the next state gets its full limit.
static void TakeState(const CInitMessage &message, uint8_t next)
{
	message.GetState(ServerSetupState);
	NetClientState = next;
	SetupTries = 0;
}

void ClientParseSetupMessage(const CInitMessage &message)
{
	// LastPeerPort is in network order while NetworkServerPort is in host order, hence the
	// conversion.
	if (LastPeerAddress != NetworkServerAddress || LastPeerPort != htons(NetworkServerPort)) {
		Refuse("a set-up message", "not the server");
		return; // only the server speaks to a client
	}
	if (message.Type != MessageFromServer) {
		return;
	}
	// Handled ahead of the state checks, so a server that quits ends the set-up in whatever state
	// the client is.
	if (message.SubType == SetupServerQuit) {
		NetClientState = 13;
		StopClient();
		return;
	}
	// The answer changes no state; it refreshes the server's record of when this client last
	// spoke.
	if (message.SubType == SetupAreYouThere) {
		CInitMessage answer = ClientMessage(SetupIAmHere);
		NetworkSendICMessage(NetworkServerAddress, htons(NetworkServerPort), answer);
		return;
	}
	NetworkHost hosts[PlayerMax];
	// Decoded before the sub-type is looked at. The record count and size are fixed, so this stays
	// within the payload even when it holds a map path or a state; such values are then not used.
	message.GetHosts(hosts);
	const int state = NetClientState;
	const uint8_t sub = message.SubType;
	if (state == 1 && sub == SetupEngineMismatch) {
		PrintVersionMismatch("Incompatible Kestrovan version %d.%d.%d <-> %d.%d.%d\nfrom %s:%d\n",
		                     message.Version, 2, 2, 3);
		NetClientState = 16;
		StopClient();
	} else if (state == 1 && sub == SetupProtocolMismatch) {
		PrintVersionMismatch("Incompatible network protocol version %d.%d.%d <-> %d.%d.%d\nfrom %s:%d\n",
		                     message.ProtocolVersion, 0, 9, 6);
		NetClientState = 17;
		StopClient();
	} else if (state == 1 && sub == SetupGameFull) {
		fprintf(stderr, "Server at %s:%d is full!\n", AddressText(LastPeerAddress).Text, ntohs(LastPeerPort));
		NetClientState = 12;
		StopClient();
	} else if (state == 1 && sub == SetupWelcome) {
		if (const char *why = WelcomeFault(message, hosts)) {
			Refuse("welcome", why);
			return;
		}
		NetClientState = 2;
		SetupTries = 0;
		// Must be set before TakeOtherSlots, which uses it to tell the own slot from the others.
		NetLocalHostsSlot = hosts[0].PlyNr;
		Hosts[0].Clear();
		Hosts[0].Host = NetworkServerAddress;
		Hosts[0].Port = htons(NetworkServerPort);
		Hosts[0].SetName(hosts[0].PlyName);
		NetworkLag = message.Lag;
		NetworkUpdateRate = message.Updates;
		TakeOtherSlots(hosts, false);
	} else if (state == 2 && sub == SetupMap) {
		TakeMap(message);
	} else if (state == 3 && sub == SetupState) {
		TakeState(message, 5);
	} else if (state == 4) {
		SendToServerFiveTimes(SetupSeeYou);
		StopClient();
	} else if ((state == 5 || state == 7) && sub == SetupConfig) {
		if (const char *why = ConfigFault(message, hosts)) {
			Refuse("host table", why);
			return;
		}
		TakeFinalHostTable(message, hosts);
		NetClientState = 14;
		SetupTries = 0;
	} else if ((state == 5 || state == 7) && sub == SetupState) {
		TakeState(message, 6);
	} else if (state == 6 && sub == SetupResync) {
		if (const char *why = ResyncFault(hosts)) {
			Refuse("resync", why);
			return;
		}
		TakeOtherSlots(hosts, true);
		// Back in state 5, the next tick compares the choices again, so one made during the resync
		// is still sent.
		NetClientState = 5;
		SetupTries = 0;
	} else if (state == 8 && sub == SetupGoodBye) {
		NetClientState = 9;
		SetupTries = 0;
	} else if (state == 14 && sub == SetupState) {
		TakeState(message, 15);
	} else if (state == 15 && sub == SetupGo) {
		StopClient();
	}
}

// Called for a datagram that is no set-up message. Returns 0 to let the caller treat it as a game
// packet, 1 to drop it.
int ClientParseGamePacket()
{
	if (NetClientState != 15) {
		return 1; // no game runs yet: nothing to hand on
	}
	for (int i = 0; i < NetworkHostCount; ++i) {
		// Hosts up to NetworkHostCount are the other clients and the server, as TakeFinalHostTable
		// left them; any of them may be the first to send game data.
		if (SameHost(Hosts[i], LastPeerAddress, LastPeerPort)) {
			StopClient(); // the game has started without our go
			return 0;
		}
	}
	Refuse("a game packet", "not a host of the game");
	return 1;
}
