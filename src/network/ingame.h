// The in-game protocol: the packets every host sends once an update, the
// input table they fill, the queues of commands waiting to be sent.
#pragma once

#include <cstdint>
#include <deque>

#include "kestrovan/limits.h"

// Messages a packet holds at most; a packet is 12 bytes plus 8 a message.
constexpr int MaxNetworkCommands = 9;
constexpr int PacketHeaderSize = 12;
constexpr int PacketMessageSize = 8;
// Records the two send queues may hold together.
constexpr int NetworkPoolSize = 100;
// Units of a selection message, and of a whole selection packet.
constexpr int SelectionPerMessage = 4;
constexpr int SelectionPerPacket = SelectionPerMessage * MaxNetworkCommands;

// Message types besides the unit commands (11-32, 34 and above).
enum NetworkMessageType {
	MessageSync = 4,
	MessageSelection = 5,
	MessageQuit = 6,
	MessageResend = 8,
	MessageChat = 9,
	MessageChatLast = 10,
	MessageExtendedType = 33,
};

// One queued or received message: the cycle it runs in, the type byte
// (with the flush bit) and its 8 data bytes as on the wire.
struct CNetworkCommandQueue {
	int32_t Time = 0;
	uint8_t Type = 0;
	uint8_t Data[8] = {};
};

// One packet as on the wire: the low byte of the cycle, up to nine type
// bytes (a 0 ends them) and the messages.
struct CNetworkPacket {
	uint8_t Cycle = 0;
	uint8_t Type[MaxNetworkCommands] = {};
	uint8_t Data[MaxNetworkCommands][8] = {};
	int Count = 0; // messages in use
};

// The wire form: 12 + 8 n bytes; returns the length.
int EncodePacket(const CNetworkPacket &packet, uint8_t *out);
// False unless length is exactly 12 + 8 n for the n non-zero types.
bool DecodePacket(const uint8_t *in, int length, CNetworkPacket *packet);

// The full cycle of a cycle byte received at gameCycle: the one within
// 128 cycles either side.
int32_t ExpandCycle(uint32_t gameCycle, uint8_t cycleByte);

// Big-endian fields of a message's data.
inline uint16_t DataU16(const uint8_t *data, int at)
{
	return static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
}
inline void PutU16(uint8_t *data, int at, uint16_t value)
{
	data[at] = static_cast<uint8_t>(value >> 8);
	data[at + 1] = static_cast<uint8_t>(value);
}

// The input table: for cycle c the row of player p is NetworkIn[c % 256][p].
extern CNetworkCommandQueue NetworkIn[256][PlayerMax][MaxNetworkCommands];
extern uint32_t NetworkSyncSeeds[256];
extern uint16_t NetworkSyncHashs[256];
extern std::deque<CNetworkCommandQueue> CommandsIn;
extern std::deque<CNetworkCommandQueue> MsgCommandsIn;
extern int LastFrameOfPlayer[PlayerMax];
extern bool PlayerQuit[PlayerMax];
extern int NetworkDelay;

// Queues the text in pieces of 7 bytes, the last ending in a zero.
void NetworkSendChat(const char *text);
// Sends a row of the input table (its messages up to the first Type 0).
void NetworkSendPacket(const CNetworkCommandQueue row[MaxNetworkCommands]);
// Sends the bytes to every host of the game.
void NetworkBroadcast(const uint8_t *buffer, int length);
// Players take the names of the hosts that play them.
void SetNetworkPlayerNames();
// A chat piece of the player's row: appended; the last piece shows the line.
void RunChatPiece(int player, const CNetworkCommandQueue &entry);
// The player has left: its host leaves the table, its rows empty, "quit"
// is logged and CommandQuit runs. Players outside 0-15 are ignored.
void RunQuit(int player);
// Time-outs of hosts that never sent count from now.
void NetworkMarkGameStart();
// Clears the queues and gives the pool back (at socket open).
void ClearNetworkQueues();
