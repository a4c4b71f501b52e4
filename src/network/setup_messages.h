// The set-up of a network game: the host slots, the agreed options, the
// 416-byte set-up message and its codec, the set-up's module state and the
// functions the network menus call. The client's state machine is in
// setup_client.cpp, the server's in setup_server.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "kestrovan/limits.h"

// One host slot, 24 bytes, as in messages: Host and Port in network order,
// PlyNr in host order (big-endian on the wire), a zero-terminated name.
struct NetworkHost
{
	uint32_t Host = 0;
	uint16_t Port = 0;
	uint16_t PlyNr = 0; // 0: the slot is free
	char PlyName[16] = {};

	void Clear() { *this = NetworkHost(); }
	// Stores at most 15 bytes of name and zeros up to the end.
	void SetName(const char *name);
};
static_assert(sizeof(NetworkHost) == 24, "NetworkHost is a wire record");

// The agreed options of a network game, 120 bytes.
struct ServerSetup
{
	uint8_t ResourcesOption = 0;
	uint8_t UnitsOption = 0;
	uint8_t FogOfWar = 0;
	uint8_t RevealMap = 0;
	uint8_t TilesetSelection = 0;
	uint8_t GameTypeOption = 0;
	uint8_t Difficulty = 0;
	uint8_t MapRichness = 0;
	uint8_t CompOpt[PlayerMax] = {}; // 0 a person may take it, 1 computer, 2 closed
	uint8_t Ready[PlayerMax] = {};
	uint8_t Race[PlayerMax] = {};    // 0 the map's, n the n-th visible race
	uint32_t LastFrame[PlayerMax] = {}; // the server's FrameCounter of the slot's last message

	void Clear() { *this = ServerSetup(); }
};
static_assert(sizeof(ServerSetup) == 120, "ServerSetup is a wire record");

constexpr int InitMessageSize = 416;
constexpr int InitPayloadSize = 384;
constexpr int MapPathSize = 256;
// What every set-up message carries.
constexpr uint32_t SetupEngineVersion = 20203;
constexpr uint32_t SetupProtocolVersion = 906;

enum InitMessageTypes : uint8_t {
	MessageFromClient = 1,
	MessageFromServer = 2,
};

enum SetupSubTypes : uint8_t {
	SetupHello = 0,
	SetupConfig = 1,
	SetupEngineMismatch = 2,
	SetupProtocolMismatch = 3,
	SetupMapMismatch = 5,
	SetupGameFull = 6,
	SetupWelcome = 7,
	SetupWaiting = 8,
	SetupMap = 9,
	SetupState = 10,
	SetupResync = 11,
	SetupServerQuit = 12,
	SetupGoodBye = 13,
	SetupSeeYou = 14,
	SetupGo = 15,
	SetupAreYouThere = 16,
	SetupIAmHere = 17,
};

// A set-up message as plain values (host order); the payload keeps its
// wire bytes and is read through the views below.
struct CInitMessage
{
	uint8_t Type = 0;
	uint8_t SubType = 0;
	uint32_t Version = 0;
	uint32_t ProtocolVersion = 0;
	uint32_t MapUID = 0;
	uint32_t Lag = 0;
	uint32_t Updates = 0;
	uint8_t HostsCount = 0;
	uint8_t Payload[InitPayloadSize] = {};

	void SetHosts(const NetworkHost hosts[PlayerMax]);
	void GetHosts(NetworkHost hosts[PlayerMax]) const;
	void SetState(const ServerSetup &state);
	void GetState(ServerSetup &state) const;
	// At most 256 bytes of path, zeros after it.
	void SetMapPath(const std::string &path);
};

// The wire bytes of message.
void EncodeInitMessage(const CInitMessage &message, uint8_t out[InitMessageSize]);
// A datagram is a set-up message when it is 416 bytes long and its Type is
// at most 3; false (message untouched) for any other.
bool DecodeInitMessage(const void *buffer, int length, CInitMessage &message);

// Lag and update rate as network play needs them: a rate of at least 1,
// a lag that is a multiple of it and at least it, and both together at
// most 127 cycles (a cycle byte must tell the coming cycles apart).
bool NetworkLagValid(long lag, long updates);

// A map path a peer names: relative, inside maps/, ending in ".kvp" or
// ".kvp.gz", at most 255 bytes, no ".." or "//", only letters, digits and
// "()-._/". raw holds `size` bytes that must include the terminator.
bool IsSafeMapPath(const char *raw, size_t size);

// The module state of the set-up.
enum SetupRoles { SetupNone = 0, SetupServer = 1, SetupClient = 2 };
extern int SetupRole;
extern uint8_t NetClientState; // the client state, 1-17
extern int NetLocalHostsSlot;
extern uint32_t NetworkServerAddress; // network order
extern int NetworkServerPort;         // host order
extern std::string NetworkServerText;
extern std::string NetworkMapName;
extern int NetworkHostCount;
extern int SetupTries;
extern NetworkHost Hosts[PlayerMax];
extern ServerSetup ServerSetupState;
extern ServerSetup LocalSetupState;
// Seconds a silent host is waited for (in play and at the start of a game).
extern int NetworkTimeout;

// The client status text of the last tick.
extern char NetClientStatusText[32];

// Sends message, stamped with the versions, the local lag and update rate,
// to address:port (network order) over the game socket.
void NetworkSendICMessage(uint32_t address, uint16_t port, CInitMessage &message);
// Sends message to the server when interval ms passed since the last send;
// counts the repeats of one sub-type in SetupTries.
void NetworkSendRateLimitedICMessage(CInitMessage &message, unsigned long interval);

// The functions the network menus call.
int NetworkSetupServerAddress(const std::string &host);
void NetworkInitClientConnect();
void NetworkInitServerConnect(int openSlots);
void NetworkDetachFromServer();
void NetworkServerResyncClients();
void NetworkExitClientConnect();
void NetworkServerQuit();
void NetworkGamePrepareGameSettings();
void NetworkProcessClientRequest();
void NetworkServerStartGame();
int GetNetworkState();
// The index in PlayerRaces of the n-th visible race (n from 1); n beyond
// the visible races gives the last of them, and -1 (the map's race) when
// none is visible or n is 0.
int VisibleRaceIndex(int n);

// The network-event handler's entry: 1 when the datagram was a set-up
// message or a datagram the set-up drops, 0 when it is a game packet to
// handle as such. Does nothing (0) unless the menus are up.
int ParseSetupPacket(const void *buffer, int length);
// The halves of ParseSetupPacket.
void ClientParseSetupMessage(const CInitMessage &message);
int ClientParseGamePacket();
void ServerParseSetupMessage(const CInitMessage &message);

// The server's handling of its clients.
void AcceptSetupClient(int slot, const CInitMessage &message);
void RemoveSetupClient(int slot);
void CheckSetupClients();
// Clears the server's per-slot states (NetworkInitServerConnect).
void ClearSlotSetupStates();
// The client's check of its own choices in the synced state.
void NetworkSetupStateCheck();

// Clears the set-up: no role, client state 0, tables and records cleared.
void CleanNetworkSetup();
