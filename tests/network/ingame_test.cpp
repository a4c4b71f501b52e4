// The in-game protocol's small parts: the packet codec, the cycle byte's
// expansion, the send queues and a chat line in pieces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "network/ingame.h"
#include "network/netgame.h"

namespace {

TEST(InGameProtocol, CycleByteExpandsToTheNearestCycle)
{
	struct Case {
		uint32_t gameCycle;
		uint8_t cycleByte;
		int32_t full;
	} cases[] = {
		{250, 0x02, 258}, {260, 0xFE, 254}, {256, 0x00, 256}, {100, 0x80, 128},
		{0, 0x05, 5}, {3, 0xFE, -2}, {127, 0xFF, 255}, {0xFFFFFF00u, 0x0A, int32_t(0xFFFFFF0Au)},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.full, ExpandCycle(c.gameCycle, c.cycleByte))
		    << c.gameCycle << " " << int(c.cycleByte);
	}
}

TEST(InGameProtocol, PacketLengthMustMatchItsMessages)
{
	CNetworkPacket packet;
	packet.Cycle = 25;
	packet.Count = 2;
	packet.Type[0] = 14 | 0x80;
	packet.Type[1] = 4;
	packet.Data[0][1] = 7;
	uint8_t wire[PacketHeaderSize + PacketMessageSize * MaxNetworkCommands + 1] = {};
	const int length = EncodePacket(packet, wire);
	ASSERT_EQ(28, length);
	EXPECT_EQ(25, wire[0]);
	EXPECT_EQ(0x8E, wire[1]);
	EXPECT_EQ(7, wire[13]);
	CNetworkPacket back;
	ASSERT_TRUE(DecodePacket(wire, length, &back));
	EXPECT_EQ(2, back.Count);
	EXPECT_EQ(0x8E, back.Type[0]);
	EXPECT_EQ(0, memcmp(packet.Data, back.Data, sizeof(back.Data)));
	for (int bad : {length - 1, length + 1, 11, 20, 21, 0}) {
		EXPECT_FALSE(DecodePacket(wire, bad, &back)) << bad;
	}
	// Nine messages fill every type byte; twelve zero bytes hold none.
	uint8_t full[PacketHeaderSize + PacketMessageSize * MaxNetworkCommands] = {};
	memset(full + 1, 11, MaxNetworkCommands);
	EXPECT_TRUE(DecodePacket(full, sizeof(full), &back));
	EXPECT_EQ(9, back.Count);
	uint8_t empty[PacketHeaderSize] = {};
	EXPECT_TRUE(DecodePacket(empty, sizeof(empty), &back));
	EXPECT_EQ(0, back.Count);
}

class Queues : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ClearNetworkQueues();
		savedSocket_ = GameSocket;
		GameSocket = 99; // the queues only test that a game runs
		ThisPlayer = &Players[3];
		Players[3].Index = 3;
	}
	void TearDown() override
	{
		ClearNetworkQueues();
		GameSocket = savedSocket_;
		ThisPlayer = nullptr;
	}
	int savedSocket_ = -1;
};

TEST_F(Queues, OnlyRepeatableOrdersAreMergedAndFlushCounts)
{
	NetworkQueueCommand(14 | 0x80, 5, 10, 11, 0xffff);
	NetworkQueueCommand(14 | 0x80, 5, 10, 11, 0xffff); // the same move
	NetworkQueueCommand(14, 5, 10, 11, 0xffff);        // queued after the others
	NetworkQueueCommand(27 | 0x80, 5, 0, 0, 2);        // two trainings are two units
	NetworkQueueCommand(27 | 0x80, 5, 0, 0, 2);
	NetworkQueueExtendedCommand(0, 255, 3, 2, 1, 0);
	ASSERT_EQ(5u, CommandsIn.size());
	EXPECT_EQ(0x8E, CommandsIn[0].Type);
	EXPECT_EQ(14, CommandsIn[1].Type);
	EXPECT_EQ(27 | 0x80, CommandsIn[3].Type);
	EXPECT_EQ(33, CommandsIn[4].Type);
	const uint8_t ext[8] = {0, 255, 0, 3, 0, 2, 0, 1};
	EXPECT_EQ(0, memcmp(ext, CommandsIn[4].Data, 8));
}

TEST_F(Queues, AFullPoolRefusesMore)
{
	for (int i = 0; i < NetworkPoolSize + 5; ++i) {
		NetworkQueueCommand(27, static_cast<uint16_t>(i), 0, 0, 1);
	}
	EXPECT_EQ(static_cast<size_t>(NetworkPoolSize), CommandsIn.size());
	NetworkSendChat("hello");
	EXPECT_TRUE(MsgCommandsIn.empty());
}

TEST_F(Queues, TwentyCharactersTravelInThreePiecesShownOnce)
{
	const std::string text = "twenty characters!!!";
	ASSERT_EQ(20u, text.size());
	NetworkSendChat(text.c_str());
	ASSERT_EQ(3u, MsgCommandsIn.size());
	EXPECT_EQ(MessageChat, MsgCommandsIn[0].Type);
	EXPECT_EQ(MessageChat, MsgCommandsIn[1].Type);
	EXPECT_EQ(MessageChatLast, MsgCommandsIn[2].Type);
	for (const CNetworkCommandQueue &piece : MsgCommandsIn) {
		EXPECT_EQ(3, piece.Data[0]);
	}
	EXPECT_EQ(0, memcmp("ers!!!\0", MsgCommandsIn[2].Data + 1, 7));
	// Received as player 1's row: the line appears once, after the last.
	// Shown messages are echoed on standard output.
	testing::internal::CaptureStdout();
	RunChatPiece(1, MsgCommandsIn[0]);
	RunChatPiece(1, MsgCommandsIn[1]);
	EXPECT_EQ("", testing::internal::GetCapturedStdout());
	testing::internal::CaptureStdout();
	RunChatPiece(1, MsgCommandsIn[2]);
	EXPECT_EQ(text + "\n", testing::internal::GetCapturedStdout());
}

TEST_F(Queues, AnOverlongChatLineIsCutNotOverrun)
{
	CNetworkCommandQueue piece;
	piece.Type = MessageChat;
	memset(piece.Data + 1, 'x', 7);
	for (int i = 0; i < 40; ++i) {
		RunChatPiece(2, piece);
	}
	piece.Type = MessageChatLast;
	memset(piece.Data + 1, 0, 7);
	testing::internal::CaptureStdout();
	RunChatPiece(2, piece);
	// Eighteen pieces (126 bytes) fit; the rest is counted and left out.
	EXPECT_EQ(std::string(126, 'x') + "\n", testing::internal::GetCapturedStdout());
	testing::internal::CaptureStdout();
	RunChatPiece(200, piece); // no such writer: nothing
	RunChatPiece(2, piece);   // the line starts afresh
	EXPECT_EQ("\n", testing::internal::GetCapturedStdout());
}

} // namespace
