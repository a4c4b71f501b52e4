// The in-game protocol's state and its send queues: the packet codec, the
// commands and chat pieces waiting for the next update cycle.
#include "network/ingame.h"

#include <cstdio>
#include <cstring>

#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "ui/game_screen.h"
#include "kestrovan/mainloop.h"
#include "network/netgame.h"
#include "network/network.h"
#include "network/setup_messages.h"

CNetworkCommandQueue NetworkIn[256][PlayerMax][MaxNetworkCommands];
uint32_t NetworkSyncSeeds[256];
uint16_t NetworkSyncHashs[256];
std::deque<CNetworkCommandQueue> CommandsIn;
std::deque<CNetworkCommandQueue> MsgCommandsIn;
int LastFrameOfPlayer[PlayerMax];
bool PlayerQuit[PlayerMax];
int NetworkDelay = 0;

namespace {

// Each player's chat line being received.
char ChatBuffer[PlayerMax][128];
int ChatLength[PlayerMax];

// A record of the pool for the queue; false with a message when the pool
// of 100 is used up.
bool QueueRecord(std::deque<CNetworkCommandQueue> &queue, const CNetworkCommandQueue &record)
{
	if (CommandsIn.size() + MsgCommandsIn.size() >= NetworkPoolSize) {
		fprintf(stderr, "Network: too many commands wait to be sent; this one is dropped\n");
		return false;
	}
	queue.push_back(record);
	return true;
}

// Orders that give the same result when given twice.
bool IsIdempotent(int message)
{
	switch (message) {
	case 11: case 12: case 13: case 14: case 16: case 17: case 18: case 19:
	case 24: case 25: case 26:
		return true;
	default:
		return false;
	}
}

} // namespace

int EncodePacket(const CNetworkPacket &packet, uint8_t *out)
{
	memset(out, 0, PacketHeaderSize);
	out[0] = packet.Cycle;
	for (int i = 0; i < packet.Count; ++i) {
		out[1 + i] = packet.Type[i];
		memcpy(out + PacketHeaderSize + PacketMessageSize * i, packet.Data[i], PacketMessageSize);
	}
	return PacketHeaderSize + PacketMessageSize * packet.Count;
}

bool DecodePacket(const uint8_t *in, int length, CNetworkPacket *packet)
{
	if (length < PacketHeaderSize) {
		return false;
	}
	*packet = CNetworkPacket();
	packet->Cycle = in[0];
	int n = 0;
	while (n < MaxNetworkCommands && in[1 + n] != 0) {
		++n;
	}
	if (length != PacketHeaderSize + PacketMessageSize * n) {
		return false;
	}
	packet->Count = n;
	for (int i = 0; i < n; ++i) {
		packet->Type[i] = in[1 + i];
		memcpy(packet->Data[i], in + PacketHeaderSize + PacketMessageSize * i, PacketMessageSize);
	}
	return true;
}

int32_t ExpandCycle(uint32_t gameCycle, uint8_t cycleByte)
{
	int64_t n = ((static_cast<int64_t>(gameCycle) + 128) & ~int64_t(0xff)) + cycleByte;
	if (n > static_cast<int64_t>(gameCycle) + 128) {
		n -= 256;
	}
	return static_cast<int32_t>(n);
}

void ClearNetworkQueues()
{
	CommandsIn.clear();
	MsgCommandsIn.clear();
}

void NetworkQueueCommand(int type, uint16_t unit, uint16_t x, uint16_t y, uint16_t dest)
{
	CNetworkCommandQueue record;
	record.Time = static_cast<int32_t>(GameCycle);
	record.Type = static_cast<uint8_t>(type);
	PutU16(record.Data, 0, unit);
	PutU16(record.Data, 2, x);
	PutU16(record.Data, 4, y);
	PutU16(record.Data, 6, dest);
	// The same order for the same unit twice before the packet leaves is
	// one order; an order that adds to what it did is kept twice.
	if (IsIdempotent(type & 0x7f)) {
		for (const CNetworkCommandQueue &waiting : CommandsIn) {
			if (waiting.Type == record.Type && !memcmp(waiting.Data, record.Data, 8)) {
				return;
			}
		}
	}
	QueueRecord(CommandsIn, record);
}

void NetworkQueueExtendedCommand(int extType, int second, uint16_t player, uint16_t state,
                                 uint16_t other, int flush)
{
	CNetworkCommandQueue record;
	record.Time = static_cast<int32_t>(GameCycle);
	record.Type = static_cast<uint8_t>(MessageExtendedType | (flush ? 0x80 : 0));
	record.Data[0] = static_cast<uint8_t>(extType);
	record.Data[1] = static_cast<uint8_t>(second);
	PutU16(record.Data, 2, player);
	PutU16(record.Data, 4, state);
	PutU16(record.Data, 6, other);
	QueueRecord(CommandsIn, record);
}

void NetworkSendChat(const char *text)
{
	if (GameSocket == -1 || !ThisPlayer) {
		return;
	}
	size_t left = strlen(text);
	const char *at = text;
	CNetworkCommandQueue record;
	record.Time = static_cast<int32_t>(GameCycle);
	record.Data[0] = static_cast<uint8_t>(ThisPlayer->Index);
	while (left > 6) {
		record.Type = MessageChat;
		memcpy(record.Data + 1, at, 7);
		if (!QueueRecord(MsgCommandsIn, record)) {
			return;
		}
		at += 7;
		left -= 7;
	}
	record.Type = MessageChatLast;
	memset(record.Data + 1, 0, 7);
	memcpy(record.Data + 1, at, left);
	QueueRecord(MsgCommandsIn, record);
}

void RunChatPiece(int player, const CNetworkCommandQueue &entry)
{
	if (player < 0 || player >= PlayerMax) {
		return;
	}
	char *buffer = ChatBuffer[player];
	int &length = ChatLength[player];
	const bool last = entry.Type == MessageChatLast;
	// A piece's text ends at its first zero byte; the last piece always has one.
	const int size = static_cast<int>(strnlen(reinterpret_cast<const char *>(entry.Data + 1), 7));
	if (length + size <= 127) {
		memcpy(buffer + length, entry.Data + 1, size);
	}
	length += size;
	if (last) {
		buffer[length < 127 ? length : 127] = '\0';
		SetMessage("%s", buffer);
		length = 0;
	}
}

void SetNetworkPlayerNames()
{
	if (ThisPlayer) {
		ThisPlayer->SetName(LocalPlayerName);
	}
	for (int i = 0; i < NetworkHostCount; ++i) {
		const int p = Hosts[i].PlyNr;
		if (p < PlayerMax) {
			Players[p].SetName(std::string(Hosts[i].PlyName, strnlen(Hosts[i].PlyName, 16)));
		}
	}
}

void NetworkStartGameTables()
{
	if (GameSocket == -1) {
		return;
	}
	SetNetworkPlayerNames();
	memset(NetworkIn, 0, sizeof(NetworkIn));
	memset(ChatLength, 0, sizeof(ChatLength));
	// The cycles before the first packets' cycle need none. (Cycle
	// NetworkLag itself is what every host sends at cycle 0: a pre-filled
	// row there would run before the real one came, and its empty sync
	// message would read as out of sync.)
	for (int c = 0; c < NetworkLag; c += NetworkUpdateRate) {
		for (int h = 0; h < NetworkHostCount; ++h) {
			const int p = Hosts[h].PlyNr;
			if (p >= PlayerMax) {
				continue;
			}
			for (CNetworkCommandQueue &entry : NetworkIn[c & 0xff][p]) {
				entry = CNetworkCommandQueue();
				entry.Time = c;
				entry.Type = MessageSync;
			}
		}
	}
	memset(NetworkSyncSeeds, 0, sizeof(NetworkSyncSeeds));
	memset(NetworkSyncHashs, 0, sizeof(NetworkSyncHashs));
	memset(PlayerQuit, 0, sizeof(PlayerQuit));
	memset(LastFrameOfPlayer, 0, sizeof(LastFrameOfPlayer));
	ClearNetworkQueues();
	NetworkMarkGameStart();
	NetworkCycleReady = 1;
}
