// A hostile peer against the in-game protocol: packets of a host playing
// player 1 that speak for others, break the length rule or come from an
// unknown port are refused and change nothing; its commands for units not
// its own are refused when they run, with a message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "network/commands.h"
#include "network/ingame.h"
#include "network/netgame.h"
#include "network/loopback.h"
#include "support/test_support.h"
#include "unit/unit.h"
#include "unit/unit_world.h"
#include "video/events.h"

namespace {

class HostilePeer : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(8, 8);
		type_ = &MakeType({});
		mine_ = MakeUnitAndPlace(2, 2, *type_, &Players[0]);
		theirs_ = MakeUnitAndPlace(5, 5, *type_, &Players[1]);
		ASSERT_TRUE(mine_ && theirs_);
		Players[0].Team = 1;
		Players[1].Team = 2;
		NumPlayers = 2;
		port_ = OpenEngineGameSocket();
		ASSERT_NE(-1, GameSocket);
		SetupRole = SetupNone;
		NetworkLag = 10;
		NetworkUpdateRate = 5;
		SetHost(0, peer_, 1, "peer");
		NetworkHostCount = 1;
		NetworkStartGameTables();
	}
	// Host i: the loopback peer, playing the player.
	static void SetHost(int i, const LoopbackPeer &peer, int player, const char *name)
	{
		Hosts[i].Clear();
		Hosts[i].Host = LoopbackAddress();
		Hosts[i].Port = peer.Port;
		Hosts[i].PlyNr = player;
		Hosts[i].SetName(name);
	}
	void TearDown() override
	{
		CloseEngineGameSocket();
		NetworkHostCount = 0;
		Hosts[0].Clear();
		ClearNetworkQueues();
		UnitWorld::TearDown();
	}

	// A packet for cycle 10 of the messages, as bytes.
	static std::vector<uint8_t> Packet(std::vector<std::pair<uint8_t, std::vector<uint8_t>>> messages)
	{
		CNetworkPacket packet;
		packet.Cycle = 10;
		for (auto &m : messages) {
			packet.Type[packet.Count] = m.first;
			if (!m.second.empty()) {
				memcpy(packet.Data[packet.Count], m.second.data(), std::min<size_t>(8, m.second.size()));
			}
			++packet.Count;
		}
		std::vector<uint8_t> wire(PacketHeaderSize + PacketMessageSize * MaxNetworkCommands);
		wire.resize(EncodePacket(packet, wire.data()));
		return wire;
	}
	void Deliver(const std::vector<uint8_t> &wire, const LoopbackPeer &from)
	{
		from.SendBytes(port_, wire.data(), static_cast<int>(wire.size()));
		PumpGameSocket(300);
	}
	const CNetworkCommandQueue *PeerRow() const { return NetworkIn[10][1]; }

	CUnitType *type_ = nullptr;
	CUnit *mine_ = nullptr;
	CUnit *theirs_ = nullptr;
	uint16_t port_ = 0;
	LoopbackPeer peer_;
};

std::vector<uint8_t> U16s(std::vector<uint16_t> values)
{
	std::vector<uint8_t> bytes;
	for (uint16_t v : values) {
		bytes.push_back(static_cast<uint8_t>(v >> 8));
		bytes.push_back(static_cast<uint8_t>(v));
	}
	return bytes;
}

std::vector<uint8_t> QuitOf(int player)
{
	return {0, 0, static_cast<uint8_t>(player), static_cast<uint8_t>(player >> 8), 0, 0, 0, 0};
}

TEST_F(HostilePeer, RefusedPacketsLeaveTheRowAndThePlayersAlone)
{
	struct Row {
		const char *what;
		std::vector<uint8_t> wire;
	};
	std::vector<uint8_t> tooLong = Packet({{4, {}}});
	tooLong.push_back(0);
	std::vector<uint8_t> tooShort = Packet({{4, {}}, {4, {}}});
	tooShort.pop_back();
	const Row rows[] = {
		{"length 12 + 8n + 1", tooLong},
		{"length 12 + 8n - 1", tooShort},
	};
	for (const Row &row : rows) {
		Deliver(row.wire, peer_);
		EXPECT_EQ(0, PeerRow()[0].Time) << row.what;
	}
	// Quits for others inside its own row, chat and diplomacy in another's
	// name: each message refused, the cycle still counted as sent.
	const std::pair<const char *, std::vector<std::pair<uint8_t, std::vector<uint8_t>>>> named[] = {
		{"quit for 999", {{4, {}}, {MessageQuit, QuitOf(999)}}},
		{"quit for 15", {{4, {}}, {MessageQuit, QuitOf(15)}}},
		{"quit for the live player 0", {{4, {}}, {MessageQuit, QuitOf(0)}}},
		{"chat by writer 200", {{MessageChatLast, {200, 'h', 'i', 0}}}},
		{"chat by player 0", {{MessageChatLast, {0, 'h', 'i', 0}}}},
		{"diplomacy for player 0", {{MessageExtendedType, {0, 255, 0, 0, 0, 2, 0, 1}}}},
		{"vision for 65535", {{MessageExtendedType, {1, 255, 0xff, 0xff, 0, 1, 0, 0}}}},
	};
	for (const auto &row : named) {
		testing::internal::CaptureStdout();
		Deliver(Packet(row.second), peer_);
		const std::string shown = testing::internal::GetCapturedStdout();
		EXPECT_NE(std::string::npos, shown.find("peer sent bad command")) << row.first;
		EXPECT_EQ(10, PeerRow()[0].Time) << row.first;
		for (int j = 0; j < MaxNetworkCommands && PeerRow()[j].Type; ++j) {
			const int type = PeerRow()[j].Type & 0x7f;
			EXPECT_TRUE(type == MessageSync || type == 7) << row.first << " kept type " << type;
		}
		for (int p = 0; p < PlayerMax; ++p) {
			EXPECT_FALSE(PlayerQuit[p]) << row.first << " player " << p;
		}
	}
	EXPECT_EQ(1, NetworkHostCount);
}

TEST_F(HostilePeer, StrangersAreNotHeard)
{
	LoopbackPeer stranger;
	Deliver(Packet({{MessageQuit, QuitOf(1)}}), stranger);
	EXPECT_EQ(0, PeerRow()[0].Time);
	EXPECT_FALSE(PlayerQuit[1]);
	// The host itself may leave.
	Deliver(Packet({{MessageQuit, QuitOf(1)}}), peer_);
	EXPECT_EQ(10, PeerRow()[0].Time);
	EXPECT_EQ(MessageQuit, PeerRow()[0].Type);
}

// A host's quit that comes before its row of an earlier cycle (lost and
// sent again), or names a cycle that has already run, does not stop the
// host being heard: its rows still come in, and a quit that runs drops it.
TEST_F(HostilePeer, AQuitDoesNotDeafenTheHostBeforeItRuns)
{
	struct Case {
		const char *what;
		uint32_t gameCycle;
		uint8_t quitCycle;
		uint8_t rowCycle;
	};
	const Case cases[] = {
		{"an earlier row after the quit", 0, 15, 10},
		{"a quit for a cycle that has run", 20, 10, 25},
	};
	for (const Case &c : cases) {
		NetworkStartGameTables();
		GameCycle = c.gameCycle;
		std::vector<uint8_t> quit = Packet({{MessageQuit, QuitOf(1)}});
		quit[0] = c.quitCycle;
		Deliver(quit, peer_);
		std::vector<uint8_t> row = Packet({{7, {}}});
		row[0] = c.rowCycle;
		Deliver(row, peer_);
		EXPECT_EQ(c.rowCycle, NetworkIn[c.rowCycle][1][0].Time) << c.what;
		EXPECT_EQ(7, NetworkIn[c.rowCycle][1][0].Type) << c.what;
	}
	GameCycle = 0;
	// The first case's quit runs in its cycle and drops the host.
	NetworkStartGameTables();
	std::vector<uint8_t> quit = Packet({{MessageQuit, QuitOf(1)}});
	quit[0] = 15;
	Deliver(quit, peer_);
	Deliver(Packet({{7, {}}}), peer_);
	GameCycle = 10;
	NetworkExecCycle();
	EXPECT_EQ(1, NetworkHostCount);
	GameCycle = 15;
	NetworkExecCycle();
	EXPECT_EQ(0, NetworkHostCount);
	GameCycle = 0;
}

// Two hosts: the peer (player 1) has fallen silent, the relayer (player 2)
// still plays. This host waits at cycle 6 for the rows of cycle 10.
class SilentHost : public HostilePeer
{
protected:
	void SetUp() override
	{
		HostilePeer::SetUp();
		savedFrames_ = FrameCounter;
		savedSpeed_ = VideoSyncSpeed;
		NumPlayers = 3;
		SetHost(1, relayer_, 2, "relayer");
		NetworkHostCount = 2;
	}
	void TearDown() override
	{
		GameCycle = 0;
		FrameCounter = savedFrames_;
		VideoSyncSpeed = savedSpeed_;
		NetworkUpdateRate = 5;
		NetworkCycleReady = 1;
		Hosts[1].Clear();
		HostilePeer::TearDown();
	}
	// A fresh game in which the peer's rows of the cycles have come.
	void Start(uint32_t gameCycle, std::vector<uint8_t> peerRows)
	{
		GameCycle = 0;
		NetworkStartGameTables();
		for (uint8_t cycle : peerRows) {
			DeliverRow(cycle, peer_);
		}
		GameCycle = gameCycle;
	}
	// The peer silent past the time-out, the relayer heard just now.
	void Silence()
	{
		VideoSyncSpeed = 100;
		FrameCounter = 100000;
		LastFrameOfPlayer[1] = FrameCounter - (NetworkTimeout + 1) * 30;
		LastFrameOfPlayer[2] = FrameCounter;
		NetworkDelay = FrameCounter - 1;
	}
	void DeliverRow(uint8_t cycle, const LoopbackPeer &from)
	{
		std::vector<uint8_t> row = Packet({{7, {}}});
		row[0] = cycle;
		Deliver(row, from);
	}
	static bool IsQuitOfPeer(const CNetworkCommandQueue &entry, int cycle)
	{
		return entry.Time == cycle && entry.Type == MessageQuit && entry.Data[2] == 1 &&
		       entry.Data[3] == 0;
	}

	LoopbackPeer relayer_;
	int savedFrames_ = 0;
	int savedSpeed_ = 0;
};

// A time-out puts the quit into the first cycle from the awaited one on
// whose row has not come: the rows the host sent before it fell silent
// run, on every host that has them, and the quit runs after them.
TEST_F(SilentHost, ATimeOutQuitsAfterTheRowsThatCame)
{
	struct Case {
		const char *what;
		std::vector<uint8_t> rows;
		int quit;
	};
	const Case cases[] = {
		{"rows of 10 and 15 came", {10, 15}, 20},
		{"no row came", {}, 10},
		{"the row of 10 is missing", {15}, 10},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Start(6, c.rows);
		Silence();
		relayer_.Drain();
		testing::internal::CaptureStdout();
		NetworkWaitForPlayers();
		EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Timed out"));
		EXPECT_TRUE(PlayerQuit[1]);
		EXPECT_FALSE(PlayerQuit[2]);
		EXPECT_TRUE(IsQuitOfPeer(NetworkIn[c.quit][1][0], c.quit));
		for (uint8_t cycle : c.rows) {
			if (cycle != c.quit) {
				EXPECT_EQ(cycle, NetworkIn[cycle][1][0].Time) << int(cycle);
				EXPECT_EQ(7, NetworkIn[cycle][1][0].Type) << int(cycle);
			}
		}
		// The others are told in a one-message packet for that cycle.
		uint8_t wire[1024];
		ASSERT_EQ(PacketHeaderSize + PacketMessageSize, relayer_.Receive(wire, sizeof(wire)));
		EXPECT_EQ(c.quit, wire[0]);
		EXPECT_EQ(MessageQuit, wire[1]);
		EXPECT_EQ(0, wire[2]);
		EXPECT_EQ(1, wire[PacketHeaderSize + 2]);
	}
	// The rows that came run; the quit drops the host in its cycle.
	Start(6, {10, 15});
	Silence();
	NetworkWaitForPlayers();
	for (uint32_t cycle : {10u, 15u}) {
		GameCycle = cycle;
		NetworkExecCycle();
		EXPECT_EQ(2, NetworkHostCount) << cycle;
	}
	GameCycle = 20;
	NetworkExecCycle();
	EXPECT_EQ(1, NetworkHostCount);
	EXPECT_EQ(2, Hosts[0].PlyNr);
}

// A relayed quit is taken for an update cycle from the one that runs next
// up to the named player's first row missing here, within two lags; it
// overwrites a row here that the relaying host did not have.
TEST_F(SilentHost, ARelayedQuitIsTakenUpToTheFirstMissingRow)
{
	struct Case {
		const char *what;
		uint32_t gameCycle;
		std::vector<uint8_t> rows;
		uint8_t relay;
		bool taken;
	};
	const Case cases[] = {
		{"the first missing row", 6, {10, 15}, 20, true},
		{"a row the relayer lacked", 6, {10, 15}, 15, true},
		{"the awaited cycle", 6, {10, 15}, 10, true},
		{"the cycle that runs next", 10, {10, 15}, 10, true},
		{"no row came", 6, {}, 10, true},
		{"two lags ahead", 6, {10, 15, 20, 25}, 30, true},
		{"past the first missing row", 6, {10, 15}, 25, false},
		{"a cycle that has run", 6, {10, 15}, 5, false},
		{"no update cycle", 6, {10, 15}, 12, false},
		{"beyond two lags", 6, {10, 15, 20, 25, 30}, 35, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Start(c.gameCycle, c.rows);
		std::vector<uint8_t> relay = Packet({{MessageQuit, QuitOf(1)}});
		relay[0] = c.relay;
		testing::internal::CaptureStdout();
		Deliver(relay, relayer_);
		const std::string shown = testing::internal::GetCapturedStdout();
		EXPECT_EQ(c.taken, PlayerQuit[1]);
		EXPECT_EQ(c.taken, IsQuitOfPeer(NetworkIn[c.relay][1][0], c.relay));
		EXPECT_EQ(!c.taken, shown.find("relayer sent bad command") != std::string::npos) << shown;
		for (uint8_t cycle : c.rows) {
			if (cycle != c.relay || !c.taken) {
				EXPECT_EQ(7, NetworkIn[cycle][1][0].Type) << int(cycle);
			}
		}
	}
}

// Hosts that time a player out in the same moment tell each other: this
// host has put the peer's quit into cycle 20 when the relayer's word comes.
// An earlier cycle (a row the relayer lacked) moves the quit there, so both
// quit the peer in it; any other word changes nothing. The relayer is an
// honest host and is not blamed.
TEST_F(SilentHost, ARelayForAPlayerDroppedHereBlamesNoOne)
{
	struct Case {
		const char *what;
		uint8_t relay;
		int quit;
	};
	const Case cases[] = {
		{"the same cycle", 20, 20},
		{"an earlier cycle", 15, 15},
		{"a later cycle", 25, 20},
		{"a cycle that has run", 5, 20},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		Start(6, {10, 15});
		Silence();
		NetworkWaitForPlayers();
		ASSERT_TRUE(IsQuitOfPeer(NetworkIn[20][1][0], 20));
		std::vector<uint8_t> relay = Packet({{MessageQuit, QuitOf(1)}});
		relay[0] = c.relay;
		testing::internal::CaptureStdout();
		Deliver(relay, relayer_);
		const std::string shown = testing::internal::GetCapturedStdout();
		EXPECT_EQ(std::string::npos, shown.find("sent bad command")) << shown;
		EXPECT_TRUE(IsQuitOfPeer(NetworkIn[c.quit][1][0], c.quit));
		// The quit runs in its cycle, not before.
		for (uint32_t cycle : {10u, 15u, 20u}) {
			GameCycle = cycle;
			NetworkExecCycle();
			EXPECT_EQ(static_cast<int>(cycle) < c.quit ? 2 : 1, NetworkHostCount) << cycle;
		}
		// Word of the quit after it has run changes nothing either.
		testing::internal::CaptureStdout();
		Deliver(relay, relayer_);
		EXPECT_EQ(std::string::npos, testing::internal::GetCapturedStdout().find("sent bad command"));
		EXPECT_EQ(1, NetworkHostCount);
		SetHost(0, peer_, 1, "peer");
		SetHost(1, relayer_, 2, "relayer");
		NetworkHostCount = 2;
	}
}

// A host that sent its own quit and fell silent before its cycle came is
// timed out in that cycle, as a host lacking the quit times it out, rather
// than after it.
TEST_F(SilentHost, ATimeOutOfAHostThatSentItsQuitKeepsItsCycle)
{
	Start(6, {10});
	std::vector<uint8_t> quit = Packet({{MessageQuit, QuitOf(1)}});
	quit[0] = 15;
	Deliver(quit, peer_);
	Silence();
	relayer_.Drain();
	NetworkWaitForPlayers();
	EXPECT_TRUE(IsQuitOfPeer(NetworkIn[15][1][0], 15));
	EXPECT_EQ(0, NetworkIn[20][1][0].Time);
	uint8_t wire[1024];
	ASSERT_EQ(PacketHeaderSize + PacketMessageSize, relayer_.Receive(wire, sizeof(wire)));
	EXPECT_EQ(15, wire[0]);
	EXPECT_EQ(MessageQuit, wire[1]);
}

// A host that leaves after it has run cycle 15 (and sent its row of 25)
// quits in its next row, 30, whatever cycle it stands at: a row skipped
// would leave the others waiting for it until they time the host out.
TEST_F(HostilePeer, AHostLeavesInTheRowAfterTheLastItSent)
{
	for (uint32_t standing : {16u, 19u, 20u}) {
		SCOPED_TRACE(standing);
		NetworkStartGameTables();
		GameCycle = 15;
		NetworkExecCycle();
		uint8_t wire[1024];
		ASSERT_EQ(PacketHeaderSize + PacketMessageSize, peer_.Receive(wire, sizeof(wire)));
		ASSERT_EQ(25, wire[0]);
		GameCycle = standing; // cycle 20, its update, has not run
		NetworkQuit();
		ASSERT_EQ(PacketHeaderSize + PacketMessageSize, peer_.Receive(wire, sizeof(wire)));
		EXPECT_EQ(30, wire[0]);
		EXPECT_EQ(MessageQuit, wire[1]);
		EXPECT_EQ(0, wire[PacketHeaderSize + 2]);
	}
	GameCycle = 0;
}

// With an update every cycle, a host waiting after cycle 20 waits for the
// rows of cycle 21 (not 22) and asks for those again: a row of 22 that
// overtook a lost one of 21 does not let cycle 21 run without it.
TEST_F(SilentHost, WithAnUpdateEveryCycleTheWaitIsForTheNextCycle)
{
	NetworkUpdateRate = 1;
	Start(0, {});
	GameCycle = 21;
	NetworkCycleReady = 0;
	DeliverRow(21, relayer_);
	DeliverRow(22, relayer_);
	DeliverRow(22, peer_);
	EXPECT_EQ(0, NetworkCycleReady);
	peer_.Drain();
	VideoSyncSpeed = 100;
	FrameCounter = 100000;
	LastFrameOfPlayer[1] = LastFrameOfPlayer[2] = FrameCounter;
	NetworkDelay = FrameCounter - 1;
	NetworkWaitForPlayers();
	uint8_t wire[1024];
	ASSERT_EQ(PacketHeaderSize + PacketMessageSize, peer_.Receive(wire, sizeof(wire)));
	EXPECT_EQ(MessageResend, wire[1]);
	EXPECT_EQ(21, wire[0]);
	DeliverRow(21, peer_);
	EXPECT_EQ(1, NetworkCycleReady);
}

TEST_F(HostilePeer, CommandsForUnitsNotItsOwnAreRefusedWhenTheyRun)
{
	const int ordersBefore = mine_->OrderCount;
	Deliver(Packet({{14 | 0x80, U16s({static_cast<uint16_t>(mine_->Slot), 6, 6, 0xffff})},
	                {14 | 0x80, U16s({65535, 6, 6, 0xffff})},
	                {14 | 0x80, U16s({static_cast<uint16_t>(theirs_->Slot), 65535, 65535, 0xffff})},
	                {127, U16s({static_cast<uint16_t>(theirs_->Slot), 1, 1, 0xffff})},
	                {31, U16s({static_cast<uint16_t>(theirs_->Slot), 999, 0, 0xffff})}}),
	        peer_);
	// Stored on arrival: what they do is checked when they run.
	EXPECT_EQ(14 | 0x80, PeerRow()[0].Type);
	EXPECT_EQ(127, PeerRow()[3].Type);
	testing::internal::CaptureStdout();
	GameCycle = 10;
	NetworkExecCycle();
	const std::string shown = testing::internal::GetCapturedStdout();
	size_t count = 0;
	for (size_t at = shown.find("peer sent bad command"); at != std::string::npos;
	     at = shown.find("peer sent bad command", at + 1)) {
		++count;
	}
	EXPECT_EQ(5u, count) << shown;
	EXPECT_EQ(ordersBefore, mine_->OrderCount);
}

TEST_F(HostilePeer, SelectionsHoldOnlyTheSendersTeam)
{
	// Fifty continuation packets naming the other team's unit, then its own.
	for (int i = 0; i < 50; ++i) {
		std::vector<uint8_t> wire = Packet({{MessageSelection, U16s({static_cast<uint16_t>(mine_->Slot), 0, 0, 0})}});
		wire[0] = 0x40 | 1;
		peer_.SendBytes(port_, wire.data(), static_cast<int>(wire.size()));
	}
	PumpGameSocket(300);
	EXPECT_EQ(0, mine_->TeamSelectedMask);
	std::vector<uint8_t> own = Packet({{MessageSelection,
	                                    U16s({static_cast<uint16_t>(theirs_->Slot),
	                                          static_cast<uint16_t>(theirs_->Slot), 0, 0})}});
	own[0] = 2;
	Deliver(own, peer_);
	EXPECT_EQ(1 << 1, theirs_->TeamSelectedMask);
	EXPECT_EQ(0, mine_->TeamSelectedMask);
}

// The sending side: the local selection goes to the hosts of team-mates
// only, 36 units a packet, the continuation flagged; a selection of no
// units is one empty packet.
TEST_F(HostilePeer, SelectionsAreSentToTeamMatesThirtySixAPacket)
{
	LoopbackPeer mate;
	Players[2].Team = Players[0].Team;
	NumPlayers = 3;
	SetHost(1, mate, 2, "mate");
	NetworkHostCount = 2;
	std::vector<CUnit *> units;
	for (int i = 0; i < 40; ++i) {
		units.push_back(mine_);
	}
	struct Case
	{
		int count;
		std::vector<std::pair<int, int>> packets; // header byte, messages
	};
	const Case cases[] = {
		{40, {{36, 9}, {0x40 | 4, 1}}},
		{36, {{36, 9}}},
		{37, {{36, 9}, {0x40 | 1, 1}}},
		{5, {{5, 2}}},
		{0, {{0, 0}}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.count);
		NetworkSendSelection(units.data(), c.count);
		for (const auto &expected : c.packets) {
			uint8_t wire[1024];
			const int length = mate.Receive(wire, sizeof(wire), 1000);
			ASSERT_EQ(PacketHeaderSize + PacketMessageSize * expected.second, length);
			EXPECT_EQ(expected.first, wire[0]);
			for (int m = 0; m < expected.second; ++m) {
				EXPECT_EQ(MessageSelection, wire[1 + m]);
			}
			if (expected.second) {
				EXPECT_EQ(mine_->Slot, wire[PacketHeaderSize] << 8 | wire[PacketHeaderSize + 1]);
			}
		}
		uint8_t wire[1024];
		EXPECT_EQ(-1, mate.Receive(wire, sizeof(wire), 0));
		EXPECT_EQ(-1, peer_.Receive(wire, sizeof(wire), 0)); // not a team-mate
	}
	Hosts[1].Clear();
	NetworkHostCount = 1;
}

} // namespace
