// The set-up message codec, the set-up's module state, the rate-limited
// sends and the set-up functions the network menus call.
#include "network/setup_messages.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "network/net_socket.h"
#include "network/network.h"
#include "video/ticks.h"

// Decides who handles a datagram in ParseSetupPacket and whether the client's tick runs at all.
int SetupRole = SetupNone;
uint8_t NetClientState = 0;
int NetLocalHostsSlot = 0;
uint32_t NetworkServerAddress = 0;
int NetworkServerPort = 6660;
std::string NetworkServerText;
std::string NetworkMapName;
int NetworkHostCount = 0;
// Repeats of the current sub-type after its first send. The client compares it with the limit of
// its state and resets it on most changes of state.
int SetupTries = 0;
NetworkHost Hosts[PlayerMax];
ServerSetup ServerSetupState;
// What the local player has chosen; NetworkSetupStateCheck compares it with ServerSetupState to
// find choices the server does not yet know.
ServerSetup LocalSetupState;
int NetworkTimeout = 45;
char NetClientStatusText[32] = {};

// The rate limiter's memory.
static uint8_t LastSentSubType = SetupServerQuit;
// One time stamp is shared by all rate-limited sub-types.
static unsigned long LastSendTicks = 0;

void NetworkHost::SetName(const char *name)
{
	// Zeroing the whole field first terminates the name and leaves no old bytes to be sent. A null
	// name gives an empty one.
	memset(PlyName, 0, sizeof(PlyName));
	if (name) {
		memcpy(PlyName, name, strnlen(name, sizeof(PlyName) - 1));
	}
}

// Big-endian fields of the wire.
static void Put32(uint8_t *at, uint32_t value)
{
	at[0] = value >> 24;
	at[1] = value >> 16;
	at[2] = value >> 8;
	at[3] = value;
}
static uint32_t Get32(const uint8_t *at)
{
	return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

// Sixteen records of 24 bytes fill the 384-byte payload exactly.
constexpr int HostRecordSize = 24;

void CInitMessage::SetHosts(const NetworkHost hosts[PlayerMax])
{
	for (int i = 0; i < PlayerMax; ++i) {
		uint8_t *at = Payload + i * HostRecordSize;
		memcpy(at, &hosts[i].Host, 4); // already in network order
		memcpy(at + 4, &hosts[i].Port, 2);
		// The port is already in network order and is copied as it is, but PlyNr is a host-order
		// value and is split high byte first: 3 becomes the bytes 0 and 3.
		at[6] = hosts[i].PlyNr >> 8;
		at[7] = hosts[i].PlyNr & 0xff;
		memcpy(at + 8, hosts[i].PlyName, 16);
		at[8 + 15] = '\0';
	}
}

void CInitMessage::GetHosts(NetworkHost hosts[PlayerMax]) const
{
	for (int i = 0; i < PlayerMax; ++i) {
		const uint8_t *at = Payload + i * HostRecordSize;
		memcpy(&hosts[i].Host, at, 4);
		memcpy(&hosts[i].Port, at + 4, 2);
		hosts[i].PlyNr = uint16_t(at[6] << 8 | at[7]);
		memcpy(hosts[i].PlyName, at + 8, 16);
		hosts[i].PlyName[15] = '\0'; // a peer's name ends within the field
	}
}

void CInitMessage::SetState(const ServerSetup &state)
{
	// The record is copied as it lies in memory, without converting its 32-bit LastFrame values to
	// network order.
	memcpy(Payload, &state, sizeof(state));
}

void CInitMessage::GetState(ServerSetup &state) const
{
	memcpy(&state, Payload, sizeof(state));
}

void CInitMessage::SetMapPath(const std::string &path)
{
	// Bytes past the 256-byte path field are not touched. A path of 256 bytes or more fills the
	// field without a terminator, and IsSafeMapPath then refuses it at the receiver.
	memset(Payload, 0, MapPathSize);
	memcpy(Payload, path.data(), std::min<size_t>(path.size(), MapPathSize));
}

void EncodeInitMessage(const CInitMessage &message, uint8_t out[InitMessageSize])
{
	// Bytes 2-3, 12-15 and 29-31 are assigned no field, so clearing the buffer sends them as zeros
	// instead of stack contents.
	memset(out, 0, InitMessageSize);
	out[0] = message.Type;
	out[1] = message.SubType;
	Put32(out + 4, message.Version);
	Put32(out + 8, message.ProtocolVersion);
	Put32(out + 16, message.MapUID);
	Put32(out + 20, message.Lag);
	Put32(out + 24, message.Updates);
	out[28] = message.HostsCount;
	memcpy(out + 32, message.Payload, InitPayloadSize);
}

bool DecodeInitMessage(const void *buffer, int length, CInitMessage &message)
{
	const uint8_t *in = static_cast<const uint8_t *>(buffer);
	// The length is tested first, so a short or empty datagram is refused before its first byte is
	// read.
	if (length != InitMessageSize || in[0] > 3) {
		return false;
	}
	message.Type = in[0];
	message.SubType = in[1];
	message.Version = Get32(in + 4);
	message.ProtocolVersion = Get32(in + 8);
	message.MapUID = Get32(in + 16);
	message.Lag = Get32(in + 20);
	message.Updates = Get32(in + 24);
	message.HostsCount = in[28];
	memcpy(message.Payload, in + 32, InitPayloadSize);
	return true;
}

bool NetworkLagValid(long lag, long updates)
{
	// The rate is tested first because it is the divisor further on. Lag 120 with rate 5 passes
	// with a sum of 125; lag 125 with rate 5 fails with 130.
	return updates >= 1 && lag >= updates && lag % updates == 0 && lag + updates <= 127;
}

static bool EndsWith(const std::string &text, const char *end)
{
	const size_t n = strlen(end);
	return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool IsSafeMapPath(const char *raw, size_t size)
{
	// strnlen stops at the end of the field, so a missing terminator shows up as length equal to
	// size and no byte beyond is read.
	const size_t length = strnlen(raw, size);
	if (length == size || length == 0) {
		return false; // unterminated within the field, or empty
	}
	const std::string path(raw, length);
	for (char c : path) {
		const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
		                     strchr("()-._/", c);
		if (!allowed) {
			return false;
		}
	}
	// The prefix keeps the path relative and under maps/, and refusing \"..\" keeps it from
	// climbing out: \"maps/a.kvp\" passes, \"maps/../a.kvp\" does not.
	return path.compare(0, 5, "maps/") == 0 && path.find("..") == std::string::npos &&
	       path.find("//") == std::string::npos && (EndsWith(path, ".kvp") || EndsWith(path, ".kvp.gz"));
}

void NetworkSendICMessage(uint32_t address, uint16_t port, CInitMessage &message)
{
	// Stamping here overwrites whatever the caller set in these four fields. It is also how a
	// welcome comes to carry the server's lag and update rate.
	message.Version = SetupEngineVersion;
	message.ProtocolVersion = SetupProtocolVersion;
	message.Lag = NetworkLag;
	message.Updates = NetworkUpdateRate;
	uint8_t wire[InitMessageSize];
	EncodeInitMessage(message, wire);
	NetSendUDP(GameSocket, address, port, wire, InitMessageSize);
}

void NetworkSendRateLimitedICMessage(CInitMessage &message, unsigned long interval)
{
	const unsigned long now = GetTicks();
	// The unsigned difference stays right when the tick counter wraps around.
	if (now - LastSendTicks < interval) {
		return;
	}
	// A call held back by the interval returned above, so SetupTries counts messages sent, not
	// ticks.
	if (message.SubType == LastSentSubType) {
		++SetupTries;
	} else {
		SetupTries = 0;
		LastSentSubType = message.SubType;
	}
	LastSendTicks = now;
	NetworkSendICMessage(NetworkServerAddress, htons(NetworkServerPort), message);
}

int NetworkSetupServerAddress(const std::string &host)
{
	const uint32_t address = NetResolveHost(host.c_str());
	// All bits set is the resolver's failure value. The previous server address is then left in
	// place and 1 is returned.
	if (address == 0xffffffffu) {
		return 1;
	}
	NetworkServerAddress = address;
	NetworkServerText = AddressText(address).Text;
	return 0;
}

static void ClearHosts()
{
	for (NetworkHost &host : Hosts) {
		host.Clear();
	}
}

void NetworkInitClientConnect()
{
	SetupRole = SetupClient;
	// Counting from now delays the first hello by its full interval.
	LastSendTicks = GetTicks();
	NetClientState = 1;
	NetworkServerPort = NetworkPort;
	// The client's tick does not send this sub-type, so the first hello counts as new and starts
	// SetupTries at 0.
	LastSentSubType = SetupServerQuit;
	SetupTries = 0;
	ClearHosts();
	ServerSetupState.Clear();
	LocalSetupState.Clear();
}

void NetworkInitServerConnect(int openSlots)
{
	SetupRole = SetupServer;
	ClearHosts();
	ClearSlotSetupStates();
	Hosts[0].SetName(LocalPlayerName);
	ServerSetupState.Clear();
	LocalSetupState.Clear();
	// Slots from openSlots to 14 are given to the computer, and AcceptSetupClient passes over
	// them: with 4, clients may take slots 1 to 3. A negative openSlots changes none.
	for (int i = openSlots; i >= 0 && i < PlayerMax - 1; ++i) {
		ServerSetupState.CompOpt[i] = 1;
	}
}

void NetworkDetachFromServer()
{
	// The following ticks send goodbyes until the server answers or the limit runs out, so the
	// client's role has to stay for now.
	NetClientState = 8;
	SetupTries = 0;
}

void NetworkExitClientConnect()
{
	NetworkPlayerCount = 0;
	SetupRole = SetupNone;
}

void NetworkServerQuit()
{
	CInitMessage message;
	message.Type = MessageFromServer;
	message.SubType = SetupServerQuit;
	for (int i = 1; i < PlayerMax; ++i) {
		if (Hosts[i].PlyNr) {
			// Sent five times since a datagram may be lost and no later message follows. This must
			// precede the re-initialisation below, which clears the addresses.
			for (int n = 0; n < 5; ++n) {
				NetworkSendICMessage(Hosts[i].Host, Hosts[i].Port, message);
			}
		}
	}
	NetworkInitServerConnect(0);
	// Must come last, because NetworkInitServerConnect sets the server's role.
	SetupRole = SetupNone;
}

int GetNetworkState()
{
	return NetClientState;
}

int VisibleRaceIndex(int n)
{
	int last = -1;
	for (int i = 0; i < PlayerRaces.Count && i < MaxRaces; ++i) {
		if (PlayerRaces.Race[i].Visible) {
			last = i;
			// With n at 0 the count goes straight to -1 and does not match. If race 0 is hidden
			// and races 1 and 2 are visible, n = 2 gives index 2 and n = 5 also gives 2, the last
			// visible one.
			if (--n == 0) {
				return i;
			}
		}
	}
	return n <= 0 ? -1 : last;
}

void NetworkGamePrepareGameSettings()
{
	GameSettings.NetGameType = 2;
	for (int slot = 0; slot < PlayerMax; ++slot) {
		SettingsPresets &preset = GameSettings.Presets[slot];
		// Options apply to slots the map offers to a person. A computer slot of the map can merely
		// be closed, and other slot types keep their preset.
		if (Map.Info.PlayerType[slot] == PlayerPerson) {
			switch (ServerSetupState.CompOpt[slot]) {
			case 0:
				preset.Type = PlayerPerson;
				preset.Race = VisibleRaceIndex(ServerSetupState.Race[slot]);
				break;
			case 1: preset.Type = PlayerComputer; break;
			case 2: preset.Type = PlayerNobody; break;
			default: break;
			}
		} else if (Map.Info.PlayerType[slot] == PlayerComputer && ServerSetupState.CompOpt[slot] == 2) {
			preset.Type = PlayerNobody;
		}
	}
}

int ParseSetupPacket(const void *buffer, int length)
{
	// Outside the menus every datagram is left to the game, even one that looks like a set-up
	// message.
	if (!MenusActive) {
		return 0;
	}
	CInitMessage message;
	const bool setup = DecodeInitMessage(buffer, length, message);
	if (SetupRole == SetupClient) {
		if (!setup) {
			// A client waiting for the go may be reached by game data first, so its packets get a
			// closer look; the server's are handed on directly below.
			return ClientParseGamePacket();
		}
		ClientParseSetupMessage(message);
		return 1;
	}
	if (!setup) {
		return 0;
	}
	if (SetupRole == SetupServer) {
		ServerParseSetupMessage(message);
	}
	// With no role a set-up message is still reported as handled, which keeps late ones away from
	// the game's packet code.
	return 1;
}

void CleanNetworkSetup()
{
	// The server's address, port and text are not reset here and carry over to the next set-up.
	SetupRole = SetupNone;
	NetClientState = 0;
	NetLocalHostsSlot = 0;
	NetworkHostCount = 0;
	SetupTries = 0;
	ClearHosts();
	ClearSlotSetupStates();
	ServerSetupState.Clear();
	LocalSetupState.Clear();
	NetworkMapName.clear();
}
