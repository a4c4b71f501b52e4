// The in-game protocol as the game loop and the event pump run it: the
// update cycle's packet, the rows of the input table run in lockstep,
// waiting for late hosts and the datagrams they send.
#include "network/netgame.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/translate.h"
#include "kestrovan/util.h"
#include "network/commands.h"
#include "network/ingame.h"
#include "network/net_socket.h"
#include "network/network.h"
#include "network/send.h"
#include "network/setup_messages.h"
#include "orders/actions.h"
#include "orders/commands.h"
#include "ui/game_screen.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/events.h"

int GameSocket = -1;
int NetworkCycleReady = 1;

namespace {

// The frame the game's tables were made in: a host that never sent is
// counted silent from there.
int NetworkStartFrame = 0;

CNetworkCommandQueue *RowOf(int32_t cycle, int player)
{
	return NetworkIn[cycle & 0xff][player];
}

int LocalPlayerIndex()
{
	return ThisPlayer ? ThisPlayer->Index : NetLocalPlayerNumber;
}

// The host that plays the player, -1 when none does.
int HostOfPlayer(int player)
{
	for (int i = 0; i < NetworkHostCount; ++i) {
		if (Hosts[i].PlyNr == player) {
			return i;
		}
	}
	return -1;
}

int NextUpdateCycle()
{
	return static_cast<int>((GameCycle / NetworkUpdateRate + 1) * NetworkUpdateRate);
}

// The first update cycle that has not run: GameCycle itself when it is one
// (its cycle runs next), else the next one. While waiting, GameCycle is
// already one past the cycle that ran, so this is the awaited cycle (with
// an update every cycle too, where NextUpdateCycle would be one further).
int32_t FirstUpdateCycleToRun()
{
	return static_cast<int32_t>((GameCycle + NetworkUpdateRate - 1) / NetworkUpdateRate *
	                            NetworkUpdateRate);
}

void ShowBadCommand(int player)
{
	char text[128];
	snprintf(text, sizeof(text), Translate("%s sent bad command"), Players[player].Name.c_str());
	SetMessage("%s", text);
}

// The player number of a quit message: little-endian on every host.
uint16_t QuitPlayer(const uint8_t *data)
{
	return static_cast<uint16_t>(data[2] | data[3] << 8);
}

void PutQuitPlayer(uint8_t *data, int player)
{
	memset(data, 0, 8);
	data[2] = static_cast<uint8_t>(player);
	data[3] = static_cast<uint8_t>(player >> 8);
}

// A one-message packet of the entry.
void BroadcastEntry(int32_t cycle, const CNetworkCommandQueue &entry)
{
	CNetworkPacket packet;
	packet.Cycle = static_cast<uint8_t>(cycle);
	packet.Type[0] = entry.Type;
	memcpy(packet.Data[0], entry.Data, 8);
	packet.Count = 1;
	uint8_t buffer[PacketHeaderSize + PacketMessageSize * MaxNetworkCommands];
	NetworkBroadcast(buffer, EncodePacket(packet, buffer));
}

bool ReadyFor(int32_t cycle)
{
	for (int i = 0; i < NetworkHostCount; ++i) {
		const int p = Hosts[i].PlyNr;
		if (p < PlayerMax && RowOf(cycle, p)[0].Time != cycle) {
			return false;
		}
	}
	return true;
}

// Ready when every host's row for the cycle has come; else the game waits,
// asking for it again an update from now.
void WaitUnlessReady(int32_t cycle)
{
	NetworkCycleReady = 1;
	if (!ReadyFor(cycle)) {
		NetworkCycleReady = 0;
		NetworkDelay = FrameCounter + NetworkUpdateRate;
	}
}

void RunSync(int32_t cycle, const CNetworkCommandQueue &entry)
{
	const uint16_t hash = DataU16(entry.Data, 0);
	const uint32_t seed = static_cast<uint32_t>(entry.Data[2]) << 24 | entry.Data[3] << 16 |
	                      entry.Data[4] << 8 | entry.Data[5];
	if (seed != NetworkSyncSeeds[cycle & 0xff] || hash != NetworkSyncHashs[cycle & 0xff]) {
		SetMessage("%s", Translate("Network out of sync"));
	}
}

void RunEntry(int player, const CNetworkCommandQueue &entry)
{
	const int type = entry.Type & 0x7f;
	const uint8_t *d = entry.Data;
	bool ran = true;
	switch (type) {
	case MessageSync: RunSync(static_cast<int32_t>(GameCycle), entry); break;
	case MessageQuit: RunQuit(player); break;
	case MessageChat:
	case MessageChatLast: RunChatPiece(player, entry); break;
	case MessageExtendedType:
		ran = ExecExtendedCommand(player, d[0], entry.Type & 0x80, d[1], DataU16(d, 2),
		                          DataU16(d, 4), DataU16(d, 6));
		break;
	default:
		if (type >= 11) {
			ran = ExecNetworkCommand(player, entry.Type, DataU16(d, 0), DataU16(d, 2),
			                         DataU16(d, 4), DataU16(d, 6));
		}
		break;
	}
	if (!ran) {
		ShowBadCommand(player);
	}
}

// The datagram's sender among the hosts still playing, -1 for strangers.
int SenderHost()
{
	for (int i = 0; i < NetworkHostCount; ++i) {
		if (Hosts[i].Host == LastPeerAddress && Hosts[i].Port == LastPeerPort &&
		    Hosts[i].PlyNr < PlayerMax && !PlayerQuit[Hosts[i].PlyNr]) {
			return i;
		}
	}
	return -1;
}

// Units of a selection packet: live units of the sender's team, none twice,
// at most what a selection may hold.
void ReceiveSelection(int player, const CNetworkPacket &packet, const uint8_t *raw)
{
	const int header = raw[0];
	const int wanted = std::min(header & 0x3f, SelectionPerPacket);
	CUnit *units[SelectionPerPacket];
	int count = 0;
	for (int m = 0; m < packet.Count && count < wanted; ++m) {
		for (int k = 0; k < SelectionPerMessage && count < wanted; ++k) {
			const uint16_t slot = DataU16(packet.Data[m], 2 * k);
			CUnit *unit = slot < UnitSlotFree ? UnitSlots[slot] : nullptr;
			if (!unit || unit->Destroyed || !unit->Player || !unit->IsTeamed(Players[player]) ||
			    std::find(units, units + count, unit) != units + count) {
				continue;
			}
			units[count++] = unit;
		}
	}
	count = std::min(count, SelectionLimit());
	const int mode = (header & 0x40) ? 2 : (header & 0x80) ? 1 : 0;
	ChangeTeamSelection(player, units, mode, count);
}

// Whether the player's row for the cycle holds a quit: the player's own, a
// time-out's or a relay's.
bool RowHoldsQuit(int32_t cycle, int player)
{
	const CNetworkCommandQueue *row = RowOf(cycle, player);
	for (int j = 0; j < MaxNetworkCommands && row[j].Type != 0; ++j) {
		if (row[j].Time == cycle && (row[j].Type & 0x7f) == MessageQuit) {
			return true;
		}
	}
	return false;
}

// The first update cycle from `from` on whose row of the player has not
// come, or holds its quit. A time-out puts the player's quit there rather
// than over a row that has come, so every host holding the same rows quits
// the player in the same cycle. (No row comes for a cycle more than 128
// ahead.)
int32_t FirstMissingRow(int player, int32_t from)
{
	int32_t c = from;
	while (c < from + 256 && RowOf(c, player)[0].Time == c && !RowHoldsQuit(c, player)) {
		c += NetworkUpdateRate;
	}
	return c;
}

enum class Relay { Refused, Known, Taken };

// A quit naming another player counts only as the relay of a time-out: a
// one-message packet naming a player still in the game, for an update cycle
// from the awaited one on and no later than that player's first row still
// missing here (where the host that timed it out put the quit, or, when
// that host lacked a row this one has, earlier: both then quit the player
// in that cycle). A host's rows reach at most two lags past the cycle
// another host awaits, and so does a relay.
// A player this host has dropped already (timed out, relayed, or its quit
// has run) may be named again by hosts that timed it out in the same
// moment: an earlier cycle moves its quit there, so both quit it in the
// earlier one; any other such relay changes nothing and blames no one.
Relay JudgeQuitRelay(const CNetworkPacket &packet, int32_t cycle, int named)
{
	if (packet.Count != 1 || named >= PlayerMax) {
		return Relay::Refused;
	}
	const int32_t awaited = FirstUpdateCycleToRun();
	if (HostOfPlayer(named) != -1 && cycle % NetworkUpdateRate == 0 && cycle >= awaited &&
	    cycle <= awaited + 2 * NetworkLag && FirstMissingRow(named, awaited) >= cycle) {
		return Relay::Taken;
	}
	return PlayerQuit[named] ? Relay::Known : Relay::Refused;
}

// Whether the message may be stored in the sender's row; what a unit
// command does is checked when it runs.
bool AcceptMessage(int player, int type, const uint8_t *data)
{
	switch (type & 0x7f) {
	case MessageChat:
	case MessageChatLast: return data[0] == player;
	case MessageExtendedType: return DataU16(data, 2) == player;
	case MessageSync: case 7: return true;
	default: return (type & 0x7f) >= 11;
	}
}

void HandleResend(int32_t cycle)
{
	const int self = LocalPlayerIndex();
	if (RowOf(cycle, self)[0].Time == cycle) {
		NetworkSendPacket(RowOf(cycle, self));
	}
	for (int p = 0; p < PlayerMax; ++p) {
		const CNetworkCommandQueue *row = RowOf(cycle, p);
		for (int j = 0; j < MaxNetworkCommands && row[j].Type != 0; ++j) {
			if ((row[j].Type & 0x7f) == MessageQuit && row[j].Time == cycle) {
				BroadcastEntry(cycle, row[j]);
			}
		}
	}
}

void ReceiveGamePacket(const uint8_t *buffer, int length)
{
	CNetworkPacket packet;
	if (!DecodePacket(buffer, length, &packet)) {
		return;
	}
	const int host = SenderHost();
	if (host < 0) {
		return;
	}
	const int p = Hosts[host].PlyNr;
	if (packet.Count == 0 || packet.Type[0] == MessageSelection) {
		ReceiveSelection(p, packet, buffer);
		return;
	}
	const int32_t c = ExpandCycle(GameCycle, packet.Cycle);
	if (packet.Type[0] == MessageResend) {
		HandleResend(c);
		return;
	}
	LastFrameOfPlayer[p] = FrameCounter;
	// A relayed quit goes to the row of the player it names.
	if (packet.Type[0] == MessageQuit && QuitPlayer(packet.Data[0]) != p) {
		const int q = QuitPlayer(packet.Data[0]);
		const Relay relay = JudgeQuitRelay(packet, c, q);
		if (relay != Relay::Taken) {
			if (relay == Relay::Refused) {
				ShowBadCommand(p);
			}
			return;
		}
		PlayerQuit[q] = true;
		CNetworkCommandQueue *row = RowOf(c, q);
		row[0].Time = c;
		row[0].Type = MessageQuit;
		PutQuitPlayer(row[0].Data, q);
		for (int j = 1; j < MaxNetworkCommands; ++j) {
			row[j] = CNetworkCommandQueue();
		}
	} else {
		CNetworkCommandQueue *row = RowOf(c, p);
		int stored = 0;
		for (int j = 0; j < packet.Count; ++j) {
			const int type = packet.Type[j];
			// The host's own quit waits in its row for its cycle; the host
			// is still heard until then, for rows of earlier cycles that
			// were lost and are sent again.
			if ((type & 0x7f) == MessageQuit) {
				if (QuitPlayer(packet.Data[j]) != p) {
					ShowBadCommand(p);
					continue;
				}
			} else if (!AcceptMessage(p, type, packet.Data[j])) {
				ShowBadCommand(p);
				continue;
			}
			row[stored].Time = c;
			row[stored].Type = static_cast<uint8_t>(type);
			memcpy(row[stored].Data, packet.Data[j], 8);
			++stored;
		}
		if (stored == 0) {
			// Nothing of it stands: the row still holds the cycle.
			row[0] = CNetworkCommandQueue();
			row[0].Time = c;
			row[0].Type = 7;
			stored = 1;
		}
		for (int j = stored; j < MaxNetworkCommands; ++j) {
			row[j] = CNetworkCommandQueue();
		}
	}
	if (!NetworkCycleReady) {
		NetworkCycleReady = ReadyFor(FirstUpdateCycleToRun()) ? 1 : 0;
	}
}

} // namespace

bool IsNetworkGame()
{
	return GameSocket != -1;
}

void RunQuit(int player)
{
	if (player < 0 || player >= PlayerMax) {
		return;
	}
	const int host = HostOfPlayer(player);
	if (host != -1) {
		Hosts[host] = Hosts[NetworkHostCount - 1];
		Hosts[NetworkHostCount - 1].Clear();
		--NetworkHostCount;
	}
	for (int c = 0; c < 256; ++c) {
		for (CNetworkCommandQueue &entry : NetworkIn[c][player]) {
			entry = CNetworkCommandQueue();
		}
	}
	// Word of this quit from hosts that still send it changes nothing now.
	PlayerQuit[player] = true;
	LogCommand("quit", nullptr, 1, player, -1, nullptr, nullptr, -1);
	CommandQuit(player);
}

void NetworkSendPacket(const CNetworkCommandQueue row[MaxNetworkCommands])
{
	CNetworkPacket packet;
	packet.Cycle = static_cast<uint8_t>(row[0].Time);
	while (packet.Count < MaxNetworkCommands && row[packet.Count].Type != 0) {
		packet.Type[packet.Count] = row[packet.Count].Type;
		memcpy(packet.Data[packet.Count], row[packet.Count].Data, 8);
		++packet.Count;
	}
	uint8_t buffer[PacketHeaderSize + PacketMessageSize * MaxNetworkCommands];
	NetworkBroadcast(buffer, EncodePacket(packet, buffer));
}

void NetworkBroadcast(const uint8_t *buffer, int length)
{
	for (int i = 0; i < NetworkHostCount; ++i) {
		// A host that is gone refuses the datagram; play goes on.
		NetSendUDP(GameSocket, Hosts[i].Host, Hosts[i].Port, buffer, length);
	}
}

void NetworkCheckCycleComplete()
{
	// The update cycle after the one running now.
	WaitUnlessReady(NextUpdateCycle());
}

void NetworkExecCycle()
{
	if (GameSocket == -1 || GameCycle % NetworkUpdateRate != 0) {
		return;
	}
	const int self = LocalPlayerIndex();
	const int32_t due = static_cast<int32_t>(GameCycle) + NetworkLag;
	CNetworkCommandQueue *own = RowOf(due, self);
	for (int j = 0; j < MaxNetworkCommands; ++j) {
		own[j] = CNetworkCommandQueue();
	}
	if (CommandsIn.empty() && MsgCommandsIn.empty()) {
		own[0].Time = due;
		own[0].Type = MessageSync;
		PutU16(own[0].Data, 0, static_cast<uint16_t>(SyncHash));
		own[0].Data[2] = static_cast<uint8_t>(SyncRandSeed >> 24);
		own[0].Data[3] = static_cast<uint8_t>(SyncRandSeed >> 16);
		own[0].Data[4] = static_cast<uint8_t>(SyncRandSeed >> 8);
		own[0].Data[5] = static_cast<uint8_t>(SyncRandSeed);
	} else {
		int j = 0;
		for (std::deque<CNetworkCommandQueue> *queue : {&CommandsIn, &MsgCommandsIn}) {
			while (j < MaxNetworkCommands && !queue->empty()) {
				own[j] = queue->front();
				own[j].Time = due;
				queue->pop_front();
				++j;
			}
		}
	}
	NetworkSendPacket(own);
	NetworkSyncHashs[due & 0xff] = static_cast<uint16_t>(SyncHash);
	NetworkSyncSeeds[due & 0xff] = SyncRandSeed;

	const int32_t now = static_cast<int32_t>(GameCycle);
	for (int p = 0; p < NumPlayers && p < PlayerMax; ++p) {
		const CNetworkCommandQueue *row = RowOf(now, p);
		for (int j = 0; j < MaxNetworkCommands && row[j].Type != 0; ++j) {
			if (row[j].Time == 0 || row[j].Time != now) {
				continue;
			}
			const CNetworkCommandQueue entry = row[j]; // a quit empties the row
			RunEntry(p, entry);
		}
	}
	NetworkCheckCycleComplete();
}

void NetworkWaitForPlayers()
{
	if (NetworkHostCount == 0) {
		NetworkCycleReady = 1;
		return;
	}
	if (FrameCounter <= NetworkDelay) {
		return;
	}
	NetworkDelay += NetworkUpdateRate;
	const int32_t awaited = FirstUpdateCycleToRun();
	const int fps = std::max(1, VideoSyncSpeed * 30 / 100);
	for (int i = 0; i < NetworkHostCount; ++i) {
		const int p = Hosts[i].PlyNr;
		if (p >= PlayerMax || PlayerQuit[p]) {
			continue;
		}
		const int last = LastFrameOfPlayer[p] ? LastFrameOfPlayer[p] : NetworkStartFrame;
		const int seconds = (FrameCounter - last) / fps;
		if (seconds > 2 && seconds < NetworkTimeout) {
			if (FrameCounter % 30 < NetworkUpdateRate) {
				const int left = NetworkTimeout - seconds;
				char text[128];
				snprintf(text, sizeof(text), Translate("Waiting for player \"%s\": %d:%02d"),
				         Hosts[i].PlyName, left / 60, left % 60);
				SetMessage("%s", text);
			}
		} else if (seconds >= NetworkTimeout) {
			PlayerQuit[p] = true;
			// The rows it sent before it fell silent still run.
			const int32_t c = FirstMissingRow(p, awaited);
			CNetworkCommandQueue *row = RowOf(c, p);
			for (int j = 0; j < MaxNetworkCommands; ++j) {
				row[j] = CNetworkCommandQueue();
			}
			row[0].Time = c;
			row[0].Type = MessageQuit;
			PutQuitPlayer(row[0].Data, p);
			SetMessage("%s", Translate("Timed out"));
			BroadcastEntry(c, row[0]);
			WaitUnlessReady(awaited);
		}
	}
	CNetworkPacket resend;
	resend.Cycle = static_cast<uint8_t>(awaited);
	resend.Type[0] = MessageResend;
	resend.Count = 1;
	uint8_t buffer[PacketHeaderSize + PacketMessageSize];
	NetworkBroadcast(buffer, EncodePacket(resend, buffer));
}

void NetworkReceive()
{
	if (GameSocket == -1) {
		NetworkCycleReady = 1;
		return;
	}
	uint8_t buffer[1024];
	const int length = NetRecvUDP(GameSocket, buffer, sizeof(buffer));
	if (length < 0) {
		return; // a refused datagram of a host that is gone: nothing to read
	}
	if (SetupRole != SetupNone && ParseSetupPacket(buffer, length)) {
		return;
	}
	ReceiveGamePacket(buffer, length);
}

void NetworkQuit()
{
	if (GameSocket == -1 || !ThisPlayer) {
		return;
	}
	// The row after the last one sent: GameCycle is the next cycle to run,
	// and when that is an update cycle its row has not gone out yet.
	const int32_t c = FirstUpdateCycleToRun() + NetworkLag;
	CNetworkCommandQueue *row = RowOf(c, ThisPlayer->Index);
	for (int j = 0; j < MaxNetworkCommands; ++j) {
		row[j] = CNetworkCommandQueue();
	}
	row[0].Time = c;
	row[0].Type = MessageQuit;
	PutQuitPlayer(row[0].Data, ThisPlayer->Index);
	NetworkSendPacket(row);
}

void NetworkSendSelection(CUnit **units, int count)
{
	if (GameSocket == -1 || !ThisPlayer) {
		return;
	}
	int mates[PlayerMax];
	int mateCount = 0;
	for (int i = 0; i < NetworkHostCount; ++i) {
		const int p = Hosts[i].PlyNr;
		if (p < PlayerMax && !PlayerQuit[p] && Players[p].IsTeamed(*ThisPlayer)) {
			mates[mateCount++] = i;
		}
	}
	if (mateCount == 0) {
		return;
	}
	int sent = 0;
	do {
		CNetworkPacket packet;
		const int inPacket = std::min(count - sent, SelectionPerPacket);
		const bool more = count - sent > SelectionPerPacket;
		packet.Cycle = static_cast<uint8_t>((sent ? 0x40 : 0) | (more ? SelectionPerPacket : inPacket));
		packet.Count = (inPacket + SelectionPerMessage - 1) / SelectionPerMessage;
		for (int m = 0; m < packet.Count; ++m) {
			packet.Type[m] = MessageSelection;
			for (int k = 0; k < SelectionPerMessage; ++k) {
				const int at = sent + m * SelectionPerMessage + k;
				if (at < sent + inPacket) {
					PutU16(packet.Data[m], 2 * k, static_cast<uint16_t>(units[at]->Slot));
				}
			}
		}
		uint8_t buffer[PacketHeaderSize + PacketMessageSize * MaxNetworkCommands];
		const int length = EncodePacket(packet, buffer);
		for (int i = 0; i < mateCount; ++i) {
			NetSendUDP(GameSocket, Hosts[mates[i]].Host, Hosts[mates[i]].Port, buffer, length);
		}
		sent += inPacket;
	} while (sent < count);
}

void NetworkMarkGameStart()
{
	NetworkStartFrame = FrameCounter;
}
