// The set-up message codec, the checks of what peers send, the rate
// limiter and the set-up functions the menus call.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "game/game.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "network/loopback.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "video/ticks.h"

namespace {

// Encodes one message, checks the raw bytes, then decodes it again and compares. The payload is
// used twice, first for the host table and later for the setup state, because both begin right
// after the 32-byte header.
TEST(SetupMessages, WireLayoutIsBigEndianWithTheRecordsInPlace)
{
	CInitMessage message;
	message.Type = 1;
	message.SubType = SetupWelcome;
	message.Version = 20203;
	message.ProtocolVersion = 906;
	message.MapUID = 0x01020304;
	message.Lag = 10;
	message.Updates = 5;
	message.HostsCount = 3;
	NetworkHost hosts[PlayerMax];
	// Address and port are already held in network order, while PlyNr is an ordinary number that
	// the encoder has to turn into the bytes 2, 3.
	hosts[2].Host = htonl(0x7f000001);
	hosts[2].Port = htons(6661);
	hosts[2].PlyNr = 0x0203;
	hosts[2].SetName("abcdefghijklmnopqrstu");
	message.SetHosts(hosts);
	uint8_t wire[InitMessageSize];
	EncodeInitMessage(message, wire);

	// Two zero bytes follow the type and sub-type, so the four-byte numbers start at offset 4:
	// 20203 is 0x4eeb and 906 is 0x038a. HostsCount is a single byte at offset 28, padded with
	// three zeros.
	const uint8_t head[] = {1, 7, 0, 0, 0, 0, 0x4e, 0xeb, 0, 0, 3, 0x8a, 0, 0, 0, 0,
	                        1, 2, 3, 4, 0, 0, 0, 10, 0, 0, 0, 5, 3, 0, 0, 0};
	EXPECT_EQ(0, memcmp(head, wire, sizeof(head)));
	// A record takes 24 bytes: 4 of address, 2 of port, 2 of PlyNr and 16 of name. Slot 2
	// therefore starts at 32 + 48 = 80 and its name at 88.
	const uint8_t *entry = wire + 32 + 2 * 24;
	const uint8_t record[] = {127, 0, 0, 1, 0x1a, 0x05, 2, 3, 'a', 'b'};
	EXPECT_EQ(0, memcmp(record, entry, sizeof(record)));
	EXPECT_EQ('o', entry[8 + 14]);
	EXPECT_EQ(0, entry[8 + 15]); // at most 15 bytes of name

	CInitMessage back;
	ASSERT_TRUE(DecodeInitMessage(wire, InitMessageSize, back));
	EXPECT_EQ(message.MapUID, back.MapUID);
	EXPECT_EQ(20203u, back.Version);
	EXPECT_EQ(3, back.HostsCount);
	NetworkHost got[PlayerMax];
	back.GetHosts(got);
	EXPECT_EQ(hosts[2].Host, got[2].Host);
	EXPECT_EQ(hosts[2].Port, got[2].Port);
	EXPECT_EQ(0x0203, got[2].PlyNr);
	EXPECT_STREQ("abcdefghijklmno", got[2].PlyName);

	ServerSetup state;
	state.CompOpt[3] = 2;
	state.Race[15] = 4;
	state.LastFrame[1] = 77;
	message.SetState(state);
	ServerSetup stateBack;
	message.GetState(stateBack);
	// Whole structs are compared, so a change to any field on the round trip fails, not just to
	// the three set above.
	EXPECT_EQ(0, memcmp(&state, &stateBack, sizeof(state)));
	EncodeInitMessage(message, wire);
	EXPECT_EQ(2, wire[32 + 8 + 3]);
	EXPECT_EQ(4, wire[32 + 40 + 15]);
}

// Length and type must both fit: 415 and 417 bytes are refused even with a good type, and type 4
// is refused even at 416 bytes.
TEST(SetupMessages, OnlyWholeMessagesOfASetUpTypeDecode)
{
	// One byte longer than a message, so that the row of length 417 still describes memory that
	// exists.
	uint8_t wire[InitMessageSize + 1] = {};
	CInitMessage message;
	message.SubType = 99;
	struct Row {
		int length;
		uint8_t type;
		bool setup;
	} rows[] = {{416, 1, true}, {416, 0, true}, {416, 3, true}, {416, 4, false},
	            {415, 1, false}, {417, 1, false}, {12, 0, false}, {0, 0, false}};
	for (const Row &row : rows) {
		wire[0] = row.type;
		EXPECT_EQ(row.setup, DecodeInitMessage(wire, row.length, message)) << row.length << " " << int(row.type);
	}
	// A refused datagram leaves the message as it was.
	wire[0] = 9;
	// The last accepted row had a zero sub-type, which is what the message still holds. Had the
	// refused datagram been copied in, SubType would now be 5.
	wire[1] = 5;
	EXPECT_FALSE(DecodeInitMessage(wire, 416, message));
	EXPECT_EQ(0, message.SubType);
}

TEST(SetupMessages, MapPathsMustStayInsideTheMapsFolder)
{
	struct Row {
		std::string path;
		bool safe;
	} rows[] = {
		{"maps/a-b_(c).kvp", true},   {"maps/sub/x.kvp.gz", true}, {"../x", false},
		{"/maps/x.kvp", false},       {"x.kvp", false},            {"maps//b.kvp", false},
		{"maps/a b.kvp", false},      {"", false},                 {"maps/x.lua", false},
		{"maps/../x.kvp", false},     {"maps/x.kvp;", false},      {"maps/x.kvs", false},
		{"maps/x.kvp.gz.lua", false}, {"maps/\xc3\xa9.kvp", false},
	};
	for (const Row &row : rows) {
		// Zeroed for each row, so the copied path is terminated and no tail of a longer earlier
		// path remains behind it.
		char field[MapPathSize] = {};
		memcpy(field, row.path.data(), row.path.size());
		EXPECT_EQ(row.safe, IsSafeMapPath(field, sizeof(field))) << row.path;
	}
	// 255 bytes fit with the terminator; 256 without one do not.
	std::string longest = "maps/" + std::string(246, 'a') + ".kvp";
	ASSERT_EQ(255u, longest.size());
	char field[MapPathSize] = {};
	memcpy(field, longest.data(), longest.size());
	EXPECT_TRUE(IsSafeMapPath(field, sizeof(field)));
	// Overwrites the only zero byte in the field, so nothing but the size passed in tells the
	// check where to stop.
	field[255] = 'p';
	EXPECT_FALSE(IsSafeMapPath(field, sizeof(field)));
}

// Besides the division without remainder, the sum of both values matters in these rows: 120 + 5
// and 63 + 63 pass, while 64 + 64 = 128 and 120 + 10 = 130 fail although they divide evenly. Zero
// and negative lag and a zero update rate are refused too.
TEST(SetupMessages, LagMustBeAWholeNumberOfUpdatesWithinACycleByte)
{
	struct Row {
		long lag, updates;
		bool valid;
	} rows[] = {{10, 5, true}, {5, 5, true},    {120, 5, true},  {0, 5, false},  {3, 5, false},
	            {7, 5, false}, {10, 0, false},  {300, 5, false}, {120, 10, false}, {117, 10, false},
	            {63, 63, true}, {64, 64, false}, {1, 1, true},   {-5, 5, false}};
	for (const Row &row : rows) {
		EXPECT_EQ(row.valid, NetworkLagValid(row.lag, row.updates)) << row.lag << "/" << row.updates;
	}
}

// The set-up code works on globals, so each test starts from a cleaned set-up with a test clock,
// and the teardown puts back whatever a test may have changed.
class SetupFunctions : public ::testing::Test
{
protected:
	void SetUp() override
	{
		CleanNetworkSetup();
		savedName = LocalPlayerName;
		UseTestClock(100000);
	}
	void TearDown() override
	{
		CloseEngineGameSocket();
		CleanNetworkSetup();
		SetLocalPlayerNameText(savedName.c_str());
		UseRealClock();
		// The rate limiter test expects lag 10 and update rate 5 without setting them, so values
		// left behind by another test would break it.
		NetworkLag = 10;
		NetworkUpdateRate = 5;
		NetworkPort = 6660;
		PlayerRaces = PlayerRaceTable();
		Map.Info.Clear();
		InitGameSettings();
	}
	std::string savedName;
};

TEST_F(SetupFunctions, RateLimiterSendsAfterTheIntervalAndCountsRepeats)
{
	LoopbackPeer server;
	OpenEngineGameSocket();
	NetworkServerAddress = LoopbackAddress();
	// The peer keeps its port in network order, whereas NetworkPort is in host order.
	NetworkPort = ntohs(server.Port);
	NetworkInitClientConnect();
	CInitMessage got;

	CInitMessage hello = PeerMessage(1, SetupHello);
	AdvanceTestTicks(1000);
	NetworkSendRateLimitedICMessage(hello, 650);
	EXPECT_EQ(0, SetupTries); // a new sub-type
	ASSERT_TRUE(server.ReceiveMessage(got));
	AdvanceTestTicks(600);
	NetworkSendRateLimitedICMessage(hello, 650);
	EXPECT_EQ(0, SetupTries); // too soon: not sent, not counted
	EXPECT_FALSE(server.ReceiveMessage(got, 100));
	// Now exactly 650 ticks have passed since the first send, which is enough. The refused attempt
	// at 600 did not restart the interval; otherwise this one would be too soon as well.
	AdvanceTestTicks(50);
	NetworkSendRateLimitedICMessage(hello, 650);
	EXPECT_EQ(1, SetupTries);
	ASSERT_TRUE(server.ReceiveMessage(got));
	// The engine stamps versions, lag and update rate.
	EXPECT_EQ(SetupEngineVersion, got.Version);
	EXPECT_EQ(SetupProtocolVersion, got.ProtocolVersion);
	EXPECT_EQ(10u, got.Lag);
	EXPECT_EQ(5u, got.Updates);

	CInitMessage waiting = PeerMessage(1, SetupWaiting);
	// 700 ticks are past the interval anyway, so what this step shows is the count: a different
	// sub-type puts SetupTries back from 1 to 0.
	AdvanceTestTicks(700);
	NetworkSendRateLimitedICMessage(waiting, 650);
	EXPECT_EQ(0, SetupTries);
	ASSERT_TRUE(server.ReceiveMessage(got));
	EXPECT_EQ(SetupWaiting, got.SubType);
}

TEST_F(SetupFunctions, ServerConnectOpensSlotsBelowTheCount)
{
	SetLocalPlayerNameText("the-server-name-is-long");
	NetworkInitServerConnect(4);
	EXPECT_EQ(SetupServer, SetupRole);
	EXPECT_STREQ("the-server-name", Hosts[0].PlyName);
	// With a count of 4, slots 0 to 3 stay open (0) and slots 4 to 14 get 1. Slot 15 is outside
	// the range and keeps 0.
	for (int i = 0; i < PlayerMax; ++i) {
		EXPECT_EQ(i >= 4 && i <= 14 ? 1 : 0, ServerSetupState.CompOpt[i]) << i;
	}
	// Slot 14 held 1 after the first call, so this also shows that a new call does not keep the
	// old slot options.
	NetworkInitServerConnect(15);
	EXPECT_EQ(0, ServerSetupState.CompOpt[14]);
}

TEST_F(SetupFunctions, ServerAddressKeptWhenTheNameDoesNotResolve)
{
	EXPECT_EQ(0, NetworkSetupServerAddress("127.0.0.1"));
	EXPECT_EQ("127.0.0.1", NetworkServerText);
	// The .invalid domain is reserved and never resolves. The call reports 1 and leaves both the
	// address and its text from the earlier success.
	EXPECT_EQ(1, NetworkSetupServerAddress("no-such-host.invalid"));
	EXPECT_EQ(LoopbackAddress(), NetworkServerAddress);
	EXPECT_EQ("127.0.0.1", NetworkServerText);
}

// The argument counts visible races from 1, and the result is an index into the race table. With
// races 1 and 3 visible, choice 2 gives index 3, and larger choices stay at that last one. Choice
// 0, or no visible race, gives -1.
TEST_F(SetupFunctions, RacesCountOnlyTheVisibleOnesAndAreClamped)
{
	PlayerRaces.Count = 4;
	PlayerRaces.Race[0].Visible = false; // a hidden race first
	PlayerRaces.Race[1].Visible = true;
	PlayerRaces.Race[2].Visible = false;
	PlayerRaces.Race[3].Visible = true;
	EXPECT_EQ(-1, VisibleRaceIndex(0));
	EXPECT_EQ(1, VisibleRaceIndex(1));
	EXPECT_EQ(3, VisibleRaceIndex(2));
	EXPECT_EQ(3, VisibleRaceIndex(3));
	EXPECT_EQ(3, VisibleRaceIndex(255));
	PlayerRaces.Race[1].Visible = PlayerRaces.Race[3].Visible = false;
	EXPECT_EQ(-1, VisibleRaceIndex(1));
}

TEST_F(SetupFunctions, PrepareGameSettingsFollowsTheAgreedSlots)
{
	PlayerRaces.Count = 2;
	PlayerRaces.Race[0].Visible = true;
	PlayerRaces.Race[1].Visible = true;
	const int types[] = {PlayerPerson, PlayerPerson, PlayerPerson, PlayerPerson, PlayerComputer, PlayerComputer};
	for (int i = 0; i < 6; ++i) {
		Map.Info.PlayerType[i] = types[i];
	}
	// Person slots become a person for 0, a computer for 1 and nobody for 2. Computer slots become
	// nobody for 2 and are left alone for 1. Race 2 in slot 0 is the second visible race, hence
	// index 1.
	const uint8_t comp[] = {0, 1, 2, 0, 2, 1};
	const uint8_t race[] = {2, 0, 0, 9, 0, 0};
	for (int i = 0; i < 6; ++i) {
		ServerSetupState.CompOpt[i] = comp[i];
		ServerSetupState.Race[i] = race[i];
	}
	ServerSetupState.CompOpt[3] = 0;
	GameSettings.Presets[5].Type = 77; // a computer slot left open stays as it was
	NetworkGamePrepareGameSettings();
	EXPECT_EQ(2, GameSettings.NetGameType);
	EXPECT_EQ(PlayerPerson, GameSettings.Presets[0].Type);
	EXPECT_EQ(1, GameSettings.Presets[0].Race);
	EXPECT_EQ(PlayerComputer, GameSettings.Presets[1].Type);
	EXPECT_EQ(PlayerNobody, GameSettings.Presets[2].Type);
	EXPECT_EQ(1, GameSettings.Presets[3].Race); // race 9 of 2: the last
	EXPECT_EQ(PlayerNobody, GameSettings.Presets[4].Type);
	EXPECT_EQ(77, GameSettings.Presets[5].Type);
}

TEST_F(SetupFunctions, GameSocketTakesTheFirstFreePortOfTen)
{
	// Three held ports below: the fourth is taken.
	for (int attempt = 0; attempt < 20; ++attempt) {
		// A random base makes a clash with ports already in use on the machine unlikely to repeat
		// on the next attempt.
		const int base = 20000 + rand() % 20000;
		int held[3];
		int count = 0;
		// On a failed open, count stays at the number of sockets really held, so the closing loop
		// below never touches the negative entry.
		for (; count < 3; ++count) {
			held[count] = NetOpenUDP(base + count);
			if (held[count] < 0) {
				break;
			}
		}
		// Set again for each attempt, because an earlier InitNetwork1 may have rounded the lag
		// already and the check for 10 would then prove nothing.
		NetworkLag = 12;
		NetworkUpdateRate = 5;
		NetworkPort = base;
		const bool allHeld = count == 3;
		if (allHeld) {
			InitNetwork1();
		}
		// The ports are released only after InitNetwork1 has searched; closing them sooner would
		// let it take the base port itself.
		for (int i = 0; i < count; ++i) {
			close(held[i]);
		}
		if (!allHeld || GameSocket == -1) {
			ExitNetwork1();
			continue; // someone else's ports: another base
		}
		sockaddr_in addr = {};
		socklen_t len = sizeof(addr);
		getsockname(GameSocket, reinterpret_cast<sockaddr *>(&addr), &len);
		// Another process may hold the fourth port or later ones, so the test accepts base + 3 to
		// base + 9 instead of one exact number.
		EXPECT_LE(base + 3, ntohs(addr.sin_port));
		EXPECT_GT(base + 10, ntohs(addr.sin_port));
		EXPECT_EQ(10, NetworkLag); // rounded down to whole updates
		EXPECT_TRUE(IsNetworkGame());
		EXPECT_EQ(0, ExitNetwork1());
		EXPECT_FALSE(IsNetworkGame());
		// With the socket already closed there is nothing to end, and the result is -1 instead of
		// 0.
		EXPECT_EQ(-1, ExitNetwork1());
		return;
	}
	FAIL() << "no free port range found";
}

} // namespace
